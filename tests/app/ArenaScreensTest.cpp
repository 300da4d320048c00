// Draws the arena's screens in a real (hidden) window, from the start menu through a match to the revive
// offer and the end of the match, and checks that each layer reaches the picture. With
// GOBBLE_ARENA_PICTURES=DIR set it also writes each picture there as a PNG, for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "arena/GameManager.h"
#include "arena/UIManager.h"
#include "content/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/PngFile.h"
#include "engine/platform/Window.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/UIRenderer.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace {

using namespace engine;

constexpr int kW = 683, kH = 384;

class ArenaScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setConsole(false);
    std::string why;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display || !window_.open("arena", kW, kH, why, false)) {
      if (std::getenv("GOBBLE_REQUIRE_DISPLAY")) FAIL() << "no window: " << why;
      GTEST_SKIP() << "no display: " << why;
    }
    previous_ = SettingsStore::setCurrent(std::make_unique<MemorySettingsStore>());
    Random::seed(3);
    content::registerScenes(e_);
    GLRenderer& renderer = e_.system<GLRenderer>();
    ASSERT_TRUE(renderer.init());
    Screen::setSize(window_.drawableWidth(), window_.drawableHeight());
    renderer.setViewport(window_.drawableWidth(), window_.drawableHeight());
    ASSERT_TRUE(ui_.init());
    pass_ = renderer.addOverlayPass([this](int w, int h) { ui_.draw(w, h); });
    opened_ = true;
  }
  void TearDown() override {
    if (!opened_) return;
    e_.system<GLRenderer>().removeOverlayPass(pass_);
    SettingsStore::setCurrent(std::move(previous_));
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) e_.step(1.0f / 60.0f);
  }
  // Reads the last drawn frame and, when asked, keeps it as DIR/<name>.png.
  void capture(const std::string& name) {
    px_ = window_.readPixels();
    ASSERT_EQ(px_.size(), std::size_t(window_.drawableWidth()) * window_.drawableHeight() * 4);
    if (const char* dir = std::getenv("GOBBLE_ARENA_PICTURES"))
      writePng(std::string(dir) + "/" + name + ".png", window_.drawableWidth(), window_.drawableHeight(),
               px_);
  }
  // The average colour over a widget's rectangle in the last capture, 0..255 per channel.
  Vec3 average(GameObject* widget) {
    const ui::Rect r = ui::RectTransform::of(widget)->screenRect();
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    Vec3 sum(0.0f);
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.y + r.height)); ++y)
      for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.x + r.width)); ++x) {
        const std::uint8_t* p = &px_[(std::size_t(h - 1 - y) * w + x) * 4];
        sum += Vec3(p[0], p[1], p[2]);
        ++n;
      }
    return n ? sum / float(n) : Vec3(-1.0f);
  }
  static ui::Button* button(GameObject* root, const std::string& path) {
    Transform* t = root ? root->transform()->find(path) : nullptr;
    return t ? t->gameObject()->getComponent<ui::Button>() : nullptr;
  }

  Window window_;
  Engine e_;
  UIRenderer ui_;
  int pass_ = -1;
  bool opened_ = false;
  std::unique_ptr<SettingsStore> previous_;
  std::vector<std::uint8_t> px_;
};

TEST_F(ArenaScreens, MenuMatchReviveOfferAndGameOverAreDrawn) {
  e_.scenes().loadNow("arena");
  frames(20);
  capture("1-start-menu-offer");
  GameObject* offer = GameObject::find("RewardPanel");
  ASSERT_NE(offer, nullptr);
  const Vec3 offerShown = average(offer);

  // Declining the coin offer lifts it off the start menu.
  ui::Button* no = button(offer, "Card/NoButton");
  ASSERT_NE(no, nullptr);
  ASSERT_TRUE(no->click());
  frames(45);
  capture("2-start-menu");
  EXPECT_GT(glm::distance(offerShown, average(offer)), 8.0f) << "the offer's card is gone from the picture";

  arena::GameManager* gm = arena::GameManager::instance;
  ASSERT_NE(gm, nullptr);
  ASSERT_TRUE(button(GameObject::find("MainCanvas"), "StartButton")->click());
  frames(10);
  capture("3-level-offer");
  ASSERT_TRUE(no->click());
  frames(60 * 6);
  capture("4-match");
  EXPECT_TRUE(gm->isGameStart);
  GameObject* clock = GameObject::find("CountDownText");
  ASSERT_NE(clock, nullptr);
  const Vec3 clockDrawn = average(clock);

  arena::UIManager* ui = arena::UIManager::instance;
  ASSERT_NE(ui, nullptr);
  GameObject* revive = ui->resurrectionPanel.get();
  ASSERT_NE(revive, nullptr);
  const Vec3 beforeRevive = average(revive);
  gm->ResurrectionOrNot();
  frames(30);
  capture("5-revive");
  EXPECT_GT(glm::distance(beforeRevive, average(revive)), 8.0f) << "the revive panel covers the arena";

  ui::Button* giveUp = button(revive, "Card/NoResurrectionButton");
  ASSERT_NE(giveUp, nullptr);
  ASSERT_TRUE(giveUp->click());
  frames(30);
  capture("6-game-over");
  EXPECT_TRUE(gm->isGameOver);
  GameObject* over = ui->gameOverPanel.get();
  ASSERT_NE(over, nullptr);
  EXPECT_TRUE(over->activeInHierarchy());
  EXPECT_GT(glm::distance(clockDrawn, average(clock)), 8.0f) << "the match layer gives way to the board";
}

}  // namespace
