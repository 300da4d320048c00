/*
 * Decides at start whether to ask for a rating, and records the answer. The two final answers
 * write kRate, whose mere presence makes shouldOpen refuse from then on. Postponing only raises
 * the kRateLater threshold that the game count must pass.
 */
#include "frontend/RateMenu.h"

#include <algorithm>
#include <cstdint>

#include "engine/platform/ExternalLinks.h"
#include "engine/store/SettingsStore.h"
#include "frontend/SaveKeys.h"
#include "frontend/SavedProgress.h"
#include "services/BuildConfig.h"

namespace frontend {

using engine::Platform;

RateMenu* RateMenu::Instance = nullptr;

RateMenu::RateMenu() {
  openScreenView = "rate";
  Instance = this;
  registerMethod("OnClickRate", [this] { OnClickRate(); });
  registerMethod("OnClickLater", [this] { OnClickLater(); });
  registerMethod("OnClickNever", [this] { OnClickNever(); });
}

void RateMenu::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

bool RateMenu::shouldOpen(engine::PlatformKind platform, int interval) {
  if (!Platform::isMobile(platform) && !Platform::isEditor(platform)) return false;
  if (SavedProgress::has(SaveKeys::kRate)) return false;
  const int n = SavedProgress::gameDoneCount();
  // An interval below 1 would divide by zero; such a prompt never opens.
  if (interval < 1) return false;
  // With interval 4 the prompt opens at n = 4; postponing stores 4 + 4 - 1 = 7, which blocks
  // further loads at n = 4 and lets n = 8 through. The n >= interval test keeps out n = 0, which
  // is also a multiple of 4.
  return SavedProgress::rateLater() < n && n >= interval && n % interval == 0;
}

void RateMenu::start() {
  if (shouldOpen(Platform::current(), rateSesionInterval)) {
    // Made transparent before OpenMenu, so the panel does not begin opening at its scene alpha.
    if (engine::ui::CanvasGroup* g = canvasGroup.get()) g->setAlpha(0.0f);
    OpenMenu();
  } else {
    hideAtStart();
  }
}

void RateMenu::OnClickRate() {
  // Stored before the platform tests: where neither holds no page opens, yet the answer still
  // counts.
  engine::SettingsStore::current().setString(SaveKeys::kRate, "done");
  const services::BuildConfig& config = services::BuildConfig::current();
  if (Platform::isIOS())
    engine::ExternalLinks::open(config.iosStorePage);
  else if (Platform::isAndroid())
    engine::ExternalLinks::open(config.androidStorePage);
  CloseMenu();
}

void RateMenu::OnClickLater() {
  // Summed in 64 bits and capped below, so a huge stored count cannot wrap to a negative
  // threshold.
  const std::int64_t later =
      static_cast<std::int64_t>(SavedProgress::gameDoneCount()) + rateSesionInterval - 1;
  engine::SettingsStore::current().setInt(
      SaveKeys::kRateLater, static_cast<std::int32_t>(std::min<std::int64_t>(later, INT32_MAX)));
  CloseMenu();
}

void RateMenu::OnClickNever() {
  engine::SettingsStore::current().setString(SaveKeys::kRate, "never");
  CloseMenu();
}

}  // namespace frontend
