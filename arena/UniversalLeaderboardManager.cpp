/*
 * Shows the player's place on a wide ranking and pays out coins for the ranks reached. start()
 * turns the best score into a rank, unlocks the achievements that rank satisfies, invents two
 * neighbours just above the player and sets up the reward button. A click pays one waiting reward,
 * marks it as collected in the profile and refreshes the button for the next. Progress lives in
 * the profile, so without one nothing is shown or paid.
 */
#include "arena/UniversalLeaderboardManager.h"

#include <algorithm>
#include <limits>

#include "arena/GameManager.h"
#include "arena/InitialLevelManager.h"
#include "arena/ProfileManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace arena {

using engine::Log;

namespace {

// Held as 64-bit values so that sums can be compared with the 32-bit limits before they are
// narrowed.
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();

// A text the scene did not set is skipped.
void setText(const engine::Handle<engine::ui::Text>& t, const std::string& s) {
  if (engine::ui::Text* text = t.get()) text->setText(s);
}

std::string num(std::int64_t v) {
  return std::to_string(v);
}

}  // namespace

UniversalLeaderboardManager::UniversalLeaderboardManager()
    : possibleNames(GameManager::rivalNames.begin(), GameManager::rivalNames.end()) {
  registerMethod("OnRewardButtonClick", [this]() { OnRewardButtonClick(); });
}

std::int32_t UniversalLeaderboardManager::RankOf(std::int64_t best) {
  // A smaller rank is better, and each 33 points gain one place by whole division: best 0 gives
  // 1210, 32 gives 1209, 3299 gives 1210 - 100 = 1110.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(1210 - (best + 1) / 33, kIntMin, kIntMax));
}

bool UniversalLeaderboardManager::reached(int i) const {
  const ProfileManager* p = ProfileManager::instance;
  // Without a profile nothing counts as reached. The index is not checked, so callers keep it
  // within 0..kAchievementCount - 1.
  return p && p->achievementUnlocked[static_cast<std::size_t>(i)];
}

bool UniversalLeaderboardManager::collected(int i) const {
  const ProfileManager* p = ProfileManager::instance;
  return p && p->rewardCollection[static_cast<std::size_t>(i)];
}

void UniversalLeaderboardManager::start() {
  ProfileManager* p = ProfileManager::instance;
  if (!p) {
    Log::warning("UniversalLeaderboardManager: no arena profile is loaded; the panel stays empty");
    return;
  }
  const std::int64_t best = p->GetIntProfile("bestScore");
  // Set before the loop and the button text, since both compare the thresholds with it.
  playerRank = RankOf(best);
  for (int i = 0; i < kAchievementCount; ++i) {
    // A threshold is met when the rank is equal or smaller: rank 990 meets a threshold of 1000.
    // Achievements already flagged are skipped, so each is logged and written once.
    if (achievementRanks[static_cast<std::size_t>(i)] >= playerRank && !reached(i) && !collected(i)) {
      Log::info("Achievement " + std::to_string(i + 1) + " unlocked!");
      p->SetAchievementUnlocked("achievementUnlocked", i, true);
    }
  }
  setText(playerRankText, num(playerRank));
  setText(playerScoreText, num(best));

  const int r1 = engine::Random::range(10, 50);
  const int r2 = engine::Random::range(10, 50);
  setText(virtualPlayer1RankText, num(static_cast<std::int64_t>(playerRank) - 2));
  // The first neighbour gets both random leads and the second only one, so scores always fall in
  // rank order: with best 1000 and leads 20 and 15 the rows read 1035, 1020, 1000.
  setText(virtualPlayer1ScoreText, num(best + r1 + r2));
  setText(virtualPlayer2RankText, num(static_cast<std::int64_t>(playerRank) - 1));
  setText(virtualPlayer2ScoreText, num(best + r1));
  if (!possibleNames.empty()) {
    const int n = static_cast<int>(possibleNames.size());
    const std::string& name1 = possibleNames[static_cast<std::size_t>(engine::Random::range(0, n))];
    setText(virtualPlayer1NameText, name1);
    // With a single distinct name no second one exists; taking it again beats looping forever.
    const bool another = std::any_of(possibleNames.begin(), possibleNames.end(),
                                     [&](const std::string& s) { return s != name1; });
    // A copy, because the loop assigns to it; name1 can stay a reference as the list does not
    // change here.
    std::string name2 = name1;
    while (another && name2 == name1)
      name2 = possibleNames[static_cast<std::size_t>(engine::Random::range(0, n))];
    setText(virtualPlayer2NameText, name2);
  }

  if (engine::ui::Button* b = rewardButton.get()) {
    // Starts disabled; UpdateRewardButtonText enables it only if a reward is waiting.
    b->setInteractable(false);
    // The callback holds a handle instead of a bare this, so a click after this component is gone
    // does nothing.
    engine::Handle<UniversalLeaderboardManager> self(this);
    b->onClick.add([self] {
      if (UniversalLeaderboardManager* m = self.get()) m->OnRewardButtonClick();
    });
  } else {
    Log::warning("UniversalLeaderboardManager: the scene set no rewardButton");
  }
  // Comes last so that achievements unlocked above are already counted.
  UpdateRewardButtonText();
}

