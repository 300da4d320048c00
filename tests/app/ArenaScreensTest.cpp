// Draws the arena's screens in a real (hidden) window, from the start menu through a match to the revive
// offer and the end of the match, and checks that each layer reaches the picture. With
// GOBBLE_ARENA_PICTURES=DIR set it also writes each picture there as a PNG, for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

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
#include "tests/common/Fixtures.h"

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
  }

  // Steps n frames and draws only the last: the ones in between run as a headless run does, and only
  // the frame that capture() reads has to be drawn.
  void frames(int n) {
    GLRenderer& renderer = e_.system<GLRenderer>();
    for (int i = 0; i < n; ++i) {
      renderer.setDrawing(i == n - 1);
      e_.step(1.0f / 60.0f);
    }
    renderer.setDrawing(true);
  }
  // Reads the last drawn frame and, when asked and named, keeps it as DIR/<name>.png.
  void capture(const std::string& name = {}) {
    px_ = window_.readPixels();
    ASSERT_EQ(px_.size(), std::size_t(window_.drawableWidth()) * window_.drawableHeight() * 4);
    const char* dir = std::getenv("GOBBLE_ARENA_PICTURES");
    if (dir && !name.empty())
      writePng(std::string(dir) + "/" + name + ".png", window_.drawableWidth(), window_.drawableHeight(),
               px_);
  }
  // How much a widget's rectangle changed between an earlier capture and the last one: the mean of the
  // per-pixel colour differences, 0..765.
  float changed(GameObject* widget, const std::vector<std::uint8_t>& before) {
    const ui::Rect r = ui::RectTransform::of(widget)->screenRect();
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    double sum = 0.0;
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.y + r.height)); ++y)
      for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.x + r.width)); ++x) {
        const std::size_t i = (std::size_t(h - 1 - y) * w + x) * 4;
        for (int c = 0; c < 3; ++c) sum += std::abs(int(px_[i + c]) - int(before[i + c]));
        ++n;
      }
    return n ? float(sum / n) : 0.0f;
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
  testcommon::ScopedMemoryStore store_;
  std::vector<std::uint8_t> px_;
};

TEST_F(ArenaScreens, MenuMatchReviveOfferAndGameOverAreDrawn) {
  e_.scenes().loadNow("arena");
  frames(20);
  capture("1-start-menu-offer");
  GameObject* offer = GameObject::find("RewardPanel");
  ASSERT_NE(offer, nullptr);
  const std::vector<std::uint8_t> offerShown = px_;

  // Declining the coin offer lifts it off the start menu.
  ui::Button* no = button(offer, "Card/NoButton");
  ASSERT_NE(no, nullptr);
  ASSERT_TRUE(no->click());
  frames(45);
  capture("2-start-menu");
  EXPECT_GT(changed(offer, offerShown), 20.0f) << "the offer's card is gone from the picture";

  // The ranking and the settings open over the start menu and close again.
  arena::UIManager* ui = arena::UIManager::instance;
  ASSERT_NE(ui, nullptr);
  const std::pair<GameObject*, void (*)(arena::UIManager*, bool)> panels[] = {
      {ui->leaderboardsPanel.get(), [](arena::UIManager* m, bool on) { m->OpenOrCloseLeaderboards(on); }},
      {ui->settingPanel.get(), [](arena::UIManager* m, bool on) { m->OpenOrCloseSettingPanel(on); }}};
  int shot = 0;
  for (const auto& [panel, toggle] : panels) {
    ASSERT_NE(panel, nullptr);
    const std::vector<std::uint8_t> closed = px_;
    toggle(ui, true);
    frames(20);
    capture("2" + std::string(1, char('a' + shot++)) + "-" + panel->name());
    EXPECT_GT(changed(panel, closed), 20.0f) << panel->name() << " is drawn";
    toggle(ui, false);
    frames(2);
    capture();
  }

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
  const std::vector<std::uint8_t> clockDrawn = px_;

  GameObject* revive = ui->resurrectionPanel.get();
  ASSERT_NE(revive, nullptr);
  const std::vector<std::uint8_t> beforeRevive = px_;
  gm->ResurrectionOrNot();
  frames(30);
  capture("5-revive");
  EXPECT_GT(changed(revive, beforeRevive), 20.0f) << "the revive panel covers the arena";

  ui::Button* giveUp = button(revive, "Card/NoResurrectionButton");
  ASSERT_NE(giveUp, nullptr);
  ASSERT_TRUE(giveUp->click());
  frames(30);
  capture("6-game-over");
  EXPECT_TRUE(gm->isGameOver);
  GameObject* over = ui->gameOverPanel.get();
  ASSERT_NE(over, nullptr);
  EXPECT_TRUE(over->activeInHierarchy());
  EXPECT_GT(changed(clock, clockDrawn), 20.0f) << "the match layer gives way to the board";
}

}  // namespace
