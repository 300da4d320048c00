#include "frontend/PanelStyle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace frontend {

using engine::ui::Placement;
using engine::ui::UiFactory;

Placement PanelStyle::centre(engine::Vec2 size, engine::Vec2 offset) {
  return Placement::at({0.5f, 0.5f}, size, offset);
}

void PanelStyle::header(engine::Transform* panel, const std::string& name, const std::string& title) {
  UiFactory::panel(panel, name + "Band",
                   Placement{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 96.0f}, {}}, band);
  UiFactory::text(panel, name, Placement::at({0.5f, 1.0f}, {500.0f, 70.0f}, {0.0f, -12.0f}), title, 44,
                  engine::Color::white);
}

engine::ui::Button* PanelStyle::closeButton(engine::Transform* panel, const std::string& name,
                                            std::function<void()> onClick) {
  engine::ui::Button* b =
      UiFactory::button(panel, name, Placement::at({0.0f, 1.0f}, {150.0f, 64.0f}, {24.0f, -16.0f}), "返回",
                        back, engine::Color::white, std::move(onClick));
  b->defaultButton = true;
  return b;
}

engine::ui::Text* PanelStyle::coinBalance(engine::Transform* panel, const std::string& name,
                                          const std::string& coinSprite) {
  UiFactory::image(panel, name + "Icon", Placement::at({1.0f, 1.0f}, {48.0f, 48.0f}, {-200.0f, -24.0f}),
                   engine::Color::white, coinSprite)
      ->setRaycastTarget(false);
  return UiFactory::text(panel, name, Placement::at({1.0f, 1.0f}, {160.0f, 56.0f}, {-28.0f, -20.0f}), "0", 34,
                         gold, engine::ui::TextAnchor::MiddleLeft);
}

}  // namespace frontend
