#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "frontend/MenuPanel.h"

namespace frontend {

// A panel shown by fading its canvas group: open cancels the group's animations, sets alpha 0 at once
// and fades to 1 over kFadeSeconds; close sets alpha 1 at once, fades to 0 and deactivates the object at
// the end. The object is active only while the panel is shown.
//
// Panels whose open reports a screen view or a host state set the two fields; derived panels add their
// own steps by overriding onOpen() (calling this one). Without a canvas group the panel still shows and
// hides, at once, and says so in the log.
class FadePanel : public MenuPanel {
 public:
  static constexpr float kFadeSeconds = 0.3f;

  engine::Handle<engine::ui::CanvasGroup> canvasGroup;
  // Reported on every open when set: a usage-analytics screen view, a host state code (0 for none).
  std::string openScreenView;
  int openHostState = 0;

 protected:
  // The start of a panel that begins hidden: alpha 0 at once, then the object is deactivated.
  void hideAtStart();
  void animateOpen() override;
  void animateClose() override;
  void onOpen() override;

 private:
  engine::ui::CanvasGroup* group();
  bool warned_ = false;
};

}  // namespace frontend
