/*
 * Sets up the menu scene from nothing: host services, sprites, camera and scene loader, then a
 * canvas whose elements all hang on one full-size backdrop. The mode buttons call the loader made
 * here with a registered scene name, while the exit button turns to the host bridge.
 */
#include "content/HomeScene.h"

#include "content/HostServices.h"
#include "content/UiSprites.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "frontend/LoadManager.h"
#include "services/Constant.h"

namespace content {

using engine::Color;
using engine::ui::Placement;
using engine::ui::UiFactory;

void buildHomeScene() {
  addHostServices();
  // Has to run before the dots below, which are drawn with the ring sprite.
  UiSprites::ensure();
  engine::GameObject* cam = engine::GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->addComponent<engine::Camera>()->setBackgroundColor(Color::fromBytes(38, 50, 72));

  engine::GameObject* loaderObject = engine::GameObject::create("LoadManager");
  // Created ahead of the buttons because their callbacks capture this pointer; loader and buttons
  // belong to the same scene.
  auto* loader = loaderObject->addComponent<frontend::LoadManager>();

  engine::ui::Canvas* canvas = UiFactory::canvas("HomeCanvas");
  engine::Transform* root = canvas->transform();
  engine::GameObject* back =
      UiFactory::panel(root, "Backdrop", Placement::fill(), Color::fromBytes(38, 50, 72));
  engine::Transform* b = back->transform();
  // A few holes of the mode's colours as the backdrop's decoration.
  const Color dots[] = {Color::fromBytes(255, 45, 45), Color::fromBytes(42, 24, 255),
                        Color::fromBytes(53, 255, 87), Color::fromBytes(244, 255, 54),
                        Color::fromBytes(213, 64, 255)};
  // The three arrays run in parallel, and the loop's 5 is their shared length: a new dot needs an
  // entry in each and a higher bound.
  const engine::Vec2 spots[] = {{-520, 250}, {470, 230}, {-430, -230}, {540, -190}, {0, 300}};
  const float sizes[] = {150, 110, 90, 170, 60};
  for (int i = 0; i < 5; ++i)
    UiFactory::image(b, "Dot" + std::to_string(i),
                     Placement::at({0.5f, 0.5f}, {sizes[i], sizes[i]}, spots[i]), dots[i], UiSprites::ring);
  UiFactory::text(b, "Title", Placement::at({0.5f, 0.5f}, {900, 110}, {0, 150}), "吞噬城市", 88,
                  Color::white);
  UiFactory::text(b, "Subtitle", Placement::at({0.5f, 0.5f}, {900, 40}, {0, 80}), "Gobble the city", 28,
                  Color::fromBytes(190, 204, 228));
  // Centres at -195 and 195 with a width of 360 leave a gap of 30 between the two mode buttons.
  UiFactory::button(b, "CityButton", Placement::at({0.5f, 0.5f}, {360, 84}, {-195, -40}), "城市模式",
                    Color::fromBytes(255, 167, 38), Color::white, [loader] { loader->LoadScene("city"); });
  UiFactory::button(b, "ArenaButton", Placement::at({0.5f, 0.5f}, {360, 84}, {195, -40}), "贪吃蛇模式",
                    Color::fromBytes(67, 176, 92), Color::white, [loader] { loader->LoadScene("arena"); });
  UiFactory::button(b, "ExitButton", Placement::at({0.5f, 0.5f}, {240, 60}, {0, -150}), "退出",
                    Color::fromBytes(90, 100, 120), Color::white, [] {
                      // The bridge is looked up at the click, not captured, so without a bridge
                      // the button does nothing.
                      if (services::Constant::instance) services::Constant::instance->exit();
                    });
}

}  // namespace content
