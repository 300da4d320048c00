/*
 * Runs the settings panel: external links and the language switch. Each link button goes through
 * follow, which asks linkFor what the current platform should do and then opens the address in the
 * matching way. The language label is redrawn from LocalizationManager at start, on every open and
 * after a switch, so it keeps no copy of its own.
 */
#include "frontend/SettingsMenu.h"

#include "engine/core/GameObject.h"
#include "engine/platform/ExternalLinks.h"
#include "engine/platform/WebPage.h"
#include "engine/store/SettingsStore.h"
#include "frontend/LocalizationManager.h"
#include "services/BuildConfig.h"

namespace frontend {

using engine::Platform;
using engine::PlatformKind;

SettingsMenu* SettingsMenu::Instance = nullptr;

SettingsMenu::SettingsMenu() {
  openScreenView = "settings";
  Instance = this;
  registerMethod("OnClickTryOtherGames", [this] { OnClickTryOtherGames(); });
  registerMethod("OnClickRate", [this] { OnClickRate(); });
  registerMethod("OnClickPrivacy", [this] { OnClickPrivacy(); });
  registerMethod("OnClickTerms", [this] { OnClickTerms(); });
  registerMethod("OnClickLanguage", [this] { OnClickLanguage(); });
}

void SettingsMenu::onDestroy() {
  // Since the constructor overwrites Instance, an older menu destroyed later must not clear the
  // newer one's pointer.
  if (Instance == this) Instance = nullptr;
}

void SettingsMenu::start() {
  // The row is switched both ways, so its active state in the scene does not matter.
  if (engine::GameObject* row = languageRow.get()) row->setActive(Platform::isDesktop());
  showLanguage();
  hideAtStart();
}

void SettingsMenu::onOpen() {
  FadePanel::onOpen();
  // The language may have changed while the panel was closed, so the label is refreshed.
  showLanguage();
}

// Depends only on its arguments, so any platform's result can be checked without running on it.
// The flag in the result selects WebPage::windowOpen over ExternalLinks::open; nullopt means the
// button does nothing.
std::optional<SettingsMenu::LinkAction> SettingsMenu::linkFor(Link link, PlatformKind platform,
                                                              const services::BuildConfig& config) {
  const bool android = Platform::isAndroid(platform);
  const bool ios = Platform::isIOS(platform);
  switch (link) {
    case Link::TryOtherGames:
      if (Platform::isWeb(platform)) return LinkAction{true, ""};
      if (android) return LinkAction{false, config.androidDeveloperPage};
      if (ios) return LinkAction{false, config.iosDeveloperPage};
      // Reached on platforms that are neither web, Android nor iOS, desktop for example.
      return std::nullopt;
    case Link::Rate:
      if (Platform::isWeb(platform)) return LinkAction{true, ""};
      if (android) return LinkAction{false, config.androidStorePage};
      if (ios) return LinkAction{false, config.iosStorePage};
      return std::nullopt;
    case Link::Privacy:
      // The policy and the terms have one address for all platforms, so there is always an action
      // and only the way of opening differs.
      return LinkAction{Platform::isWeb(platform), config.privacyPolicy};
    case Link::Terms:
      return LinkAction{Platform::isWeb(platform), config.terms};
  }
  // The switch has no default and each case returns, so only a value outside the enum gets here.
  return std::nullopt;
}

void SettingsMenu::follow(Link link) {
  const auto action = linkFor(link, Platform::current(), services::BuildConfig::current());
  if (!action) return;
  if (action->windowOpen)
    engine::WebPage::windowOpen(action->url);
  else
    engine::ExternalLinks::open(action->url);
}

void SettingsMenu::OnClickTryOtherGames() {
  follow(Link::TryOtherGames);
}
void SettingsMenu::OnClickRate() {
  follow(Link::Rate);
}
void SettingsMenu::OnClickPrivacy() {
  follow(Link::Privacy);
}
void SettingsMenu::OnClickTerms() {
  follow(Link::Terms);
}

void SettingsMenu::OnClickLanguage() {
  LocalizationManager& m = LocalizationManager::GetInstance();
  // Any language other than kChinese switches to kChinese, so the button toggles between two
  // values whatever was set before.
  m.setLang(m.language() == LocalizationManager::kChinese ? LocalizationManager::kEnglish
                                                          : LocalizationManager::kChinese);
  // Kept across runs: the advisory scene leaves a stored language alone on desktop profiles.
  engine::SettingsStore::current().save();
  // Must follow setLang, because the label is read back from the manager.
  showLanguage();
}

// Languages other than kChinese are shown as "English", matching the toggle's two-way test.
void SettingsMenu::showLanguage() {
  if (engine::ui::Text* t = languageText.get())
    t->setText(LocalizationManager::GetInstance().language() == LocalizationManager::kChinese ? "中文"
                                                                                              : "English");
}

}  // namespace frontend
