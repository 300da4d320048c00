/*
 * Chooses at start between two menu layouts by platform and removes the objects the other one
 * needs. The removal is permanent for the scene, so the choice is made once. The two store buttons
 * are independent of it and only pass a configured page to openLink.
 */
#include "frontend/WebglScaller.h"

#include "engine/core/Engine.h"
#include "engine/platform/ExternalLinks.h"
#include "engine/platform/WebPage.h"
#include "services/BuildConfig.h"

namespace frontend {

using engine::Platform;
using engine::PlatformKind;

namespace {

void openLink(const std::string& url) {
  if (Platform::isWeb())
    engine::WebPage::windowOpen(url);
  else
    engine::ExternalLinks::open(url);
}

// An unset handle, or one whose object is already gone, is skipped.
void destroy(engine::Handle<engine::GameObject>& g) {
  if (engine::GameObject* obj = g.get()) engine::Engine::current().destroy(obj);
}

}  // namespace

WebglScaller::WebglScaller() {
  // Makes both handlers callable by name as well as directly.
  registerMethod("OnClickIOS", [this] { OnClickIOS(); });
  registerMethod("OnClickAndroid", [this] { OnClickAndroid(); });
}

// Takes the platform as an argument, so the rule can be asked for a platform other than the
// running one. Android without the flag gives false, Windows gives true.
bool WebglScaller::usesLayout(PlatformKind platform, bool isFacebookGameroom) {
  return Platform::isWeb(platform) || Platform::isEditor(platform) || platform == PlatformKind::Windows ||
         platform == PlatformKind::MacOS || isFacebookGameroom;
}

void WebglScaller::start() {
  if (!usesLayout(Platform::current(), isFacebookGameroom)) {
    destroy(webGLMenu);
    return;
  }
  if (engine::ui::RectTransform* r = popupRect.get())
    r->set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {588.0f, 271.0f}, {0.0f, 4.0f});
  // The separate scaler handle wins; `canvas` is used only when that one is empty.
  engine::ui::Canvas* scaler = canvasScaler.get() ? canvasScaler.get() : canvas.get();
  if (scaler) {
    scaler->setScaleMode(engine::ui::Canvas::ScaleMode::ConstantPixelSize);
    scaler->setConstantScaleFactor(0.5f);
  }
  if (engine::GameObject* menu = webGLMenu.get()) menu->setActive(true);
  destroy(shopMenu);
  destroy(shopButton);
  destroy(settingsButton);
}

void WebglScaller::OnClickIOS() {
  openLink(services::BuildConfig::current().iosStorePage);
}

void WebglScaller::OnClickAndroid() {
  openLink(services::BuildConfig::current().androidStorePage);
}

}  // namespace frontend
