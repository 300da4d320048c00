/*
 * Builds the widgets that several panels have in common, each from the panel's transform, a name
 * and fixed offsets. The functions keep no state: they return the widgets, and the calling panel
 * fills in pictures, texts and marks.
 */
#include "frontend/PanelStyle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "frontend/ShopIcons.h"

namespace frontend {

using engine::ui::Placement;
using engine::ui::UiFactory;

Placement PanelStyle::centre(engine::Vec2 size, engine::Vec2 offset) {
  return Placement::at({0.5f, 0.5f}, size, offset);
}

void PanelStyle::header(engine::Transform* panel, const std::string& name, const std::string& title) {
  // Anchors from 0 to 1 with a width of 0 stretch the band over the panel's whole width, at 96
  // units high.
  UiFactory::panel(panel, name + "Band",
                   Placement{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 96.0f}, {}}, kBand);
  UiFactory::text(panel, name, Placement::at({0.5f, 1.0f}, {500.0f, 70.0f}, {0.0f, -12.0f}), title, 44,
                  engine::Color::white);
}

engine::ui::Button* PanelStyle::closeButton(engine::Transform* panel, const std::string& name,
                                            std::function<void()> onClick) {
  engine::ui::Button* b =
      UiFactory::button(panel, name, Placement::at({0.0f, 1.0f}, {150.0f, 64.0f}, {24.0f, -16.0f}), "返回",
                        kBack, engine::Color::white, std::move(onClick));
  b->defaultButton = true;
  return b;
}

UnlockCellParts PanelStyle::unlockCell(engine::Transform* parent, const std::string& name, engine::Vec2 size,
                                       engine::Vec2 pictureSize) {
  UnlockCellParts p;
  // The cell starts white with no transition, so pointer states do not recolour the background
  // that the panel sets.
  p.button = UiFactory::button(parent, name, Placement::at({0.5f, 0.5f}, size), "", engine::Color::white,
                               engine::Color::white);
  p.button->setTransition(engine::ui::Selectable::Transition::None);
  // The button's own label is not used, as the cell has a separate caption and number.
  if (engine::Transform* label = p.button->transform()->find("Text")) label->gameObject()->setActive(false);
  p.background = p.button->gameObject()->getComponent<engine::ui::Image>();
  engine::Transform* t = p.button->transform();
  // Leaves 12 units above the picture. In a cell 200 high with a picture 100 high, top is 100 - 12
  // - 50 = 38 and the caption's centre is 38 - 50 - 24 = -36. The caption is 36 high, so a cell
  // needs at least the picture's height plus 54.
  const float top = size.y * 0.5f - 12.0f - pictureSize.y * 0.5f;
  p.picture = UiFactory::image(t, "Picture", centre(pictureSize, {0.0f, top}), engine::Color::white);
  p.picture->setRaycastTarget(false);
  p.picture->setPreserveAspect(true);
  p.caption = UiFactory::text(t, "Caption",
                              centre({size.x - 16.0f, 36.0f}, {0.0f, top - pictureSize.y * 0.5f - 24.0f}), "",
                              24, engine::Color::white);
  // Shares its placement with the number created next, forming the disc behind it.
  UiFactory::image(t, "Badge", Placement::at({0.0f, 1.0f}, {44.0f, 44.0f}, {4.0f, -4.0f}), kBand,
                   ShopIcons::kDisc)
      ->setRaycastTarget(false);
  p.message = UiFactory::text(t, "Message", Placement::at({0.0f, 1.0f}, {44.0f, 44.0f}, {4.0f, -4.0f}), "",
                              26, engine::Color::white);
  // The check and video marks are both left active, so the caller must set each to match the
  // cell's state.
  engine::ui::Image* check =
      UiFactory::image(t, "Check", Placement::at({1.0f, 1.0f}, {48.0f, 48.0f}, {-4.0f, -4.0f}),
                       engine::Color::white, ShopIcons::kCheck);
  check->setRaycastTarget(false);
  p.check = check->gameObject();
  engine::ui::Image* videoIcon =
      UiFactory::image(t, "Video", Placement::at({1.0f, 0.0f}, {66.0f, 44.0f}, {-6.0f, 6.0f}),
                       engine::Color::white, ShopIcons::kVideo);
  videoIcon->setRaycastTarget(false);
  p.video = videoIcon->gameObject();
  return p;
}

// The label takes 28 to 188 units from the right edge and the coin starts at 200, a gap of 12.
// Left alignment keeps the number beside the coin whatever its length.
engine::ui::Text* PanelStyle::coinBalance(engine::Transform* panel, const std::string& name,
                                          const std::string& coinSprite) {
  UiFactory::image(panel, name + "Icon", Placement::at({1.0f, 1.0f}, {48.0f, 48.0f}, {-200.0f, -24.0f}),
                   engine::Color::white, coinSprite)
      ->setRaycastTarget(false);
  return UiFactory::text(panel, name, Placement::at({1.0f, 1.0f}, {160.0f, 56.0f}, {-28.0f, -20.0f}), "0", 34,
                         kGold, engine::ui::TextAnchor::MiddleLeft);
}

}  // namespace frontend
