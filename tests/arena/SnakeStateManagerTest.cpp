/*
 * Checks how a snake's length, speed and magnet range follow from its levels, and how the player's
 * level widens the camera. A player snake takes its values from the stored profile, a rival from
 * the level handed to snake(). The order of set-up matters: stored values first, then services()
 * to load them, then the camera, then the snake, which reads them as it starts. Assigning
 * currentSnakeLevel runs code, so the value read back can be higher than the one written.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "SnakeFixture.h"
#include "arena/CameraFollow.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

using namespace engine;
using arena::SnakeController;
using arena::SnakeStateManager;

namespace {

class SnakeStateTest : public arenatest::SnakeTest {
 protected:
  // The follow camera, created before the snakes so the level state finds it at its start-up step.
  Camera* camera() {
    // Made on the first call and kept, so a test has one follow camera however often it asks.
    if (!camera_) {
      GameObject* g = GameObject::create("Main Camera");
      camera_ = g->addComponent<Camera>();
      g->addComponent<arena::CameraFollow>();
    }
    return camera_;
  }
  // Makes a new player snake on each call. The fixture sets no level for the Player tag, so the
  // profile must be loaded beforehand.
  SnakeStateManager* playerState() { return snake(arena::kPlayerHead, "Player")->snakeStateManager.get(); }
  // Lets a camera size change (0.5 s of real time) run to its end.
  void settle() { frames(40); }

  Camera* camera_ = nullptr;
};

TEST_F(SnakeStateTest, AFreshProfileGivesThePlayersStartingValues) {
  services();
  SnakeStateManager* s = playerState();
  EXPECT_EQ(s->name, "玩家");
  EXPECT_FLOAT_EQ(s->currentSnakeLevel, 1.0f);
  EXPECT_FLOAT_EQ(s->snakeLevel, 1.0f);
  // Speed is 9 plus 0.1 per upgrade level, and the magnet range below is 10 plus 0.1 per level, so
  // level 1 gives 9.1 and 10.1.
  EXPECT_FLOAT_EQ(s->moveSpeed, 9.1f);  // a fresh profile stores every upgrade at level 1
  EXPECT_FLOAT_EQ(s->currentmoveSpeed, 9.1f);
  EXPECT_FLOAT_EQ(s->currentnodeMoveSpeed, 9.1f);
  EXPECT_FLOAT_EQ(s->magneticRange, 10.1f);
  EXPECT_FLOAT_EQ(s->bodyPartDistance, 0.6f);
  EXPECT_FLOAT_EQ(s->currentnodeRotationSpeed, 10.0f);
  EXPECT_EQ(s->snakeLength, 2);
  EXPECT_FALSE(s->isShield || s->isMagnet || s->isSpeedUp);
  EXPECT_EQ(s->snakeType, arena::SnakeType::Player);
}

TEST_F(SnakeStateTest, UpgradesSetThePlayersLevelSpeedAndMagnet) {
  struct Case {
    int initial, speed, magnet;
    float expectSpeed, expectMagnet;
    int expectLength;
  };
  // Stored level 0 is valid and gives the bare 9.0 and 10.0. Lengths are whole fives of the level
  // plus 2: 12 gives 2 + 2 = 4, and 25 gives 5 + 2 = 7.
  for (Case c :
       {Case{1, 0, 0, 9.0f, 10.0f, 2}, Case{12, 5, 3, 9.5f, 10.3f, 4}, Case{25, 20, 40, 11.0f, 14.0f, 7}}) {
    stored("snakeInitialLevel", c.initial);
    stored("snakeSpeedLevel", c.speed);
    stored("snakeMagnetLevel", c.magnet);
    // The services outlive one pass of the loop, so they are made once; later passes reload the
    // changed store through InitProfile. The snake comes after that, because it takes its values
    // when it starts.
    if (!arena::ProfileManager::instance) services();
    arena::ProfileManager::instance->InitProfile();
    SnakeStateManager* s = playerState();
    EXPECT_FLOAT_EQ(s->currentSnakeLevel, static_cast<float>(c.initial));
    EXPECT_FLOAT_EQ(s->currentmoveSpeed, c.expectSpeed);
    EXPECT_FLOAT_EQ(s->nodeMoveSpeed, c.expectSpeed);
    EXPECT_FLOAT_EQ(s->magneticRange, c.expectMagnet);
    EXPECT_EQ(s->snakeLength, c.expectLength);
    EXPECT_EQ(s->snakeController, nullptr);  // not set by code
  }
}

TEST_F(SnakeStateTest, RivalsKeepTheirLevelAndGetFixedValues) {
  services();
  // 37.8 holds seven whole fives, so the length is 7 + 2 = 9. The profile is loaded too, yet the
  // rival's speed stays at 8.5, below the player's lowest 9.0.
  SnakeStateManager* s = snake("Snake4_head", "Enemy", 37.8f)->snakeStateManager.get();
  EXPECT_FLOAT_EQ(s->currentSnakeLevel, 37.8f);
  EXPECT_EQ(s->snakeLength, 9);
  EXPECT_FLOAT_EQ(s->currentmoveSpeed, 8.5f);
  EXPECT_FLOAT_EQ(s->currentnodeMoveSpeed, 8.5f);
  EXPECT_FLOAT_EQ(s->magneticRange, 10.0f);
  EXPECT_EQ(s->name, "Rival1");
  EXPECT_EQ(s->snakeType, arena::SnakeType::Enemy);
}

TEST_F(SnakeStateTest, BodyLengthFollowsTheTruncatedLevelWithinBounds) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float level;
    int length;
  };
  // The result is held to 0..60: level -50 would give -10 + 2 = -8 and becomes 0, and 997 would
  // give 201 and becomes 60. Division rounds towards zero, so -3 still yields 2. Huge, infinite
  // and NaN levels are listed because converting them straight to int is undefined in C++; they
  // must be caught before the conversion.
  for (Case c : {Case{1.0f, 2}, Case{4.99f, 2}, Case{5.0f, 3}, Case{37.8f, 9}, Case{-3.0f, 2},
                 Case{-50.0f, 0}, Case{250.0f, 52}, Case{997.0f, 60}, Case{1e12f, 60}, Case{inf, 60},
                 Case{-inf, 0}, Case{std::numeric_limits<float>::quiet_NaN(), 0}})
    EXPECT_EQ(SnakeStateManager::lengthForLevel(c.level), c.length) << c.level;
}

TEST_F(SnakeStateTest, CameraWindowsRaiseTheViewAndJumpTheLevelOnce) {
  services();
  Camera* cam = camera();
  SnakeStateManager* s = playerState();
  struct Case {
    float set;
    float after;
    float size;  // the camera's size afterwards (it keeps the last one asked for)
  };
  // Order matters, since the camera keeps its size from case to case: 52.01 lies past the first
  // window and still shows 25. Windows include their upper end, so 52 is raised to 54. One
  // assignment raises once: 50 becomes 52, which is itself inside the window, and stops there.
  for (Case c : {Case{49.9f, 49.9f, 20.0f}, Case{50.0f, 52.0f, 25.0f}, Case{52.0f, 54.0f, 25.0f},
                 Case{52.01f, 52.01f, 25.0f}, Case{200.0f, 202.0f, 35.0f}, Case{402.0f, 404.0f, 42.0f},
                 Case{402.5f, 402.5f, 42.0f}}) {
    s->currentSnakeLevel = c.set;
    EXPECT_FLOAT_EQ(s->currentSnakeLevel, c.after) << c.set;
    // The raise is readable straight after the assignment, but the camera needs time: forty frames
    // of 1/60 s are about 0.67 s, longer than the size change.
    settle();
    EXPECT_FLOAT_EQ(cam->orthographicSize(), c.size) << c.set;
  }
  // Feed that lands inside a window: 49.5 + 1.7 = 51.2, raised to 53.2.
  s->currentSnakeLevel = 49.5f;
  // The compound form goes through the same check as a plain assignment, applied to the sum and
  // not to the amount added.
  s->currentSnakeLevel += 1.7f;
  EXPECT_NEAR(s->currentSnakeLevel(), 53.2f, 1e-4f);
  // Feed that steps over one: 48.9 + 20 = 68.9 stays.
  s->setCurrentSnakeLevel(48.9f);
  s->currentSnakeLevel += 20.0f;
  EXPECT_NEAR(s->getCurrentSnakeLevel(), 68.9f, 1e-4f);
}

TEST_F(SnakeStateTest, RivalsNeverMoveTheCamera) {
  services();
  Camera* cam = camera();
  SnakeStateManager* s = snake("Snake1_head", "Enemy", 10.0f)->snakeStateManager.get();
  // For the player this value would lie in the first window and become 53.
  s->currentSnakeLevel = 51.0f;
  settle();
  EXPECT_FLOAT_EQ(s->currentSnakeLevel, 51.0f);
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 20.0f);
}

TEST_F(SnakeStateTest, AStartingLevelInAWindowWidensTheViewAtOnce) {
  // Must be stored before services() loads the profile, and the camera must exist before the snake
  // starts.
  stored("snakeInitialLevel", 50);
  services();
  Camera* cam = camera();
  SnakeStateManager* s = playerState();
  EXPECT_FLOAT_EQ(s->currentSnakeLevel, 52.0f);
  EXPECT_EQ(s->snakeLength, 12);  // 52 / 5 + 2, from the raised level
  settle();
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 25.0f);
}

// Damaged stored levels: the store keeps them, the snake plays bounded ones (never slower than the
// first speed level), and the profile names each key once with what is played.
TEST_F(SnakeStateTest, DamagedLevelsPlayWithinBoundsAndTheLogSaysWhat) {
  using arena::ProfileManager;
  struct Case {
    int initial, speed, magnet;
    float level, moveSpeed, magnetRange;
    std::vector<std::string> says, neverSays;
  };
  // Values are clamped before the formulas apply: speed 1000 gives 9 + 100 = 109. A negative speed
  // or magnet plays as 1, while 0 is in range, plays as 0 and logs nothing. The text "plays it as
  // 1" is also a prefix of "plays it as 1000", so the last case rules out "as 1000" separately.
  const Case cases[] = {
      // The start level is capped (50 lands in the first camera window: + 2).
      {INT_MAX,
       INT_MAX,
       -5000,
       52.0f,
       109.0f,
       10.1f,
       {"\"snakeInitialLevel\": upgrade level 2147483647 is outside 1..50; the snake plays it as 50",
        "\"snakeSpeedLevel\": upgrade level 2147483647 is outside 0..1000; the snake plays it as 1000",
        "\"snakeMagnetLevel\": upgrade level -5000 is outside 0..1000; the snake plays it as 1"},
       {}},
      {-7,
       -91,
       0,
       1.0f,
       9.1f,
       10.0f,
       {"upgrade level -7 is outside 1..50; the snake plays it as 1",
        "upgrade level -91 is outside 0..1000; the snake plays it as 1"},
       {"snakeMagnetLevel"}},
      {5,
       -1000,
       3,
       5.0f,
       9.1f,
       10.3f,
       {"upgrade level -1000 is outside 0..1000; the snake plays it as 1"},
       {"as 1000", "snakeInitialLevel"}},
  };
  for (const Case& c : cases) {
    // Log and store are emptied so that a warning or value from the previous case cannot satisfy
    // this one.
    Log::clear();
    store_.memory().deleteAll();
    stored("snakeInitialLevel", c.initial);
    stored("snakeSpeedLevel", c.speed);
    stored("snakeMagnetLevel", c.magnet);
    services();
    SnakeController* body = snake(arena::kPlayerHead, "Player");
    SnakeStateManager* s = body->snakeStateManager.get();
    EXPECT_FLOAT_EQ(s->currentSnakeLevel, c.level) << c.initial;
    EXPECT_EQ(s->snakeLength, SnakeStateManager::lengthForLevel(c.level));
    EXPECT_FLOAT_EQ(s->currentmoveSpeed, c.moveSpeed) << c.speed;
    EXPECT_FLOAT_EQ(s->magneticRange, c.magnetRange) << c.magnet;
    for (const std::string& text : c.says) EXPECT_TRUE(Log::contains(LogLevel::Warning, text)) << text;
    for (const std::string& text : c.neverSays) EXPECT_FALSE(Log::contains(text)) << text;
    // The clamped values must not be written back: the store still holds the raw numbers.
    EXPECT_EQ(store_.memory().getInt("snakeInitialLevel", 0), c.initial);
    EXPECT_EQ(store_.memory().getInt("snakeSpeedLevel", 0), c.speed);
    EXPECT_EQ(store_.memory().getInt("snakeMagnetLevel", 0), c.magnet);
    EXPECT_EQ(ProfileManager::instance->snakeInitialLevel, c.initial) << "the cache keeps the stored value";
    // Reloads (every write reloads the profile) and a re-initialised snake say nothing more.
    Log::clear();
    ProfileManager::instance->SetIntProfile("coin", 7);
    s->SnakeStateInit();
    EXPECT_FALSE(Log::contains(LogLevel::Warning, "upgrade level"));
    // The next case creates its own services and snake. The head hangs under a root object, so the
    // root is what gets destroyed, and one frame passes before the loop goes on.
    e.destroy(ProfileManager::instance->gameObject());
    e.destroy(body->transform()->parent()->gameObject());
    frames(1);
  }
}

TEST_F(SnakeStateTest, SmallHelpersDoWhatTheySay) {
  services();
  SnakeStateManager* s = snake()->snakeStateManager.get();
  // Raised first, so that the check after Init() proves they were cleared.
  s->isShield = s->isMagnet = s->isSpeedUp = true;
  s->Init();
  EXPECT_FALSE(s->isShield || s->isMagnet || s->isSpeedUp);
  s->UpdatebodyPartDistance();
  EXPECT_FLOAT_EQ(s->bodyPartDistance, 0.605f);
}

}  // namespace
