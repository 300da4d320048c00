/*
 * Loads the city scene, reads the rectangles that the menu's arrow component reports as avoided,
 * and checks that each button under the menu lies inside one of them. The covers function does the
 * comparison on screen rectangles. One frame is stepped before the menu is read, and the menu's
 * parents are switched on first so that the buttons belong to an active screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city/GameMenu.h"
#include "content/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/OffScreenIndicator.h"
#include "engine/ui/RectTransform.h"
#include "tests/common/Fixtures.h"

namespace {

// Touching edges count as covered: an outer box from 0 to 10 covers an inner one that starts at 5
// and is 5 wide, since 10 >= 10.
bool covers(const engine::ui::Rect& outer, const engine::ui::Rect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width &&
         outer.y + outer.height >= inner.y + inner.height;
}

// The off-screen arrows keep off every control of the match screen: an arrow over a button hides
// its label and takes its taps.
TEST(CityHud, OffScreenArrowsKeepClearOfEveryMatchButton) {
  testcommon::QuietLog quiet;
  testcommon::ScopedMemoryStore store;
  engine::Engine e;
  content::registerScenes(e);
  e.scenes().loadNow("city");
  e.step(0.05f);
  city::GameMenu* menu = city::GameMenu::Instance;
  ASSERT_NE(menu, nullptr);
  engine::ui::OffScreenIndicator* arrows = menu->offScreenArrow.get();
  ASSERT_NE(arrows, nullptr);
  // The match screen as a match shows it.
  for (engine::Transform* t = menu->transform(); t; t = t->parent()) t->gameObject()->setActive(true);

  const std::vector<engine::ui::Rect> clear = arrows->keepClearRects();
  int checked = 0;
  for (engine::ui::Button* b : menu->gameObject()->getComponentsInChildren<engine::ui::Button>()) {
    SCOPED_TRACE(b->gameObject()->name());
    const engine::ui::Rect r = engine::ui::RectTransform::of(b->gameObject())->screenRect();
    bool kept = false;
    // One rectangle must hold the whole button; two that cover half each do not count.
    for (const engine::ui::Rect& c : clear) kept |= covers(c, r);
    EXPECT_TRUE(kept);
    ++checked;
  }
  for (const char* name : {"SpeedButton", "NoKilledButton", "BecomeBigButton", "PauseButton"})
    EXPECT_NE(engine::GameObject::find(name), nullptr) << name;
  // Without this floor the loop would pass with no button found, because it would expect nothing.
  EXPECT_GE(checked, 4);
}

}  // namespace
