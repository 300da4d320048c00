/*
 * Builds the splash shown while a run boots: host services, camera, and a full-size panel with a
 * drawn hole, the title and the loading label. The loading component is added last, on its own
 * object, once the whole splash stands.
 */
#include "content/LoaderScene.h"

#include "content/HostServices.h"
#include "content/UiSprites.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "frontend/LoadingWidgets.h"
#include "frontend/loading.h"

namespace content {

using engine::Color;
using engine::ui::Placement;
using engine::ui::UiFactory;

void buildLoaderScene() {
  addHostServices();
  engine::GameObject* cam = engine::GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->addComponent<engine::Camera>()->setBackgroundColor(Color::fromBytes(46, 134, 222));

  engine::ui::Canvas* canvas = UiFactory::canvas("LoaderCanvas");
  engine::Transform* root = canvas->transform();
  engine::GameObject* splash =
      UiFactory::panel(root, "Splash", Placement::fill(), Color::fromBytes(46, 134, 222));
  engine::Transform* s = splash->transform();
  // A hole swallowing a little city, drawn with the widget kit.
  UiSprites::ensure();
  // Disc and ring share one centre. At 220 and 240 units across, the ring reaches 10 units past
  // the disc on each side, and it comes second so that it is laid over the disc.
  UiFactory::image(s, "Hole", Placement::at({0.5f, 0.5f}, {220, 220}, {0, 90}), Color::fromBytes(24, 28, 40),
                   UiSprites::disc);
  UiFactory::image(s, "Ring", Placement::at({0.5f, 0.5f}, {240, 240}, {0, 90}),
                   Color::fromBytes(255, 214, 64), UiSprites::ring);
  UiFactory::text(s, "Title", Placement::at({0.5f, 0.5f}, {800, 90}, {0, -90}), "吞噬城市", 72, Color::white);
  frontend::buildLoadingLabel(s, {0, -200});

  engine::GameObject::create("loading")->addComponent<frontend::loading>();
}

}  // namespace content
