#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace frontend {

// The layout of web and Windows/macOS desktop builds (and the authoring environment): the quit
// prompt's frame centred at 588 x 271, the menu canvas at constant pixel size with scale factor 0.5,
// the web menu shown, and the shop menu and the shop and settings buttons removed. Every other build
// removes the web menu. The Linux desktop keeps the phone layout: it is the one desktop the game is
// played on here, and its players need the shop and the settings panel (with the language choice).
class WebglScaller : public engine::Component {
 public:
  engine::Handle<engine::ui::Canvas> canvas;
  engine::Handle<engine::ui::Canvas> canvasScaler;  // the canvas carries its own scaler
  engine::Handle<engine::ui::RectTransform> popupRect;
  engine::Handle<engine::GameObject> webGLMenu;
  engine::Handle<engine::GameObject> shopMenu;
  engine::Handle<engine::GameObject> shopButton;
  engine::Handle<engine::GameObject> settingsButton;
  bool isFacebookGameroom = false;

  // Whether a profile gets this layout.
  static bool usesLayout(engine::PlatformKind platform, bool isFacebookGameroom);

  // This app's store pages; in a web build through the page's "windowOpen".
  void OnClickIOS();
  void OnClickAndroid();

  WebglScaller();
  void start() override;
};

}  // namespace frontend
