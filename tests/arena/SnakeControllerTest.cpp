#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SnakeFixture.h"
#include "arena/SnakeBodyManager.h"
#include "arena/SnakeMoveController.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"

using namespace engine;
using arena::SnakeController;
using arena::SnakeStateManager;

namespace {

class SnakeBodyTest : public arenatest::SnakeTest {
 protected:
  SnakeBodyTest() { services(); }

  static SnakeStateManager* state(SnakeController* c) { return c->snakeStateManager.get(); }
  static Vec3 pos(const Handle<GameObject>& g) { return g->transform()->position(); }

  // Every element a child of the root, the tail last, one target per element.
  static void expectWellFormed(SnakeController* c) {
    ASSERT_FALSE(c->bodyParts.empty());
    EXPECT_EQ(c->bodyParts.size(), c->targetPositions.size());
    EXPECT_TRUE(c->tail == c->bodyParts.back().get());
    EXPECT_NE(c->tail->name().find("_tail"), std::string::npos);
    Transform* root = c->transform()->parent();
    for (std::size_t i = 0; i < c->bodyParts.size(); ++i) {
      ASSERT_TRUE(c->bodyParts[i]);
      EXPECT_EQ(c->bodyParts[i]->transform()->parent(), root) << i;
      EXPECT_TRUE(c->bodyParts[i]->activeInHierarchy()) << i;
      if (i + 1 < c->bodyParts.size()) {
        EXPECT_NE(c->bodyParts[i]->name().find("_body"), std::string::npos) << i;
      }
    }
  }

  int countActiveFeed17() {
    int n = 0;
    for (const auto& g : e.objects())
      if (g->name() == "Feed1.7(Clone)" && g->activeInHierarchy()) ++n;
    return n;
  }
};

// ---- building ----

TEST_F(SnakeBodyTest, InitialBuildFollowsTheLevel) {
  struct Case {
    float level;
    std::size_t elements;  // snakeLength + 1 segments and the tail
  };
  for (Case c : {Case{1.0f, 4u}, Case{4.9f, 4u}, Case{5.0f, 5u}, Case{37.8f, 11u}}) {
    SnakeController* s = snake("Snake2_head", "Enemy", c.level);
    EXPECT_EQ(s->bodyParts.size(), c.elements) << c.level;
    EXPECT_TRUE(s->IsInited);
    expectWellFormed(s);
    EXPECT_EQ(s->bodyPartTemplate, "Snake2_body");
    EXPECT_EQ(s->tailPartTemplate, "Snake2_tail");
  }
}

TEST_F(SnakeBodyTest, BuiltBodyTrailsOneSpacingApartBehindTheHead) {
  SnakeController* s = snake("Snake1_head", "Enemy", 1.0f, Vec3(3.0f, 0.0f, 4.0f));
  // The head faces +z, so every element sits 0.6 further down -z.
  for (std::size_t i = 0; i < s->bodyParts.size(); ++i) {
    const Vec3 p = pos(s->bodyParts[i]);
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);
    EXPECT_NEAR(p.z, 4.0f - 0.6f * static_cast<float>(i + 1), 1e-4f) << i;
  }
}

// ---- movement ----

TEST_F(SnakeBodyTest, NothingMovesBeforeTheStartOrWhileAnOfferIsOpen) {
  SnakeController* s = snake();
  s->moveDirection = Vec3(1.0f, 0.0f, 0.0f);
  const Vec3 before = s->transform()->position();
  frames(10);
  EXPECT_EQ(s->transform()->position(), before);

  startMatch();
  flags()->isOpenedPanel = true;
  frames(10);
  EXPECT_EQ(s->transform()->position(), before);

  flags()->isOpenedPanel = false;
  Time::setTimeScale(0.0f);
  frames(10);
  EXPECT_EQ(s->transform()->position(), before);
  Time::setTimeScale(1.0f);
  frames(1);
  EXPECT_GT(s->transform()->position().x, before.x);
}

