/*
 * Decides at start-up whether the advisory is shown, then moves on to NextScene. start() turns the
 * bridge's channel into rules, which lead either to DownHealth() at once or to a delayed call by
 * the name awake() registered. Both paths go on to the language step, which still runs after an
 * immediate DownHealth() because the scene load waits for the end of the frame.
 */
#include "services/Health.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "services/ButtonMgr.h"
#include "services/Channel.h"
#include "services/Constant.h"

namespace services {

using engine::Log;

namespace {

// Depth-first search below t, which is not tested itself; a child's whole subtree is searched
// before its next sibling, and null means no match.
engine::Transform* findDescendant(engine::Transform* t, const std::string& name) {
  for (engine::Transform* c : t->children()) {
    if (c->gameObject()->name() == name) return c;
    if (engine::Transform* found = findDescendant(c, name)) return found;
  }
  return nullptr;
}

}  // namespace

std::string Health::firstScene(const engine::SceneManager& scenes, const std::string& requested) {
  if (scenes.indexOf(kSceneName) < 0) {
    Log::warning("the build list has no scene \"health\"; starting in \"" + requested +
                 "\" without the advisory");
    return requested;
  }
  return kSceneName;
}

void Health::awake() {
  // The name must equal the string start() passes to invoke().
  registerMethod("DownHealth", [this] { DownHealth(); });
}

void Health::start() {
  std::string channel;
  if (Constant* bridge = Constant::instance)
    channel = bridge->getChannel();
  else
    Log::error("Health: no host bridge (Constant) is live; the advisory is shown");
  const Channel::Rules rules = Channel::rules(channel);

  engine::GameObject* panel = health.get();
  if (!panel) Log::warning("Health: no advisory panel is set");
  if (!rules.advisory) {
    if (panel) panel->setActive(false);
    DownHealth();
  } else {
    if (panel) {
      panel->setActive(true);
      engine::Transform* agency = findDescendant(panel->transform(), "Agency");
      engine::ui::Text* label = agency ? agency->gameObject()->getComponent<engine::ui::Text>() : nullptr;
      // With no bridge the holder is empty and the label shows the prefix alone.
      const std::string holder = Constant::instance ? Constant::instance->getRuanZhu() : std::string();
      if (label)
        label->setText("著作权人：" + holder);
      else
        Log::warning("Health: the advisory panel has no label \"Agency\"");
    }
    invoke("DownHealth", kShowSeconds);
  }
  // A desktop player has no channel: the language chosen in the settings panel is kept across runs.
  engine::SettingsStore& store = engine::SettingsStore::current();
  // This return also skips notifyLanguage(), so a stored choice is neither overwritten nor
  // announced.
  if (engine::Platform::isDesktop() && store.hasKey("lang")) return;
  store.setString("lang", rules.lang);
  // Labels already built this run follow the new language.
  ButtonMgr::notifyLanguage(rules.lang);
}

void Health::DownHealth() {
  if (NextScene.empty()) {
    Log::error("Health: NextScene is not set; staying on the advisory");
    return;
  }
  engine::Engine::current().scenes().loadScene(NextScene);
}

}  // namespace services
