#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arena/CameraFollow.h"
#include "arena/GameManager.h"
#include "arena/MusicManager.h"
#include "arena/ProfileManager.h"
#include "arena/RewardManager.h"
#include "arena/SnakeController.h"
#include "arena/SnakeStateManager.h"
#include "arena/VisibilityManager.h"
#include "content/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;

// The arena scene as the game loads it, on an in-memory store, autoplay off: the player presses.
class ArenaScene : public ::testing::Test {
 protected:
  ArenaScene() {
    engine::Log::setConsole(false);
    engine::Log::clear();
    previous_ = engine::SettingsStore::setCurrent(std::make_unique<engine::MemorySettingsStore>());
    engine::Random::seed(5);
    content::registerScenes(e);
    e.scenes().loadNow("arena");
    frames(3);
  }
  ~ArenaScene() override { engine::SettingsStore::setCurrent(std::move(previous_)); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) e.step(1.0f / 60.0f);
  }
  static engine::ui::Button* button(const std::string& path) {
    for (const char* canvas : {"MainCanvas", "GameOverCanvas", "PanelCanvas", "RewardCanvas"}) {
      GameObject* c = GameObject::find(canvas);
      if (!c) continue;
      if (engine::Transform* t = c->transform()->find(path))
        return t->gameObject()->getComponent<engine::ui::Button>();
    }
    return nullptr;
  }
  // Declines the coin offer the menu opens at once, waiting out its real-time close.
  void declineOffer() {
    engine::ui::Button* no = button("RewardPanel/Card/NoButton");
    ASSERT_NE(no, nullptr);
    ASSERT_TRUE(no->click());
    frames(3);
  }

  std::unique_ptr<engine::SettingsStore> previous_;
  engine::Engine e;
};

TEST(ArenaBuildList, TheArenaSitsAfterTheCityScenesAndBeforeTheTools) {
  engine::Log::setConsole(false);
  engine::Engine e;
  content::registerScenes(e);
  const char* order[] = {"health", "game", "city", "Main", "arena", "showcase", "soak"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(e.scenes().nameOf(i), order[i]);
}

TEST_F(ArenaScene, HoldsWhatTheMatchFlowFindsAndTenRivalsInsideTheWalls) {
  arena::GameManager* gm = arena::GameManager::instance;
  ASSERT_NE(gm, nullptr);
  GameObject* player = GameObject::findWithTag("Player");
  ASSERT_NE(player, nullptr);
  GameObject* head = player->transform()->child(0)->gameObject();
  auto* state = head->getComponent<arena::SnakeStateManager>();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->name, "玩家");
  // A fresh profile's start level 1 builds 2 + 1 segments and a tail.
  EXPECT_EQ(head->getComponent<arena::SnakeController>()->bodyParts.size(), 4u);

  GameObject* enemys = GameObject::find("Enemys");
  ASSERT_NE(enemys, nullptr);
  ASSERT_EQ(enemys->transform()->childCount(), 10u);
  for (engine::Transform* rival : enemys->transform()->children()) {
    EXPECT_EQ(rival->gameObject()->tag(), "Enemy");
    const engine::Vec3 p = rival->child(0)->position();
    EXPECT_LE(std::hypot(p.x, p.z), 130.0f + 1e-3f);
  }

  // Four walls close the spawn disc in: every wall's inner face lies beyond it.
  auto walls = GameObject::findGameObjectsWithTag("Wall");
  ASSERT_EQ(walls.size(), 4u);
  for (GameObject* w : walls) {
    const engine::Vec3 p = w->transform()->position();
    const engine::Vec3 s = w->transform()->localScale();
    const float inner = std::max(std::abs(p.x) - s.x * 0.5f, std::abs(p.z) - s.z * 0.5f);
    EXPECT_GT(inner, 130.0f);
    EXPECT_LT(inner, 150.0f);
    EXPECT_NE(w->getComponent<engine::BoxCollider>(), nullptr);
  }

  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_TRUE(cam->orthographic());
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 20.0f);
  EXPECT_NE(cam->gameObject()->getComponent<arena::CameraFollow>(), nullptr);
  EXPECT_NE(cam->gameObject()->getComponent<arena::VisibilityManager>(), nullptr);

  EXPECT_NE(GameObject::find("MainCanvas"), nullptr);
  EXPECT_EQ(GameObject::find("GameCanvas"), nullptr) << "hidden until start";
  EXPECT_NE(GameObject::find("GameOverCanvas"), nullptr);
  EXPECT_NE(GameObject::find("ObjectPool"), nullptr);
  EXPECT_FALSE(gm->isGameStart);
}

