/*
 * Provides the shared scene for the match tests, together with helpers to step time, read the log
 * and the settings, and find snakes. The constructor defines the templates, then a test stores its
 * profile values and pictures, calls build(), adjusts component fields and calls boot(). After
 * that it moves time on with frames() or seconds(). The pointers to scene parts are null until
 * build() has run. Settings, layers, platform and host bridge are process-wide, so the fixture
 * puts them back or resets them.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "arena/ArenaLayers.h"
#include "arena/EffectTemplates.h"
#include "arena/GameManager.h"
#include "arena/InitialLevelManager.h"
#include "arena/ItemTemplates.h"
#include "arena/LeaderboardManager.h"
#include "arena/PoolMgr.h"
#include "arena/ProfileManager.h"
#include "arena/ResourcesManager.h"
#include "arena/ResurrectionPanel.h"
#include "arena/RewardManager.h"
#include "arena/SnakeCollisionManager.h"
#include "arena/SnakeController.h"
#include "arena/SnakeStateManager.h"
#include "arena/SnakeTemplates.h"
#include "arena/UIManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/HostKit.h"
#include "engine/platform/Platform.h"
#include "engine/render/TextureLibrary.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/Constant.h"
#include "tests/arena/ArenaTemplatesFixture.h"
#include "tests/common/Fixtures.h"

namespace matchflow {

using engine::GameObject;

// An arena scene as the match flow expects it, built in code: profile, catalogue and host bridge, the
// three canvases with the clock label, the leaderboard with its rows, the panel switchboard with the
// revive countdown, the reward offer panel with its five offers, the player's snake and the match
// controller. Nothing has run yet; boot() steps the first frame (every start-up step).
class MatchFlowTest : public ::testing::Test {
 protected:
  // The fixed seed makes random choices repeat from run to run. The templates have to exist before
  // build(), which takes the player's head from the pool.
  MatchFlowTest() { arenatest::seedAndDefineTemplates(e.templates(), 424242); }
  ~MatchFlowTest() override {
    // A test may have switched the platform through hostedVideos(); the next test must not inherit
    // that or any host state.
    engine::Platform::setCurrent(previousPlatform_);
    engine::HostKit::shared().reset();
  }

  // Profile values the scene should load with; call before build().
  void stored(const std::string& key, int value) { engine::SettingsStore::current().setInt(key, value); }

  // Call it once per test, after stored() and picture(). Passing false leaves gm null, for tests
  // that want the scene without the match controller.
  void build(bool withGameManager = true) {
    GameObject* services = GameObject::create("Services");
    profile = services->addComponent<arena::ProfileManager>();
    services->addComponent<arena::ResourcesManager>();
    constant = services->addComponent<services::Constant>();

    enemys = GameObject::create("Enemys");
    mainCanvas = GameObject::create("MainCanvas");
    gameCanvas = GameObject::create("GameCanvas");
    clock = GameObject::create("CountDownText", gameCanvas->transform())->addComponent<engine::ui::Text>();
    gameOverCanvas = GameObject::create("GameOverCanvas");

    board = GameObject::create("Leaderboard")->addComponent<arena::LeaderboardManager>();
    // The three lists run in parallel: entry i of each belongs to row i, so they must grow
    // together.
    for (int i = 0; i < 3; ++i) {
      board->inGameLeaderboardNameTexts.push_back(text("LiveName"));
      board->inGameLeaderboardLevelTexts.push_back(text("LiveLevel"));
      board->inGameLeaderboardRankImages.push_back(image("LiveRank"));
    }
    for (int i = 0; i < 7; ++i) {
      board->endGameLeaderboardNameTexts.push_back(text("EndName"));
      board->endGameLeaderboardLevelTexts.push_back(text("EndLevel"));
      board->endGameLeaderboardRankImages.push_back(image("EndRank"));
    }
    board->ranking = text("Ranking");
    board->level = text("Level");

    ui = GameObject::create("UIManager")->addComponent<arena::UIManager>();
    ui->leaderboardsPanel = panel("LeaderboardsPanel");
    ui->settingPanel = panel("SettingPanel");
    // Not to be confused with the RewardPanel given to the reward manager below; these are two
    // separate objects.
    ui->rewardPanel = panel("UpgradeRewardPanel");
    // Sits under an inactive panel, so the button is not active in the scene until that panel is
    // shown.
    ui->getRewardyes =
        GameObject::create("GetRewardYes", ui->rewardPanel->transform())->addComponent<engine::ui::Button>();
    ui->gameOverPanel = panel("GameOverPanel");
    GameObject* revive = panel("ResurrectionPanel");
    ui->resurrectionPanel = revive;
    // The countdown component lives on the panel it belongs to, which starts inactive like the
    // other panels.
    countdown = revive->addComponent<arena::ResurrectionPanel>();
    countdown->fillImage = image("ReviveFill");
    countdown->countdownText = text("ReviveText");

    GameObject* rewardRoot = GameObject::create("RewardManager");
    rewards = rewardRoot->addComponent<arena::RewardManager>();
    GameObject* offer = GameObject::create("RewardPanel", rewardRoot->transform());
    offer->setActive(false);
    rewards->RewardPanel = offer;
    rewards->YesButton = GameObject::create("Yes", offer->transform())->addComponent<engine::ui::Button>();
    rewards->RewardText =
        GameObject::create("RewardText", offer->transform())->addComponent<engine::ui::Text>();
    rewards->RewardImage =
        GameObject::create("RewardImage", offer->transform())->addComponent<engine::ui::Image>();
    // The values are positional, so a change to the order of the fields has to be followed here.
    rewards->RewardInfos = {{"Gold", "金币", "offer/gold", "金币到账"},
                            {"Speed", "加速", "offer/speed", "加速成功"},
                            {"Shield", "护盾", "offer/shield", "护盾成功"},
                            {"Magnet", "磁铁", "offer/magnet", "磁铁成功"},
                            {"Level", "升级", "offer/level", "升级成功"}};

    playerRoot = GameObject::create("Player");
    playerRoot->setTag("Player");
    // The look's name plus "_head" is the template key. The quaternion is the identity, with w
    // given first.
    GameObject* head = arena::PoolMgr::Instance().Get(arena::kPlayerLook + "_head", engine::Vec3(0.0f),
                                                      engine::Quat(1, 0, 0, 0));
    // Makes the head the root's first child, which is the layout stateOf() depends on.
    head->transform()->setParent(playerRoot->transform());
    playerState = head->getComponent<arena::SnakeStateManager>();
    playerBody = head->getComponent<arena::SnakeController>();
    playerHits = head->getComponent<arena::SnakeCollisionManager>();

    // Created last, when the objects it works with are already in the scene. Its start-up
    // settings, such as the number of rivals, can still be changed until boot().
    if (withGameManager) gm = GameObject::create("GameManager")->addComponent<arena::GameManager>();
  }

  void boot() { frames(1); }

  // Each step advances the engine by dt, a sixtieth of a second unless the test says otherwise.
  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) e.step(dt);
  }
  // Adding a half rounds to the nearest frame: 0.33 s is 19.8 frames, 20.3 after the addition, and
  // so 20. This holds for times of zero or more.
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

  // Videos and tips go to the host stand-in: a video is watched only when the test says so.
  void hostedVideos() {
    // Call after build(), because constant is null before it.
    engine::Platform::setCurrent(engine::PlatformKind::Android);
    constant->isTest = false;
  }
  // Plays the part of the viewer finishing the video, so the pending reward runs at a moment the
  // test picks.
  void watchVideo() { constant->runReward(); }

  static engine::ui::Text* text(const std::string& name) {
    return GameObject::create(name)->addComponent<engine::ui::Text>();
  }
  static engine::ui::Image* image(const std::string& name) {
    return GameObject::create(name)->addComponent<engine::ui::Image>();
  }
  static GameObject* panel(const std::string& name) {
    GameObject* g = GameObject::create(name);
    g->setActive(false);
    return g;
  }
  static void picture(const std::string& name, int w, int h) {
    // Four bytes per pixel, all 255: an 8 x 8 picture takes 256 bytes. The cast comes first so
    // that the product is computed as size_t rather than int.
    engine::Engine::current().system<engine::TextureLibrary>().add(
        name, w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255));
  }

  // Counts entries that contain the text anywhere, over everything the log holds, so earlier
  // messages count as well.
  static std::size_t logged(std::string_view text) {
    const auto& all = engine::Log::entries();
    return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [&](const engine::LogEntry& l) {
      return l.text.find(text) != std::string::npos;
    }));
  }
  // Needs the whole entry to match, for messages whose text also occurs inside longer ones.
  static std::size_t loggedExactly(std::string_view text) {
    const auto& all = engine::Log::entries();
    return static_cast<std::size_t>(
        std::count_if(all.begin(), all.end(), [&](const engine::LogEntry& l) { return l.text == text; }));
  }
  // The odd default tells a key that was never written apart from a stored 0.
  static int storedInt(const std::string& key) { return engine::SettingsStore::current().getInt(key, -999); }

  std::vector<GameObject*> rivals() const {
    std::vector<GameObject*> out;
    // A destroyed rival can remain a child until the engine removes it, so those already marked
    // are left out.
    for (engine::Transform* t : enemys->transform()->children())
      if (!t->gameObject()->isDestroyRequested()) out.push_back(t->gameObject());
    return out;
  }
  // Takes the snake's root, not its head, and expects the head as first child; a root without
  // children must not be passed.
  static arena::SnakeStateManager* stateOf(GameObject* root) {
    return root->transform()->child(0)->gameObject()->getComponent<arena::SnakeStateManager>();
  }

  // Member order matters here: the quiet log, the memory store and the layers are built before the
  // engine and destroyed after it, so they are in place during its whole life, teardown included.
  testcommon::QuietLog quiet_;
  testcommon::ScopedMemoryStore store_;
  testcommon::ScopedLayers layers_{arena::ArenaLayers::define};
  engine::Engine e;
  arena::ProfileManager* profile = nullptr;
  services::Constant* constant = nullptr;
  GameObject* enemys = nullptr;
  GameObject *mainCanvas = nullptr, *gameCanvas = nullptr, *gameOverCanvas = nullptr;
  engine::ui::Text* clock = nullptr;
  arena::LeaderboardManager* board = nullptr;
  arena::UIManager* ui = nullptr;
  arena::ResurrectionPanel* countdown = nullptr;
  arena::RewardManager* rewards = nullptr;
  GameObject* playerRoot = nullptr;
  arena::SnakeStateManager* playerState = nullptr;
  arena::SnakeController* playerBody = nullptr;
  arena::SnakeCollisionManager* playerHits = nullptr;
  arena::GameManager* gm = nullptr;

 private:
  // Read while the members are initialised, before a test can change the platform, so the
  // destructor restores the real earlier value.
  engine::PlatformKind previousPlatform_ = engine::Platform::current();
};

}  // namespace matchflow
