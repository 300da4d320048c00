#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arena/CameraFollow.h"
#include "arena/GameManager.h"
#include "arena/LeaderboardManager.h"
#include "arena/MusicManager.h"
#include "arena/ProfileManager.h"
#include "arena/RewardManager.h"
#include "arena/SnakeController.h"
#include "arena/SnakeStateManager.h"
#include "arena/VisibilityManager.h"
#include "city/GameMenu.h"
#include "content/CityPlayOptions.h"
#include "content/GameScenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/common/Fixtures.h"

namespace {

using engine::GameObject;

// The arena scene as the game loads it, on an in-memory store, autoplay off: the player presses.
class ArenaScene : public ::testing::Test {
 protected:
  ArenaScene() {
    engine::Random::seed(5);
    content::registerScenes(e);
    if (loadAtOnce_) load();
  }
  // Fixtures that store a profile first build with loadAtOnce_ false and call load() themselves.
  explicit ArenaScene(bool loadAtOnce) : loadAtOnce_(loadAtOnce) {
    engine::Random::seed(5);
    content::registerScenes(e);
  }
  void load() {
    e.scenes().loadNow("arena");
    frames(3);
  }
  // Steps frames until the condition holds, at most `seconds` of frames; whether it came to hold.
  template <class F>
  bool until(F condition, float seconds = 8.0f) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (condition()) return true;
      frames(1);
    }
    return condition();
  }
  // Presses start and declines the level offer: the match runs.
  void startPlaying(bool acceptLevel = false) {
    ASSERT_NO_FATAL_FAILURE(declineOffer());
    ASSERT_TRUE(button("StartButton")->click());
    frames(1);
    ASSERT_TRUE(button(acceptLevel ? "RewardPanel/Card/YesButton" : "RewardPanel/Card/NoButton")->click());
    frames(40);  // the offer closes on real time
    ASSERT_FALSE(arena::GameManager::instance->isOpenedPanel);
  }
  static engine::AudioSource* track() {
    arena::MusicManager* m = arena::MusicManager::instance;
    return m ? m->audioSource.get() : nullptr;
  }
  // A label of the end board's card, by its path below the card.
  static std::string endText(const std::string& path) {
    GameObject* canvas = GameObject::find("GameOverCanvas");
    engine::Transform* t = canvas ? canvas->transform()->find("GameOverPanel/Card/" + path) : nullptr;
    auto* label = t ? t->gameObject()->getComponent<engine::ui::Text>() : nullptr;
    return label ? label->text() : "<none>";
  }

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

  bool loadAtOnce_ = true;
  testcommon::QuietLog quiet_;
  testcommon::ScopedMemoryStore store_;
  engine::Engine e;
};

class ArenaSceneWithProfile : public ArenaScene {
 protected:
  ArenaSceneWithProfile() : ArenaScene(false) {}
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

// From the end of a lost match the board's home button leads home, and home's city button to a city
// match that runs: the arena's pause does not outlive the arena, nor does its music.
TEST_F(ArenaScene, HomeAfterTheEndLeavesTimeRunningAndTheCityMatchStarts) {
  ASSERT_NO_FATAL_FAILURE(startPlaying());
  arena::GameManager::instance->NoResurrection();
  frames(1);
  ASSERT_EQ(engine::Time::timeScale(), 0.0f) << "the end board holds the game";
  engine::ui::Button* home = button("GameOverPanel/Card/HomeButton");
  ASSERT_NE(home, nullptr);
  ASSERT_TRUE(home->click());
  ASSERT_TRUE(until([&] { return e.scenes().activeSceneName() == "Main"; }));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  ASSERT_NE(track(), nullptr);
  EXPECT_FALSE(track()->isPlaying()) << "home has no music of its own";

  content::CityPlayOptions& city = content::CityPlayOptions::current();
  const content::CityPlayOptions saved = city;
  city.autoplay = true;  // presses the city's play button
  GameObject* cityButton = GameObject::find("CityButton");
  ASSERT_NE(cityButton, nullptr);
  ASSERT_TRUE(cityButton->getComponent<engine::ui::Button>()->click());
  const bool started =
      until([] { return city::GameMenu::Instance && city::GameMenu::Instance->isStartGame; }, 30.0f);
  const float at = engine::Time::time();
  frames(60);
  city = saved;
  ASSERT_TRUE(started) << "the city match must start";
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_NEAR(engine::Time::time() - at, 1.0f, 0.05f) << "game time runs in the city";
  EXPECT_FALSE(track()->isPlaying());
}

// The live board fills when the match starts; the start bonus of 20 levels reaches the player's
// entry, so the end table, the best score and the payout all read level 21.
TEST_F(ArenaScene, TheLevelBonusReachesTheBoardAndThePayout) {
  ASSERT_NO_FATAL_FAILURE(declineOffer());
  arena::LeaderboardManager* board = arena::LeaderboardManager::instance;
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(button("StartButton")->click());
  frames(1);
  EXPECT_NE(board->inGameLeaderboardNameTexts[0]->text(), "") << "standings from the start";
  ASSERT_TRUE(button("RewardPanel/Card/YesButton")->click());
  frames(40);
  EXPECT_FLOAT_EQ(board->leaderboard.at("玩家"), 21.0f);
  // Rivals start at most 15 levels above the player's level 1: the player leads.
  EXPECT_EQ(board->inGameLeaderboardNameTexts[0]->text(), "玩家");
  EXPECT_EQ(board->inGameLeaderboardLevelTexts[0]->text(), "21");

  const int before = arena::ProfileManager::instance->coin;
  arena::GameManager::instance->NoResurrection();
  frames(1);
  EXPECT_EQ(arena::ProfileManager::instance->coin, before + 42) << "a loss pays twice the level";
  EXPECT_EQ(arena::ProfileManager::instance->bestScore, 21);
  EXPECT_EQ(endText("Level"), "21");
  EXPECT_EQ(endText("CoinsPaid/CoinsPaidText"), "+42");
  EXPECT_EQ(endText("Title"), arena::GameManager::kLossTitle);
  GameObject* best = GameObject::find("NewBest");
  ASSERT_NE(best, nullptr);
  EXPECT_TRUE(best->activeInHierarchy());
}

// A profile with the sound switched off is silent from the first frame; the track is the arena's:
// it stops at home and plays (still silent) when the arena comes back.
TEST_F(ArenaSceneWithProfile, AStoredSoundOffIsSilentFromTheStart) {
  engine::SettingsStore::current().setInt("music", 0);
  load();
  ASSERT_NE(track(), nullptr);
  EXPECT_TRUE(track()->isPlaying());
  EXPECT_TRUE(track()->mute());
  EXPECT_EQ(track()->effectiveGain(), 0.0f);
  e.scenes().loadNow("Main");
  frames(1);
  EXPECT_FALSE(track()->isPlaying());
  e.scenes().loadNow("arena");
  frames(1);
  EXPECT_TRUE(track()->isPlaying());
  EXPECT_EQ(track()->effectiveGain(), 0.0f);

  // Switched on in the settings, it is heard.
  arena::ProfileManager::instance->SetIntProfile("music", 1);
  e.scenes().loadNow("arena");
  frames(1);
  EXPECT_GT(track()->effectiveGain(), 0.0f);
}

TEST(ArenaHome, TheHomeSceneHasAButtonThatLoadsTheArena) {
  engine::Log::setConsole(false);
  const testcommon::ScopedMemoryStore store;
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
}

}  // namespace