void UniversalLeaderboardManager::UpdateRewardButtonText() {
  engine::ui::Button* b = rewardButton.get();
  // The first achievement that is locked or not yet collected decides what is shown. If all are
  // collected the loop runs out and text and button stay as they were.
  for (int i = 0; i < kAchievementCount; ++i) {
    const auto idx = static_cast<std::size_t>(i);
    if (achievementRanks[idx] < playerRank || !reached(i)) {
      Log::info("Achievement " + std::to_string(i) + " locked.");
      setText(rewardButtonText, "未解锁！");
      setText(rewardtargetLevelText, "目标排名\n" + num(achievementRanks[idx]));
      if (b) b->setInteractable(false);
      return;
    }
    if (collected(i)) continue;
    Log::info("Achievement " + std::to_string(i + 1) + " unlocked!");
    // Amounts are shown in whole thousands: 5000 reads "5.00K".
    setText(rewardButtonText, num(rewardAmounts[idx] / 1000) + ".00K");
    // The last achievement has no next rank; its own threshold stays the target.
    const std::size_t next = i + 1 < kAchievementCount ? idx + 1 : idx;
    setText(rewardtargetLevelText, "目标排名\n" + num(achievementRanks[next]));
    if (b) b->setInteractable(true);
    return;
  }
}

void UniversalLeaderboardManager::OnRewardButtonClick() {
  ProfileManager* p = ProfileManager::instance;
  if (!p) return;
  for (int i = 0; i < kAchievementCount; ++i) {
    // The conditions are tested again at the click, so a call with nothing to claim pays nothing.
    // One click pays one reward, the first in order.
    if (achievementRanks[static_cast<std::size_t>(i)] >= playerRank && reached(i) && !collected(i)) {
      RewardPlayerWithCoins(rewardAmounts[static_cast<std::size_t>(i)]);
      p->SetAchievementUnlocked("rewardCollection", i, true);
      // Switched off here because the refresh below leaves the button alone once everything is
      // collected.
      if (engine::ui::Button* b = rewardButton.get()) b->setInteractable(false);
      UpdateRewardButtonText();
      return;
    }
  }
}

void UniversalLeaderboardManager::RewardPlayerWithCoins(std::int64_t amount) {
  ProfileManager* p = ProfileManager::instance;
  if (!p) return;
  // Widened before adding, so the sum itself cannot wrap: 2147483000 + 1000 gives 2147484000,
  // which is then stored as 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(p->GetIntProfile("coin")) + amount;
  if (sum > kIntMax || sum < kIntMin)
    Log::warning(
        "UniversalLeaderboardManager: the key \"coin\" would leave 32 bits; it is held at the limit");
  p->SetIntProfile("coin", static_cast<std::int32_t>(std::clamp(sum, kIntMin, kIntMax)));
  // Runs after the new balance is stored, so the shop's update does not come too early; a scene
  // without a shop is fine.
  if (InitialLevelManager* shop = engine::Engine::current().findObjectOfType<InitialLevelManager>(true))
    shop->UpdateCurrency();
}

}  // namespace arena
