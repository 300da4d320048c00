#include "frontend/PlayerLevel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/MathUtil.h"
#include "engine/store/SettingsStore.h"
#include "frontend/SaveKeys.h"
#include "frontend/SavedProgress.h"

namespace frontend {

float PlayerLevel::requirementFor(std::int32_t level) {
  const float byFive = static_cast<float>(std::int64_t{level} * 500);
  const float byEighteen = static_cast<float>(std::int64_t{level} * 1800);
  return byFive * 2.1f + byEighteen;
}

void PlayerLevel::checkPlayerLevel() {
  auto& store = engine::SettingsStore::current();
  const float next = SavedProgress::levelNextScore();
  float points = SavedProgress::levelCurrentSumScore();
  if (next > points) return;

  // Both are finite (SavedProgress reads them so), but their difference may not be.
  points = std::clamp(points - next, 0.0f, std::numeric_limits<float>::max());
  store.setFloat(SaveKeys::kLevelCurrentSumScore, points);

  std::int32_t level = SavedProgress::levelCurrent();
  if (level < 0) {
    // No play lowers the level; counting up from a stored negative level would mint points out of
    // negative requirements, so the check counts from level 0.
    SavedProgress::warnOnce("negative:levelCurrent", "\"levelCurrent\" is " + std::to_string(level) +
                                                         ", below any level; the level check counts from 0");
    level = 0;
  }
  if (level == std::numeric_limits<std::int32_t>::max()) {
    SavedProgress::warnOnce("overflow:levelCurrent", "\"levelCurrent\" is the largest int; the level stays");
  } else {
    ++level;
  }
  store.setInt(SaveKeys::kLevelCurrent, level);
  store.setFloat(SaveKeys::kLevelNextScore, requirementFor(level));
}

void PlayerLevel::addLevelPoints(float points) {
  SavedProgress::addFloat(SaveKeys::kLevelCurrentSumScore, points);
}

PlayerLevel::Bar PlayerLevel::bar() {
  using engine::MathUtil::formatFixed;
  using engine::MathUtil::roundHalfEven;
  const std::int32_t level = SavedProgress::levelCurrent();
  const float points = SavedProgress::levelCurrentSumScore();
  const float next = SavedProgress::levelNextScore();

  Bar b;
  b.currentLevelText = std::to_string(level);
  b.nextLevelText = std::to_string(std::int64_t{level} + 1);
  // formatFixed prints every digit of an integral float, however large, and never "-0".
  b.pointLevelText = formatFixed(roundHalfEven(points), 0) + "/" + formatFixed(roundHalfEven(next), 0);
  float ratio = points / next;
  if (!std::isfinite(ratio)) {
    SavedProgress::warnOnce("ratio:level", "the level bar cannot divide " + formatFixed(points, 0) + " by " +
                                               formatFixed(next, 0) + "; it shows 0");
    ratio = 0.0f;
  }
  b.ratio = ratio;
  b.percentLevelText = "%" + formatFixed(ratio * 100.0f, 1);
  return b;
}

}  // namespace frontend
