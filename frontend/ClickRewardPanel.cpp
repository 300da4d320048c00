/*
 * Fills a bar by taps and drains it over time, both through setClickValue, which clamps at 0,
 * draws the fill and tests the threshold. Passing it closes the panel and requests the video.
 */
#include "frontend/ClickRewardPanel.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "services/Constant.h"

namespace frontend {

ClickRewardPanel::ClickRewardPanel() {
  registerMethod("OpenPanel", [this] { OpenPanel(); });
  registerMethod("Init", [this] { Init(); });
  registerMethod("ClosePanel", [this] { ClosePanel(); });
}

void ClickRewardPanel::setClickValue(float v) {
  ClickValue = std::max(v, 0.0f);
  if (engine::ui::Image* fill = sliderValue.get()) fill->setFillAmount(ClickValue);
  if (ClickValue > kThreshold) {
    ClosePanel();
    if (services::Constant* c = services::Constant::instance) c->openVideo([] {});
  }
}

void ClickRewardPanel::start() {
  if (engine::ui::Button* b = clickBtn.get()) b->onClick.add([this] { tap(); });
}

void ClickRewardPanel::tap() {
  setClickValue(ClickValue + kTapStep);
  if (engine::GameObject* g = playAnim.get()) {
    anim_.cancel();
    // Cutting off a punch can leave the object mid-pulse, so its scale returns to 1 before the
    // next one starts.
    g->transform()->setLocalScale(engine::Vec3(1.0f));
    anim_ = engine::Tween::punchScale(g->transform(), engine::Vec3(0.12f), 0.25f, 4.0f);
  }
}

void ClickRewardPanel::update() {
  if (ClickValue > 0.0f) setClickValue(ClickValue - kDrainPerSecond * engine::Time::deltaTime());
}

void ClickRewardPanel::OpenPanel() {
  // The value that closed the panel is still stored, for example 7 * 0.08 = 0.56. Unless it is
  // zeroed first, the next update would drain it only slightly, find it still above 0.5 and close
  // the panel again.
  setClickValue(0.0f);
  gameObject()->setActive(true);
}

void ClickRewardPanel::Init() {
  setClickValue(0.0f);
}

void ClickRewardPanel::ClosePanel() {
  anim_.cancel();
  if (engine::GameObject* g = playAnim.get()) g->transform()->setLocalScale(engine::Vec3(1.0f));
  gameObject()->setActive(false);
}

}  // namespace frontend
