/*
 * Decides once, at start, whether a host button is visible, and routes its later clicks to the
 * bridge. The component's kind selects both the visibility rule and the action. Every path looks
 * up Constant::instance afresh and copes with its absence, by hiding the button or by ignoring the
 * click. Language changes go to the settings store and then to one handler shared by all buttons.
 */
#include "services/ButtonMgr.h"

#include <filesystem>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolders.h"
#include "engine/render/TextureLibrary.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "services/Channel.h"
#include "services/Constant.h"

namespace services {

using engine::Log;

namespace {

// A function-local static, created on first use, so the handler can be installed before any button
// exists. An empty function means that none is installed.
std::function<void(const std::string&)>& languageHandler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}

// A sprite resource is found when the texture library holds it, or when the resource folder has it as
// a PNG file, which is then registered under its resource name.
bool findSprite(const std::string& resource) {
  auto& library = engine::Engine::current().system<engine::TextureLibrary>();
  if (library.contains(resource)) return true;
  auto path = engine::DataFolders::resourcePath(resource + ".png");
  std::error_code ec;
  // The error code overload turns a file system error into "not found" instead of an exception.
  if (!path || !std::filesystem::is_regular_file(*path, ec)) return false;
  return library.load(resource, path->string());
}

}  // namespace

void ButtonMgr::setLanguageHandler(std::function<void(const std::string&)> handler) {
  languageHandler() = std::move(handler);
}

// Only passes the word on; storing it is left to the caller.
void ButtonMgr::notifyLanguage(const std::string& lang) {
  if (languageHandler()) languageHandler()(lang);
}

void ButtonMgr::awake() {
  btn = gameObject()->getComponent<engine::ui::Button>();
  registerMethod("OnClick", [this] { OnClick(); });
  registerMethod("clickReward", [this] { clickReward(); });
  registerMethod("changeLang", [this] { changeLang(); });
}

void ButtonMgr::start() {
  if (engine::ui::Button* b = btn.get()) {
    // The button keeps this callback, so it captures a handle that reads as null once the
    // component is destroyed.
    engine::Handle<ButtonMgr> self(this);
    b->onClick.add([self] {
      if (ButtonMgr* m = self.get()) m->OnClick();
    });
  }
  // Stays false when no bridge is live. Visibility is not worked out again after start, so a later
  // change in the host's answers does not show or hide the button.
  bool shown = false;
  if (Constant* bridge = Constant::instance)
    shown = shownFor(*bridge);
  else
    Log::error("ButtonMgr on \"" + gameObject()->name() +
               "\": no host bridge (Constant) is live; button hidden");
  gameObject()->setActive(shown);
}

// Has no default case, so a value outside the enum, such as the unassigned 1, falls through to the
// warning and hides the button.
bool ButtonMgr::shownFor(Constant& bridge) {
  switch (name) {
    case BTN::REWARD:
      return bridge.getReward();
    case BTN::MOREGAME:
      return Channel::rules(bridge.getChannel()).moreGame;
    case BTN::YINSI:
      return Channel::rules(bridge.getChannel()).yinsi;
    case BTN::KEFU:
      return Channel::rules(bridge.getChannel()).kefu;
    case BTN::EXIT:
      return true;
    case BTN::AGE:
      if (!Channel::rules(bridge.getChannel()).age) return false;
      // The badge is chosen as a side effect of the visibility check, and only on channels that
      // show one. A missing picture does not hide the button.
      showAgeBadge(bridge.getAge());
      return true;
    case BTN::LANG:
      return Channel::rules(bridge.getChannel()).langButton;
    case BTN::INSTALL:
    case BTN::NATIVEICON:
      return false;
  }
  Log::warning("ButtonMgr: unknown button kind " + std::to_string(static_cast<int>(name)) + "; hidden");
  return false;
}

void ButtonMgr::showAgeBadge(int age) {
  engine::ui::Image* image = nullptr;
  // The button's target graphic comes first; the cast gives null when that graphic is not an
  // Image, and the object's own Image is used instead.
  if (engine::ui::Button* b = btn.get()) image = dynamic_cast<engine::ui::Image*>(b->targetGraphic());
  if (!image) image = gameObject()->getComponent<engine::ui::Image>();
  if (!image) {
    Log::warning("ButtonMgr AGE on \"" + gameObject()->name() + "\" has no picture to show the badge in");
    return;
  }
  // Age 12 gives "My/Textrues/12", which findSprite looks for in the library and then as
  // "My/Textrues/12.png" in the resource folder.
  const std::string resource = kAgeBadgeFolder + std::to_string(age);
  if (findSprite(resource)) {
    image->setSprite(resource);
  } else {
    Log::warning("ButtonMgr: no age badge \"" + resource + "\"; the button shows no picture");
    image->setSprite("");
  }
}

void ButtonMgr::OnClick() {
  Constant* bridge = Constant::instance;
  if (!bridge) {
    Log::warning("ButtonMgr: no host bridge (Constant) is live; the click does nothing");
    return;
  }
  switch (name) {
    case BTN::MOREGAME:
      bridge->moreGame();
      break;
    case BTN::YINSI:
      bridge->clickYS();
      break;
    case BTN::KEFU:
      bridge->clickKF();
      break;
    case BTN::EXIT:
      bridge->exit();
      break;
    case BTN::REWARD:
      clickReward();
      break;
    case BTN::LANG:
      changeLang();
      break;
    default:
      break;
  }
}

void ButtonMgr::clickReward() {
  // Looks the bridge up again because this method can also be called by name, without passing
  // through OnClick.
  Constant* bridge = Constant::instance;
  if (!bridge) {
    Log::warning("ButtonMgr: no host bridge (Constant) is live; no rewarded video");
    return;
  }
  bridge->openVideo([] { Log::info("激励回调成功"); });
}

void ButtonMgr::changeLang() {
  auto& store = engine::SettingsStore::current();
  const std::string next = store.getString("lang") == "zh" ? "en" : "zh";
  // Stored before the handler runs, so a handler that reads the setting already finds the new
  // language.
  store.setString("lang", next);
  if (languageHandler()) languageHandler()(next);
}

}  // namespace services
