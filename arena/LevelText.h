#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"

namespace engine::ui {
class RectTransform;
class Text;
class WorldLabel;
}  // namespace engine::ui

namespace arena {

class SnakeStateManager;

// The label floating above a snake: "LV <level>\n<name>", kept upright while the snake turns. Its
// world size follows the follow camera's view size, so it reads the same at every width, and it
// hides while it would sit on one of the screen panels listed in `panels`.
class LevelText : public engine::Component {
 public:
  // Screen widgets the labels keep off (the scene lists its match panels); gone ones are skipped.
  static std::vector<engine::Handle<engine::ui::RectTransform>> panels;
  engine::Handle<SnakeStateManager> snakeStateManager;
  engine::Handle<engine::ui::WorldLabel> label;
  engine::Handle<engine::ui::Text> text;  // used when the object has no world label
  engine::Quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f};

  static std::string Format(float level, const std::string& name);
  void Refresh();
  // Sizes the label for the main camera's view and hides it over a panel.
  void Place();
  // Whether the last Place found the label over a panel.
  bool hiddenByPanel() const { return hidden_; }

  void start() override;
  void lateUpdate() override;

 private:
  void write(const std::string& s);
  int shownLevel_ = 0;
  std::string shownName_;
  bool shown_ = false;
  float baseSize_ = 0.0f;
  engine::Color baseColor_ = engine::Color::white;
  bool hidden_ = false;
};

}  // namespace arena