TEST_F(SnakeBodyTest, EachStepMovesSpeedTimesTheFixedStepAlongTheHeading) {
  SnakeController* s = snake();
  startMatch();
  s->moveDirection = Vec3(0.5f, 0.0f, 0.0f);  // half length: half speed
  const Vec3 before = s->transform()->position();
  frames(1);
  const Vec3 after = s->transform()->position();
  EXPECT_NEAR(after.x - before.x, 0.5f * 8.5f * 0.02f, 1e-5f);
  EXPECT_NEAR(after.z, before.z, 1e-6f);
  EXPECT_NEAR(MathUtil::angle(s->transform()->forward(), Vec3(1, 0, 0)), 0.0f, 0.1f);

  // The step uses the fixed step, not the frame's length: a slow frame moves just as far.
  frames(1, 1.0f / 20.0f);
  EXPECT_NEAR(s->transform()->position().x - after.x, 0.5f * 8.5f * 0.02f, 1e-5f);

  // Game over: the head turns but stays.
  flags()->isGameOver = true;
  s->moveDirection = Vec3(0.0f, -1.0f, 0.0f);
  const Vec3 stopped = s->transform()->position();
  frames(2);
  EXPECT_EQ(s->transform()->position(), stopped);
  EXPECT_NEAR(MathUtil::angle(s->transform()->forward(), Vec3(0, 0, -1)), 0.0f, 0.1f);
}

TEST_F(SnakeBodyTest, ZeroHeadingKeepsTheHeadWhileTheBodyClosesIn) {
  SnakeController* s = snake("Snake1_head", "Enemy", 10.0f);
  startMatch();
  s->moveDirection = Vec3(1.0f, 0.0f, 0.0f);
  frames(20);
  s->moveDirection = Vec3(0.0f);
  const Vec3 head = s->transform()->position();
  const float before = MathUtil::distance(pos(s->bodyParts[0]), head);
  frames(5);
  EXPECT_EQ(s->transform()->position(), head);
  EXPECT_NEAR(MathUtil::angle(s->transform()->rotation(), Quat(1, 0, 0, 0)), 0.0f, 1e-3f);
  EXPECT_LT(MathUtil::distance(pos(s->bodyParts[0]), head), before);
}

// The snake's root is read afresh whenever it moved or turned: the next step starts from where the
// root carried the head and the body, and heads along the world heading.
TEST_F(SnakeBodyTest, AMovedOrTurnedRootCarriesTheBodyAlong) {
  SnakeController* s = snake("Snake1_head", "Enemy", 10.0f);
  startMatch();
  s->moveDirection = Vec3(1.0f, 0.0f, 0.0f);
  frames(10);
  Transform* root = s->transform()->parent();
  const float step = state(s)->currentmoveSpeed * 0.02f;
  for (const Quat& turn : {Quat(1, 0, 0, 0), MathUtil::euler(0.0f, 90.0f, 0.0f)}) {
    root->setPosition(root->position() + Vec3(3.0f, 0.0f, -2.0f));
    root->setRotation(turn);
    const Vec3 head = s->transform()->position();
    const Vec3 first = pos(s->bodyParts[0]);
    frames(1);
    EXPECT_LT(MathUtil::distance(s->transform()->position(), head + Vec3(step, 0.0f, 0.0f)), 1e-4f);
    EXPECT_LE(MathUtil::distance(pos(s->bodyParts[0]), first), step + 1e-4f);
    EXPECT_LT(MathUtil::distance(s->targetPositions[0], s->transform()->position()), 1e-4f);
  }
}

TEST_F(SnakeBodyTest, TheBodySettlesOneSpacingApartOnAStraightRun) {
  SnakeController* s = snake("Snake1_head", "Enemy", 20.0f);
  frames(10);
  startMatch();
  s->moveDirection = Vec3(0.0f, 1.0f, 0.0f);
  frames(240);
  const Vec3 head = s->transform()->position();
  // The first segment chases the head's own point at the head's speed: it keeps its gap.
  EXPECT_NEAR(MathUtil::distance(pos(s->bodyParts[0]), head), 0.6f, 0.02f);
  // On the run the others trail their targets by up to a step (targets come from the positions
  // before the step); once the head stops they settle one spacing apart.
  for (std::size_t i = 1; i < s->bodyParts.size(); ++i) {
    const float gap = MathUtil::distance(pos(s->bodyParts[i]), pos(s->bodyParts[i - 1]));
    EXPECT_GE(gap, 0.6f) << i;
    EXPECT_LT(gap, 0.6f + 2.0f * 8.5f * 0.02f) << i;
    EXPECT_NEAR(pos(s->bodyParts[i]).x, head.x, 1e-3f) << i;
  }
  s->moveDirection = Vec3(0.0f);
  frames(120);
  for (std::size_t i = 1; i < s->bodyParts.size(); ++i)
    EXPECT_NEAR(MathUtil::distance(pos(s->bodyParts[i]), pos(s->bodyParts[i - 1])), 0.6f, 1e-3f) << i;
  // Targets are taken from the positions before each step's moves.
  s->UpdateTargetPositions();
  EXPECT_EQ(s->targetPositions[0], head);
  const Transform* first = s->bodyParts[0]->transform();
  const Vec3 expected = first->position() - first->forward() * state(s)->bodyPartDistance;
  EXPECT_NEAR(MathUtil::distance(s->targetPositions[1], expected), 0.0f, 1e-5f);
}

