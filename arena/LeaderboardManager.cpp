/*
 * Keeps one level per snake name and writes the ranking into the scene's text and image rows. New
 * levels enter through AddPlayerToLeaderboard, which redraws the live top three while a match is
 * running; the end-of-match update sorts the whole map, works out the player's place and stores a
 * new best score in the profile. Both tables share the same level truncation and row painting, so
 * they show a snake alike.
 */
#include "arena/LeaderboardManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "arena/GameManager.h"
#include "arena/ProfileManager.h"
#include "arena/ResourcesManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace arena {

LeaderboardManager* LeaderboardManager::instance = nullptr;

namespace {

// Gives null past the end of the list, so a scene may wire fewer rows than a table has places;
// callers test the result before writing.
template <class T>
T* rowAt(const std::vector<engine::Handle<T>>& rows, std::size_t i) {
  return i < rows.size() ? rows[i].get() : nullptr;
}

}  // namespace

int LeaderboardManager::truncatedLevel(float level) {
  if (std::isnan(level)) return 0;
  // Range checks come before the cast because converting an out-of-range floating value to int is
  // undefined. Examples: 12.9 gives 12, -0.5 gives 0, and positive infinity gives the largest
  // 32-bit value.
  const double t = std::trunc(static_cast<double>(level));
  if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<int>(t);
}

void LeaderboardManager::awake() {
  // The first instance keeps the role; a later one destroys its own object and leaves the static
  // pointer alone.
  if (instance && instance != this) {
    engine::Engine::current().destroy(gameObject());
    return;
  }
  instance = this;
}

void LeaderboardManager::start() {
  if (instance != this) return;
  if (ResourcesManager* res = ResourcesManager::instance)
    playerSprite = res->GetSprite("PlayerTop2");
  else
    engine::Log::warning("LeaderboardManager: no resource catalogue; the player's row marker is not loaded");
}

void LeaderboardManager::onDestroy() {
  // A duplicate being destroyed must not clear the pointer to the surviving instance.
  if (instance == this) instance = nullptr;
}

void LeaderboardManager::AddPlayerToLeaderboard(const std::string& name, float playerLevel) {
  // The name is the key: a repeated name overwrites its earlier level, and two snakes with the
  // same name would share one entry.
  leaderboard[name] = playerLevel;
  UpdateInGameLeaderboardText();
}

std::vector<std::pair<std::string, float>> LeaderboardManager::sortedEntries() const {
  std::vector<std::pair<std::string, float>> out(leaderboard.begin(), leaderboard.end());
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return out;
}

void LeaderboardManager::UpdateInGameLeaderboardText() {
  const GameManager* gm = GameManager::instance;
  // Levels reported before the match starts are still stored; they appear with the first redraw
  // after isGameStart is set.
  if (!gm || !gm->isGameStart) return;
  // Called on every piece of feed eaten: a top-3 selection keeps it linear in the entries.
  using Entry = std::pair<const std::string, float>;
  // Pointers into the map's own nodes avoid copying names; they hold because nothing is inserted
  // or erased during this call.
  const Entry* top[3] = {nullptr, nullptr, nullptr};
  for (const Entry& e : leaderboard) {
    // Strictly greater: an equal level stays behind the earlier name, as the stable order has it.
    for (int slot = 0; slot < 3; ++slot) {
      // Lower places shift down before the entry takes its slot. With A 5, B 9, C 5, D 7 the slots
      // go A, then B A, then B A C, and finally B D A.
      if (!top[slot] || e.second > top[slot]->second) {
        for (int k = 2; k > slot; --k) top[k] = top[k - 1];
        top[slot] = &e;
        break;
      }
    }
  }
  for (std::size_t i = 0; i < 3; ++i) {
    const Entry* e = top[i];
    // Slots fill from the front, so the first empty one ends the list; rows below it keep their
    // present content.
    if (!e) break;
    if (engine::ui::Text* t = rowAt(inGameLeaderboardNameTexts, i)) t->setText(e->first);
    if (engine::ui::Text* t = rowAt(inGameLeaderboardLevelTexts, i))
      t->setText(std::to_string(truncatedLevel(e->second)));
    paintRank(rowAt(inGameLeaderboardRankImages, i), e->first);
  }
}

// The player's row carries the player's marker; every other row the snake's own head colour. Rows
// change hands as the order changes, so both the picture and the tint are set every time.
void LeaderboardManager::paintRank(engine::ui::Image* img, const std::string& name) const {
  if (!img) return;
  if (name == kPlayerName) {
    if (!playerSprite.empty()) img->setSprite(playerSprite);
    img->setColor(engine::Color::white);
    return;
  }
  if (!rankSprite.empty()) img->setSprite(rankSprite);
  // A snake without a recorded colour is shown in white, which also clears the tint of the row's
  // previous holder.
  auto it = snakeColors.find(name);
  img->setColor(it == snakeColors.end() ? engine::Color::white : it->second);
}

void LeaderboardManager::UpdateEndGameLeaderboard() {
  // Reset first, so a repeated call that sets no record hides the mark again.
  newBest_ = false;
  const auto entries = sortedEntries();
  auto it =
      std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.first == kPlayerName; });
  if (it == entries.end()) {
    engine::Log::warning(
        "LeaderboardManager: the player \"玩家\" is not on the leaderboard; no best score is kept");
    playerPlace_ = 0;
  } else {
    // The sorted index counts from 0 and places from 1, so the leader gets 1; 0 is left to mean
    // that the player is not listed.
    playerPlace_ = 1 + static_cast<int>(it - entries.begin());
    const int L = truncatedLevel(it->second);
    if (ProfileManager* profile = ProfileManager::instance) {
      // A best score stored as another type reads as 0; the match does not overwrite it.
      if (profile->storedAsOtherType("bestScore")) {
        engine::Log::warning("LeaderboardManager: \"bestScore\" is not stored as an int; the level " +
                             std::to_string(L) + " is not recorded over it");
      } else if (L > profile->bestScore) {
        profile->SetIntProfile("bestScore", L);
        newBest_ = true;
      }
    } else {
      engine::Log::warning("LeaderboardManager: no profile; the best score is not kept");
    }
    if (engine::ui::Text* t = ranking.get()) t->setText("No." + std::to_string(playerPlace_));
    if (engine::ui::Text* t = level.get()) t->setText(std::to_string(L));
  }
  // Runs even when the player is not listed, so the other snakes still fill the table.
  for (std::size_t i = 0; i < entries.size() && i < 7; ++i) {
    if (engine::ui::Text* t = rowAt(endGameLeaderboardNameTexts, i)) t->setText(entries[i].first);
    if (engine::ui::Text* t = rowAt(endGameLeaderboardLevelTexts, i))
      t->setText(std::to_string(truncatedLevel(entries[i].second)));
    paintRank(rowAt(endGameLeaderboardRankImages, i), entries[i].first);
  }
  if (engine::GameObject* mark = newBestMark.get()) mark->setActive(newBest_);
}

}  // namespace arena