TEST_F(ArenaScene, StartShowsTheMatchLayerAndTheLevelOfferRaisesThePlayer) {
  ASSERT_NO_FATAL_FAILURE(declineOffer());
  arena::GameManager* gm = arena::GameManager::instance;
  ASSERT_NE(gm, nullptr);
  ASSERT_FALSE(gm->isOpenedPanel);
  engine::ui::Button* start = button("StartButton");
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(start->click());
  frames(1);
  EXPECT_TRUE(gm->isGameStart);
  EXPECT_EQ(GameObject::find("MainCanvas"), nullptr);
  GameObject* clock = GameObject::find("CountDownText");
  ASSERT_NE(clock, nullptr);
  auto* label = clock->getComponent<engine::ui::Text>();
  EXPECT_EQ(label->text(), "01:19") << "the first frame takes the clock just under 80 s";
  // The level offer is open and pauses the game: the clock stands still.
  EXPECT_TRUE(gm->isOpenedPanel);
  frames(120);
  EXPECT_EQ(label->text(), "01:19");
  // Accepting it grants 20 levels; the panel closes after half a second of real time.
  engine::ui::Button* yes = button("RewardPanel/Card/YesButton");
  ASSERT_NE(yes, nullptr);
  ASSERT_TRUE(yes->click());
  EXPECT_FLOAT_EQ(gm->playerSnakeStateManager->getCurrentSnakeLevel(), 21.0f);
  frames(40);
  EXPECT_FALSE(gm->isOpenedPanel);
  frames(120);
  EXPECT_EQ(label->text(), "01:17");
}

// The revive panel's two buttons, after the player's head was eaten: revive once, then decline.
TEST_F(ArenaScene, TheReviveButtonsReviveOnceAndThenTheMatchEnds) {
  ASSERT_NO_FATAL_FAILURE(declineOffer());
  arena::GameManager* gm = arena::GameManager::instance;
  ASSERT_TRUE(button("StartButton")->click());
  frames(1);
  ASSERT_TRUE(button("RewardPanel/Card/NoButton")->click());  // the level offer
  frames(3);

  gm->ResurrectionOrNot();
  frames(1);
  EXPECT_EQ(GameObject::findWithTag("Player"), nullptr) << "the player's snake waits, inactive";
  engine::ui::Button* revive = button("ResurrectionPanel/Card/ResurrectionButton");
  ASSERT_NE(revive, nullptr);
  ASSERT_TRUE(revive->gameObject()->activeInHierarchy());
  ASSERT_TRUE(revive->click());
  frames(1);
  EXPECT_TRUE(gm->isResurrectioned);
  EXPECT_NE(GameObject::findWithTag("Player"), nullptr);
  EXPECT_FALSE(revive->gameObject()->activeInHierarchy());

  gm->ResurrectionOrNot();  // eaten again: straight to the end, no second offer
  frames(1);
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_FALSE(gm->isWin);
  engine::ui::Button* restart = button("GameOverPanel/Card/RestartButton");
  ASSERT_NE(restart, nullptr);
  EXPECT_TRUE(restart->gameObject()->activeInHierarchy());
  GameObject* ranking = GameObject::find("Ranking");
  ASSERT_NE(ranking, nullptr);
  EXPECT_EQ(ranking->getComponent<engine::ui::Text>()->text().rfind("No.", 0), 0u);
}

TEST_F(ArenaScene, RestartBuildsTheSceneAgainAroundTheSurvivors) {
  arena::ProfileManager* profile = arena::ProfileManager::instance;
  arena::RewardManager* offers = arena::RewardManager::Instance;
  arena::MusicManager* music = arena::MusicManager::instance;
  ASSERT_NE(profile, nullptr);
  ASSERT_NE(offers, nullptr);
  ASSERT_NE(music, nullptr);
  ASSERT_NO_FATAL_FAILURE(declineOffer());
  engine::Handle<arena::GameManager> first(arena::GameManager::instance);
  first->Restart();
  frames(5 * 60);  // the loader's bar and curtain run on real time
  EXPECT_FALSE(first) << "the first scene's match controller went with its scene";
  ASSERT_NE(arena::GameManager::instance, nullptr);
  EXPECT_EQ(arena::ProfileManager::instance, profile);
  EXPECT_EQ(arena::RewardManager::Instance, offers);
  EXPECT_EQ(arena::MusicManager::instance, music);
  EXPECT_EQ(e.findObjectsOfType<arena::ProfileManager>(true).size(), 1u);
  EXPECT_EQ(e.findObjectsOfType<arena::RewardManager>(true).size(), 1u);
  EXPECT_EQ(e.findObjectsOfType<arena::MusicManager>(true).size(), 1u);
  EXPECT_EQ(GameObject::find("Enemys")->transform()->childCount(), 10u);
}

TEST(ArenaHome, TheHomeSceneHasAButtonThatLoadsTheArena) {
  engine::Log::setConsole(false);
  auto previous = engine::SettingsStore::setCurrent(std::make_unique<engine::MemorySettingsStore>());
  {
    engine::Engine e;
    content::registerScenes(e);
    e.scenes().loadNow("Main");
    e.step(1.0f / 60.0f);
    GameObject* b = GameObject::find("ArenaButton");
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->getComponent<engine::ui::Button>()->click());
    for (int i = 0; i < 5 * 60 && !arena::GameManager::instance; ++i) e.step(1.0f / 60.0f);
    EXPECT_NE(arena::GameManager::instance, nullptr);
    EXPECT_EQ(e.scenes().activeSceneName(), "arena");
  }
  engine::SettingsStore::setCurrent(std::move(previous));
}

}  // namespace