TEST_F(SnakeBodyTest, ThePlayersSnakeSteersByTheStick) {
  GameObject* panel = GameObject::create("Steering");
  auto* stick = panel->addComponent<arena::SnakeMoveController>();
  SnakeController* s = snake(arena::kPlayerHead, "Player");
  startMatch();
  stick->inputDirection = Vec2(-0.6f, 0.0f);
  const Vec3 before = s->transform()->position();
  frames(1);
  EXPECT_TRUE(s->joystick == stick);
  EXPECT_EQ(s->moveDirection, Vec3(-0.6f, 0.0f, 0.0f));
  EXPECT_NEAR(s->transform()->position().x - before.x, -0.6f * 9.1f * 0.02f, 1e-5f);  // speed level 1
}

TEST_F(SnakeBodyTest, ADeactivatedSnakeStandsAndMovesAgainWhenReactivated) {
  SnakeController* s = snake();
  frames(10);
  startMatch();
  s->moveDirection = Vec3(1.0f, 0.0f, 0.0f);
  GameObject* root = s->transform()->parent()->gameObject();
  s->IncreaseLength();  // cut off by the deactivation: it must not resume
  root->setActive(false);
  EXPECT_FALSE(s->snakeRoutine.isRunning());
  const Vec3 before = s->transform()->position();
  frames(5);
  EXPECT_EQ(s->transform()->position(), before);
  root->setActive(true);  // the restarted routine takes its first step at once
  frames(5);
  EXPECT_NEAR(s->transform()->position().x - before.x, 6.0f * 8.5f * 0.02f, 1e-4f);
  EXPECT_FLOAT_EQ(state(s)->currentmoveSpeed, 8.5f);  // the growth's speed step never ran
  EXPECT_EQ(s->bodyParts.size(), 5u);
}

// ---- growth ----

TEST_F(SnakeBodyTest, GrowthAddsOneSegmentAtOnceAndSpeedsUpOnlyDuringTheMatch) {
  SnakeController* s = snake();
  frames(10);  // the initial build's routines finish
  SnakeStateManager* st = state(s);
  const Vec3 oldTail = pos(s->bodyParts.back());
  const Vec3 scale = s->transform()->localScale();

  s->IncreaseLength();
  EXPECT_EQ(s->bodyParts.size(), 5u);
  expectWellFormed(s);
  // The old tail's place is taken by a segment one spacing behind the last one.
  EXPECT_NEAR(MathUtil::distance(pos(s->bodyParts[3]), oldTail), 0.0f, 1e-4f);
  frames(5);
  EXPECT_NEAR(s->transform()->localScale().x, scale.x + 0.01f, 1e-6f);
  EXPECT_FLOAT_EQ(st->currentmoveSpeed, 8.5f);  // before the start: no speed, no spacing
  EXPECT_FLOAT_EQ(st->bodyPartDistance, 0.6f);

  startMatch();
  s->IncreaseLength();
  frames(5);
  EXPECT_FLOAT_EQ(st->currentmoveSpeed, 8.52f);
  EXPECT_FLOAT_EQ(st->currentnodeMoveSpeed, 8.52f);
  EXPECT_FLOAT_EQ(st->bodyPartDistance, 0.605f);
  EXPECT_EQ(s->bodyParts.size(), 6u);
  EXPECT_FALSE(s->increaseLengthRoutine.isRunning());
}

TEST_F(SnakeBodyTest, OverlappingGrowthsAreCutShortByTheFirstToFinish) {
  SnakeController* s = snake();
  frames(10);  // the initial build ends before the start: it adds no speed
  startMatch();
  s->IncreaseLength();
  frames(1);
  s->IncreaseLength();  // one frame behind: the first one's last step cancels it before its speed step
  frames(6);
  EXPECT_EQ(s->bodyParts.size(), 6u);
  EXPECT_FLOAT_EQ(state(s)->currentmoveSpeed, 8.52f);
}

TEST_F(SnakeBodyTest, SegmentsPulsePastTheHeadsScaleAndSettleOnIt) {
  SnakeController* s = snake();
  frames(30);
  GameObject* first = s->bodyParts[0].get();
  s->IncreaseLength();
  float peak = 0.0f;
  for (int i = 0; i < 40; ++i) {
    frames(1);
    peak = std::max(peak, first->transform()->localScale().x);
  }
  const float target = s->transform()->localScale().x;
  EXPECT_NEAR(peak, 1.25f * target, 0.02f);
  EXPECT_NEAR(first->transform()->localScale().x, target, 1e-5f);
  EXPECT_NEAR(s->bodyParts.back()->transform()->localScale().x, target, 1e-5f);
}

