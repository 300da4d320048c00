/*
 * Counts real seconds while the revive panel is shown, draws the rest as a bar and a number, and
 * calls GameOver when time is up. onEnable resets the clock; update advances it and clears
 * isCountingDown before that call, so each showing ends at most once.
 */
#include "arena/ResurrectionPanel.h"

#include <charconv>
#include <cmath>

#include "arena/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace arena {

std::string ResurrectionPanel::FormatNumber(double value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  // A number too long for the buffer is shown as "0".
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

void ResurrectionPanel::StartCountdown() {
  isCountingDown = true;
  currentTime = 0.0f;
}

void ResurrectionPanel::onEnable() {
  StartCountdown();
}

void ResurrectionPanel::start() {
  if (engine::ui::Image* f = fillImage.get()) f->setFillAmount(0.0f);
  if (engine::ui::Text* t = countdownText.get()) t->setText(FormatNumber(countdownTime));
}

void ResurrectionPanel::update() {
  if (!isCountingDown) return;
  const GameManager* gm = GameManager::instance;
  // While isWatching is set the clock stands still, though the display is still refreshed.
  if (!gm || !gm->isWatching) currentTime += engine::Time::unscaledDeltaTime();
  // A zero or negative time runs out at once instead of dividing by it.
  const float fill = countdownTime > 0.0f ? std::min(1.0f, currentTime / countdownTime) : 1.0f;
  if (engine::ui::Image* f = fillImage.get()) f->setFillAmount(fill);
  // Rounding up shows 4 after 1.2 of 5 seconds, with the bar at 0.24; 0 appears only at the end.
  if (engine::ui::Text* t = countdownText.get())
    t->setText(FormatNumber(std::max(0.0, std::ceil(static_cast<double>(countdownTime - currentTime)))));
  if (currentTime >= countdownTime) {
    isCountingDown = false;
    if (GameManager* g = GameManager::instance)
      g->GameOver();
    else
      engine::Log::warning("ResurrectionPanel: the countdown ran out without a match controller");
  }
}

}  // namespace arena
