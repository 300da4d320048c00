/*
 * Runs the city scene's menu: it shows and saves the nickname, hands a match start to the wait
 * screen and leaves for the home scene through the loader. The constructor registers the three
 * handlers by name, awake publishes the instance and fills the length table, and start fills the
 * display from saved progress. The getters for mode, length and nickname read the widgets at the
 * time of the call and fall back to a default or the saved name when a widget is missing.
 */
#include "frontend/MainMenu.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Platform.h"
#include "engine/text/Utf8.h"
#include "frontend/LevelBar.h"
#include "frontend/LoadingManager.h"
#include "frontend/MainScroller.h"
#include "frontend/MainTextScroller.h"
#include "frontend/PlayerLevel.h"
#include "frontend/SavedProgress.h"
#include "frontend/WaitMenu.h"
#include "services/HostState.h"

namespace frontend {

using engine::Log;

MainMenu* MainMenu::Instance = nullptr;

MainMenu::MainMenu() {
  scaleSeconds = kDefaultSeconds;
  registerMethod("OnChangeNick", [this] { OnChangeNick(); });
  registerMethod("OnClickPlay", [this] { OnClickPlay(); });
  registerMethod("BackHome", [this] { BackHome(); });
}

void MainMenu::awake() {
  // Replaces whatever the array held before; kGameTimes itself stays the source of the fallback
  // length.
  gameTimeArray.assign(kGameTimes.begin(), kGameTimes.end());
  if (!engine::Platform::isEditor() && !engine::Platform::isWeb()) engine::Analytics::shared().startSession();
  Instance = this;
}

void MainMenu::onEnable() {
  reportHostState(services::HostState::CityMainMenu);
}

void MainMenu::start() {
  rememberKeepY();
  setScaleY(0.0f);
  showNick(SavedProgress::ensureNick(engine::Random::global()));
  OpenMenu();
  PlayerLevel::checkPlayerLevel();
  LevelBar{levelSlider, currentLevelText, nextLevelText, pointLevelText, percentLevelText}.show(
      LevelBar::Motion::Jump);
}

void MainMenu::onDestroy() {
  // A newer menu may have taken the pointer in its awake, so only the current holder clears it.
  if (Instance == this) Instance = nullptr;
}

void MainMenu::showNick(const std::string& nick) {
  engine::ui::InputField* field = nickInputField.get();
  if (!field) {
    Log::warning("MainMenu: no nickname field to show \"nick\" in");
    return;
  }
  // A one-line label: control characters from a value stored outside the game are left out.
  std::u32string chars = engine::Utf8::decode(nick);
  std::erase_if(chars, [](char32_t c) { return c < 0x20 || c == 0x7F; });
  // Filling the field must not count as an edit, so the stored name stays whole even when the
  // field shows a shortened one.
  field->setTextWithoutNotify(engine::Utf8::encode(chars));
  // Compares with what the field really holds, which catches characters removed above as well as
  // any the field itself cut.
  if (field->text() != nick)
    SavedProgress::warnOnce("shown:nick",
                            "\"nick\" does not fit the nickname field (too long, control characters or not "
                            "UTF-8); it shows as \"" +
                                field->text() + "\" and is kept until the player edits it");
}

void MainMenu::OnChangeNick() {
  engine::ui::InputField* field = nickInputField.get();
  if (!field) {
    Log::warning("MainMenu.OnChangeNick: no nickname field");
    return;
  }
  SavedProgress::setNick(field->text());
}

void MainMenu::OnClickPlay() {
  reportHostState(services::HostState::CityPlay);
  if (WaitMenu* wait = WaitMenu::Instance)
    wait->OpenMenu(kWaitMenuDelay);
  else
    Log::warning("MainMenu.OnClickPlay: the scene has no wait screen; no match opens");
  CloseMenu();
}

void MainMenu::BackHome() {
  if (LoadingManager* loader = LoadingManager::instance)
    loader->Load(kHomeScene);
  else
    Log::warning("MainMenu.BackHome: no scene loader is live; staying in the city");
}

int MainMenu::selectedGameType() const {
  const MainScroller* s = scroller.get();
  const int index = s ? s->selected() : MenuCarousel::kNoSelection;
  if (index < 0) {
    Log::warning("MainMenu: no play mode is selected; the match uses mode 0");
    return 0;
  }
  return index;
}

float MainMenu::selectedGameTime() const {
  const MainTextScroller* s = timeScroller.get();
  const int index = s ? s->selected() : MenuCarousel::kNoSelection;
  // The upper bound also covers an array that awake has not filled yet. The order is the
  // selector's and not ascending: index 3 gives 90 s.
  if (index < 0 || index >= static_cast<int>(gameTimeArray.size())) {
    Log::warning("MainMenu: no match length is selected; the match lasts " +
                 std::to_string(static_cast<int>(kGameTimes[0])) + " s");
    return kGameTimes[0];
  }
  return gameTimeArray[static_cast<std::size_t>(index)];
}

std::string MainMenu::nickText() const {
  const engine::ui::InputField* field = nickInputField.get();
  // The field's text can differ from the saved name when showNick had to shorten it.
  return field ? field->text() : SavedProgress::nick();
}

const std::string* MainMenu::iconSprite(int mode) {
  // The pointer leads into iconSpriteArray, so use it at once: changing the array can leave it
  // dangling.
  if (mode >= 0 && mode < static_cast<int>(iconSpriteArray.size()))
    return &iconSpriteArray[static_cast<std::size_t>(mode)];
  // One flag serves all modes: after a warning for mode 2, a missing picture for mode 4 is not
  // logged.
  if (!iconWarned_) {
    iconWarned_ = true;
    Log::warning("MainMenu: iconSpriteArray has no picture for mode " + std::to_string(mode));
  }
  return nullptr;
}

}  // namespace frontend