TEST_F(SnakeBodyTest, GrowingAnEmptyBodyStartsOneSpacingBehindTheHead) {
  SnakeController* s = snake();
  for (auto& part : s->bodyParts) arena::PoolMgr::Instance().Push(part.get());
  s->bodyParts.clear();
  s->targetPositions.clear();
  s->IncreaseLength();
  ASSERT_EQ(s->bodyParts.size(), 2u);
  const Vec3 head = s->transform()->position();
  EXPECT_NEAR(MathUtil::distance(pos(s->bodyParts[0]), head - Vec3(0, 0, 0.6f)), 0.0f, 1e-4f);
  EXPECT_NEAR(MathUtil::distance(pos(s->bodyParts[1]), head - Vec3(0, 0, 1.2f)), 0.0f, 1e-4f);
  expectWellFormed(s);
}

// ---- shrink ----

TEST_F(SnakeBodyTest, ShrinkDropsOneBigFeedAndNeverGoesBelowOneSegment) {
  SnakeController* s = snake();  // 3 segments and the tail
  frames(10);
  const Vec3 oldTail = pos(s->bodyParts.back());

  s->DecreaseLength();
  EXPECT_EQ(s->bodyParts.size(), 3u);
  expectWellFormed(s);
  // The fresh tail sits one spacing behind the segment now last.
  const Transform* last = s->bodyParts[1]->transform();
  EXPECT_NEAR(MathUtil::distance(pos(s->bodyParts[2]), last->position() - last->forward() * 0.6f), 0.0f,
              1e-4f);
  EXPECT_EQ(countActiveFeed17(), 1);
  GameObject* feed = nullptr;
  for (const auto& g : e.objects())
    if (g->name() == "Feed1.7(Clone)" && g->activeInHierarchy()) feed = g.get();
  ASSERT_NE(feed, nullptr);
  EXPECT_NEAR(MathUtil::distance(feed->transform()->position(), oldTail), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(feed->transform()->localScale().x, 2.5f);
  EXPECT_TRUE(feed->compareTag("Feed1.7"));

  s->DecreaseLength();
  EXPECT_EQ(s->bodyParts.size(), 2u);
  EXPECT_EQ(countActiveFeed17(), 2);
  s->DecreaseLength();  // one segment and the tail: ignored
  EXPECT_EQ(s->bodyParts.size(), 2u);
  EXPECT_EQ(countActiveFeed17(), 2);
  expectWellFormed(s);
}

TEST_F(SnakeBodyTest, SegmentsReturnToThePoolAndAreReused) {
  SnakeController* s = snake("Snake3_head", "Enemy", 10.0f);
  frames(10);
  GameObject* gone = s->bodyParts[s->bodyParts.size() - 2].get();
  s->DecreaseLength();
  EXPECT_FALSE(gone->activeSelf());
  s->IncreaseLength();
  bool reused = false;
  for (const auto& p : s->bodyParts) reused = reused || p.get() == gone;
  EXPECT_TRUE(reused);
}

// ---- contacts ----

// Counts the contacts a head's trigger starts, by the tag of what it touched.
class ContactProbe : public Component {
 public:
  std::vector<std::string> tags;
  void onTriggerEnter(Collider& other) override { tags.push_back(other.gameObject()->tag()); }
};

TEST_F(SnakeBodyTest, HeadsMeetSegmentsAndOtherHeadsButSegmentsNeverMeetEachOther) {
  SnakeController* a = snake("Snake1_head", "Enemy", 1.0f, Vec3(0.0f));
  auto* probeHead = a->gameObject()->addComponent<ContactProbe>();
  GameObject* seg = a->bodyParts[1].get();
  auto* probeSeg = seg->addComponent<ContactProbe>();
  SnakeController* b = snake("Snake2_head", "Enemy", 1.0f, Vec3(0.6f, 0.0f, 0.0f));
  frames(2);
  int heads = 0, bodies = 0;
  for (const auto& t : probeHead->tags) {
    heads += t == "SnakeHead";
    bodies += t == "SnakeBody";
  }
  EXPECT_EQ(heads, 1);
  EXPECT_GE(bodies, 1);  // b's first segment
  // b's second segment overlaps a's, yet segments never hear each other.
  ASSERT_LT(MathUtil::distance(pos(b->bodyParts[1]), seg->transform()->position()),
            2.0f * arena::kSegmentRadius);
  EXPECT_TRUE(probeSeg->tags.empty());
}

}  // namespace
