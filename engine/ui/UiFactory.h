#pragma once

#include <functional>
#include <string>

#include "engine/math/Types.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::ui {

class Button;
class Canvas;
class Image;
class InputField;
class Slider;
class Toggle;

// Where a widget sits in its parent: anchors, pivot, size and position in one value. The presets
// cover what screens built from code need; `at` places a fixed-size box around an anchor point.
struct Placement {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size{100.0f, 30.0f};
  Vec2 position{0.0f, 0.0f};

  // Stretches over the whole parent, inset by `margin` on every side.
  static Placement fill(float margin = 0.0f);
  // A box of `size` whose pivot sits at the parent's point `anchor` (0..1 each), moved by `offset`.
  static Placement at(Vec2 anchor, Vec2 size, Vec2 offset = {0.0f, 0.0f});
};

// Builds widget objects from code with the usual parts wired (background image, label, fill and
// handle), so scene assembly reads as a list of widgets rather than of components.
class UiFactory {
 public:
  // A screen-space canvas scaled from the 1366 x 768 reference screen.
  static Canvas* canvas(const std::string& name, int sortOrder = 0);
  static GameObject* panel(Transform* parent, const std::string& name, const Placement& p, Color color);
  static Image* image(Transform* parent, const std::string& name, const Placement& p, Color color,
                      const std::string& sprite = {});
  static Text* text(Transform* parent, const std::string& name, const Placement& p,
                    const std::string& content, int fontSize, Color color,
                    TextAnchor align = TextAnchor::MiddleCenter);
  // A button with a background image and a centred label child named "Text".
  static Button* button(Transform* parent, const std::string& name, const Placement& p,
                        const std::string& label, Color background, Color labelColor,
                        std::function<void()> onClick = {});
  // A horizontal slider: background, a fill area and a round handle.
  static Slider* slider(Transform* parent, const std::string& name, const Placement& p, Color background,
                        Color fill, bool withHandle = true);
  static Toggle* toggle(Transform* parent, const std::string& name, const Placement& p,
                        const std::string& label, Color box, Color check, Color labelColor);
  static InputField* inputField(Transform* parent, const std::string& name, const Placement& p,
                                const std::string& placeholder, int fontSize, Color background,
                                Color textColor);
};

}  // namespace engine::ui
