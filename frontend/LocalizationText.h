#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace frontend {

// Keeps the label on its object equal to the translation of `key`: set at start and again on any
// frame where the two differ (a key missing from the table empties the label; without a language
// file the key itself shows).
//
// followWrites is for labels keyed by the scene-wide pass below, whose owning code may later write
// another text: a written text that is itself a key becomes the new key, and any other written text
// (a score, a name) is left as written until the code writes a key again.
class LocalizationText : public engine::Component {
 public:
  std::string key;
  bool followWrites = false;

  void start() override;
  // Also on every activation: a panel opened after a language switch shows the new texts at once.
  void onEnable() override;
  void update() override;

  // Keys every label of the scene whose whole text is a key of the language file and that carries no
  // LocalizationText yet; the texts of input fields are player data and stay as they are. Returns
  // the number of labels keyed.
  static int attachAll();
  // Adds an object that runs attachAll again on the first two frames, for labels the scene's
  // components make when they start (carousel cells, loading texts), and, outside Chinese, every
  // twentieth frame after that and whenever the language changes, for labels that panels fill when
  // they open.
  static void sweepAfterStart();

 private:
  void apply(engine::ui::Text& label);
  engine::Handle<engine::ui::Text> label_;
  std::string written_;    // what this component last put on the label
  bool released_ = false;  // the owning code wrote a text that is no key
  // The key and table revision written_ was looked up for: while both hold and the label still
  // shows written_, applying again would change nothing.
  std::string appliedKey_;
  std::uint64_t appliedRevision_ = 0;
};

}  // namespace frontend
