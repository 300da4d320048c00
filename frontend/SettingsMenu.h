#pragma once

#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "frontend/FadePanel.h"

namespace services {
struct BuildConfig;
}

namespace frontend {

// The settings panel (a fade panel, screen view "settings") with its four outside links. A web build
// hands every link to the page's "windowOpen" (the empty string for other games and rating, whose
// target the page picks); Android and iOS open their store's pages; other profiles open only the
// privacy and terms pages.
//
// Desktop profiles have no host channel and no language button, so the panel also offers the
// language there; the choice is saved at once and kept across runs.
//
// Scene-bound single instance.
class SettingsMenu : public FadePanel {
 public:
  static SettingsMenu* Instance;

  enum class Link { TryOtherGames, Rate, Privacy, Terms };
  // What a link does on a profile: windowOpen with the address (web), or open the address.
  struct LinkAction {
    bool windowOpen = false;
    std::string url;
  };
  // Nothing for a link that does nothing on that profile.
  static std::optional<LinkAction> linkFor(Link link, engine::PlatformKind platform,
                                           const services::BuildConfig& config);
  static void follow(Link link);

  // The language row's value label (desktop profiles only).
  engine::Handle<engine::ui::Text> languageText;
  engine::Handle<engine::GameObject> languageRow;

  void OnClickTryOtherGames();
  void OnClickRate();
  void OnClickPrivacy();
  void OnClickTerms();
  // Switches "zh" <-> "en" (any other code -> "zh"), saved at once.
  void OnClickLanguage();

  SettingsMenu();
  void start() override;
  void onDestroy() override;

 protected:
  void onOpen() override;

 private:
  void showLanguage();
};

}  // namespace frontend
