/*
 * Puts together the first scene of a run: host services, a camera, a full-size panel with three
 * texts, and a component that gets the panel and the name of the next scene. The builder only
 * creates objects and returns; what happens afterwards is up to the Health component.
 */
#include "content/HealthScene.h"

#include "content/HostServices.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "services/Health.h"

namespace content {

using engine::Color;
using engine::ui::Placement;
using engine::ui::UiFactory;

void buildHealthScene() {
  addHostServices();
  engine::GameObject* cam = engine::GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->addComponent<engine::Camera>()->setBackgroundColor(Color::fromBytes(246, 244, 238));

  engine::ui::Canvas* canvas = UiFactory::canvas("HealthCanvas");
  engine::Transform* root = canvas->transform();
  engine::GameObject* panel =
      UiFactory::panel(root, "health", Placement::fill(), Color::fromBytes(246, 244, 238));
  engine::Transform* p = panel->transform();
  const Color ink = Color::fromBytes(52, 58, 70);
  UiFactory::text(p, "Title", Placement::at({0.5f, 0.5f}, {900, 70}, {0, 190}), "健康游戏忠告", 46, ink);
  UiFactory::text(p, "Notice", Placement::at({0.5f, 0.5f}, {1000, 200}, {0, 40}),
                  "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。\n"
                  "适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。",
                  28, ink);
  UiFactory::text(p, "Agency", Placement::at({0.5f, 0.5f}, {900, 40}, {0, -150}), "著作权人：", 24,
                  Color::fromBytes(110, 116, 128));

  // The component sits on an object of its own, outside the panel it refers to, so hiding the
  // panel does not touch it.
  engine::GameObject* holder = engine::GameObject::create("Health");
  auto* health = holder->addComponent<services::Health>();
  health->health = panel;
  // Must match a name registered in registerScenes.
  health->NextScene = "game";
}

}  // namespace content
