#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine::ui {
class Text;
class WorldLabel;
}  // namespace engine::ui

namespace arena {

class SnakeStateManager;

// The label floating above a snake: "LV <level>\n<name>", kept upright while the snake turns.
class LevelText : public engine::Component {
 public:
  engine::Handle<SnakeStateManager> snakeStateManager;
  engine::Handle<engine::ui::WorldLabel> label;
  engine::Handle<engine::ui::Text> text;  // used when the object has no world label
  engine::Quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f};

  static std::string Format(float level, const std::string& name);
  void Refresh();

  void start() override;
  void lateUpdate() override;

 private:
  void write(const std::string& s);
  int shownLevel_ = 0;
  std::string shownName_;
  bool shown_ = false;
};

}  // namespace arena
