/*
 * Builds the widget's object tree and keeps the icon's pulse in step with the component's enabled
 * state. The picture and the name arrive separately: setTexture registers the picture under one
 * fixed texture name, while showEntry sets the name and reveals the icon object. Both must have
 * run before a picture is seen, in either order, and clear takes the widget back to the hidden
 * state. Presses and the stop on disabling go to AppList through its Instance, which may be null.
 */
#include "services/AppListUI.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextureLibrary.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "services/AppList.h"

namespace services {

AppListUI* AppListUI::Instance = nullptr;

AppListUI* AppListUI::build(engine::Transform* parent, const engine::ui::Placement& p) {
  namespace ui = engine::ui;
  engine::Engine::BuildScope scope(engine::Engine::current());
  engine::GameObject* root = engine::GameObject::create("AppListUI", parent);
  ui::RectTransform::of(root)->set(p.anchorMin, p.anchorMax, p.pivot, p.size, p.position);
  AppListUI* widget = root->addComponent<AppListUI>();
  // The click handler holds this handle instead of the raw pointer, so a press after the widget is
  // gone finds it empty and does nothing.
  engine::Handle<AppListUI> self(widget);
  // The name hangs under the icon on a dark plate; both are children of the icon, hidden with it.
  const float side = std::min(p.size.x, p.size.y - 32.0f);
  // The side leaves 32 units of height for the name below: a 200 by 180 placement gives min(200,
  // 148) = 148.
  ui::Button* icon =
      ui::UiFactory::button(root->transform(), "Icon", ui::Placement::at({0.5f, 1.0f}, {side, side}), "",
                            engine::Color::white, engine::Color::white, [self] {
                              if (self) self->onClick();
                            });
  widget->iconImage = icon->gameObject()->getComponent<ui::Image>();
  widget->iconImage->setPreserveAspect(true);
  engine::GameObject* plate = ui::UiFactory::panel(
      icon->transform(), "NamePlate", ui::Placement::at({0.5f, 0.0f}, {side + 50.0f, 28.0f}, {0.0f, -32.0f}),
      engine::Color::fromBytes(8, 12, 28, 170));
  // Neither the plate nor its text takes presses, which leaves the icon as the one press target.
  plate->getComponent<ui::Image>()->setRaycastTarget(false);
  widget->appNameText =
      ui::UiFactory::text(plate->transform(), "AppName", ui::Placement::fill(), "", 18, engine::Color::white);
  widget->appNameText->setRaycastTarget(false);
  return widget;
}

void AppListUI::awake() {
  Instance = this;
}

// A widget that woke later has already taken Instance over, and its claim must survive the end of
// this one.
void AppListUI::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AppListUI::start() {
  engine::ui::Image* icon = iconImage.get();
  if (!icon) return;
  tweener = engine::Tween::punchScale(icon->transform(), engine::Vec3(0.02f), 1.3f, 2.0f, 1.0f)
                .setLoops(-1, engine::LoopType::Restart);
  // The tween may be made while the widget is inactive; it then waits paused until onEnable
  // resumes it.
  if (!isActiveAndEnabled()) tweener.pause();
}

void AppListUI::onEnable() {
  // The handle is empty until start has made the tween, so an earlier enable has nothing to
  // resume.
  if (tweener) tweener.resume();
}

void AppListUI::onDisable() {
  if (tweener) tweener.pause();
  if (AppList::Instance) AppList::Instance->stopChangeApp();
}

void AppListUI::clear() {
  hasTexture_ = false;
  if (engine::ui::Text* t = appNameText.get()) t->setText("");
  if (engine::ui::Image* icon = iconImage.get()) {
    icon->setSprite("");
    icon->gameObject()->setActive(false);
  }
}

void AppListUI::setTexture(const engine::Image& image) {
  auto& library = engine::Engine::current().system<engine::TextureLibrary>();
  // A picture the library does not take leaves the sprite and hasTexture_ as they were.
  if (!library.add(kIconTexture, image.width, image.height, image.rgba, false, true)) return;
  hasTexture_ = true;
  if (engine::ui::Image* icon = iconImage.get()) icon->setSprite(kIconTexture);
}

void AppListUI::showEntry(const std::string& name) {
  if (engine::ui::Text* t = appNameText.get()) t->setText(name);
  if (engine::ui::Image* icon = iconImage.get()) icon->gameObject()->setActive(true);
}

void AppListUI::onClick() {
  if (AppList::Instance) AppList::Instance->onClick();
}

}  // namespace services
