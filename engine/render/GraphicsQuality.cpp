/*
 * Turns quality steps into renderer settings and chooses a step from measured frame times.
 * AutoQuality only tracks an index, where a higher one is coarser, and never touches the renderer;
 * applyTo() does that. frame() gathers durations until a window is full, then judge() moves the
 * index by at most one.
 */
#include "engine/render/GraphicsQuality.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GLRenderer.h"

namespace engine {

// A window of 1080 lines at 0.75 gives 810, and a cap of 360 gives 360; a window of 300 under that
// cap stays at 300. Returning early for 0 or less keeps the clamp's bounds in order.
int QualityStep::linesFor(int windowHeight) const {
  if (windowHeight <= 0) return windowHeight;
  int lines = static_cast<int>(std::lround(static_cast<double>(windowHeight) * resolution));
  if (maxLines > 0) lines = std::min(lines, maxLines);
  return std::clamp(lines, 1, windowHeight);
}

void QualityStep::applyTo(GLRenderer& renderer) const {
  const int lines = linesFor(renderer.height());
  renderer.setSceneHeight(lines >= renderer.height() ? 0 : lines);
  renderer.setShadowsEnabled(shadowMapSize > 0);
  // The size is set only when it differs, and is left alone while shadows are off.
  if (shadowMapSize > 0 && renderer.shadowMapSize() != shadowMapSize)
    renderer.setShadowMapSize(shadowMapSize);
  renderer.setTextureDivisor(textureDivisor);
}

const std::vector<QualityStep>& autoQualitySteps() {
  static const std::vector<QualityStep> steps{
      {"high", 1.0f, 0, 2048, 1, true},
      {"0.75 lines", 0.75f, 0, 2048, 1, true},
      {"0.6 lines", 0.6f, 0, 2048, 1, true},
      {"360 lines", 1.0f, 360, 2048, 1, true},
      {"360 lines, 1024 shadows", 1.0f, 360, 1024, 1, true},
      {"360 lines, no shadows", 1.0f, 360, 0, 1, true},
  };
  return steps;
}

const QualityStep& highQuality() {
  return autoQualitySteps().front();
}

const QualityStep& lowQuality() {
  static const QualityStep low{"low", 1.0f, 360, 0, 4, false};
  return low;
}

AutoQuality::AutoQuality(int stepCount) : AutoQuality(stepCount, Rules{}) {}

// At least one entry is kept, so stepCount() is never 0 and step 0 is a valid index.
AutoQuality::AutoQuality(int stepCount, Rules rules)
    : rules_(rules), riseWait_(static_cast<std::size_t>(std::max(stepCount, 1)), rules.riseAfter) {}

bool AutoQuality::frame(double seconds) {
  // The negated comparison also turns away NaN, which would otherwise stay in windowTime_ until
  // the next judgement.
  if (!(seconds >= 0.0) || !std::isfinite(seconds)) return false;
  window_.push_back(seconds);
  windowTime_ += seconds;
  sinceChange_ += seconds;
  // The small slack absorbs rounding in the sum. By the default rules two frames of 0.3 s fill the
  // time but not the count, so a third is awaited.
  if (windowTime_ + 1e-9 < rules_.window || static_cast<int>(window_.size()) < rules_.minFrames) return false;
  const int before = step_;
  judge();
  window_.clear();
  windowTime_ = 0.0;
  return step_ != before;
}

void AutoQuality::judge() {
  const double elapsed = windowTime_;
  auto mid = window_.begin() + static_cast<std::ptrdiff_t>(window_.size() / 2);
  // Places the middle value without a full sort. It reorders window_, which is harmless because
  // frame() clears it next.
  std::nth_element(window_.begin(), mid, window_.end());
  const double median = *mid;
  const int last = stepCount() - 1;
  // A rise that has held is a rise that fits: the wait before it is back to the first one.
  if (cameByRise_ && sinceChange_ >= rules_.failedRiseWithin) {
    // The wait is stored under the step the rise started from, one coarser than now; cameByRise_
    // is set only after a rise, so that index exists.
    riseWait_[static_cast<std::size_t>(step_ + 1)] = rules_.riseAfter;
    cameByRise_ = false;
  }
  if (median > rules_.budget) {
    room_ = 0.0;
    if (step_ >= last) return;
    // Taken back soon after a rise: the finer step does not fit, so wait longer before the next try.
    if (cameByRise_ && sinceChange_ < rules_.failedRiseWithin) {
      double& wait = riseWait_[static_cast<std::size_t>(step_ + 1)];
      // With the default rules the wait goes 2, 4, 8, 16, 32 seconds and stays there.
      wait = std::min(wait * 2.0, rules_.maxRiseAfter);
    }
    ++step_;
    cameByRise_ = false;
    sinceChange_ = 0.0;
    return;
  }
  // Between riseBelow and budget the step holds, and the room gathered so far is lost: it must be
  // continuous.
  if (median >= rules_.riseBelow || step_ == 0) {
    room_ = 0.0;
    return;
  }
  room_ += elapsed;
  if (room_ + 1e-9 < riseWait_[static_cast<std::size_t>(step_)]) return;
  --step_;
  room_ = 0.0;
  cameByRise_ = true;
  sinceChange_ = 0.0;
}

}  // namespace engine
