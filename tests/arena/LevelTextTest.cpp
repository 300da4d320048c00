#include "MatchFlowFixture.h"
#include "arena/LevelText.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/WorldLabel.h"

namespace matchflow {
namespace {

TEST(LevelTextFormat, LevelAndNameOnTwoLines) {
  EXPECT_EQ("LV 12\n玩家", arena::LevelText::Format(12.9f, "玩家"));
  EXPECT_EQ("LV 0\nMoon", arena::LevelText::Format(0.4f, "Moon"));
}

TEST_F(MatchFlowTest, LabelFollowsLevelAndNameAndStaysUpright) {
  build();
  gm->initialNumberOfEnemies = 0;
  boot();
  GameObject* head = playerBody->gameObject();
  // A label child of the head, as the head templates carry one.
  GameObject* holder = GameObject::create("Label", head->transform());
  auto* world = holder->addComponent<engine::ui::WorldLabel>();
  auto* label = holder->addComponent<arena::LevelText>();
  frames(1);
  EXPECT_EQ(playerState, label->snakeStateManager.get());
  EXPECT_EQ("LV 1\n玩家", world->text());
  const engine::Quat upright = holder->transform()->rotation();

  playerState->currentSnakeLevel = 37.8f;
  head->transform()->setRotation(engine::MathUtil::euler(engine::Vec3(0.0f, 90.0f, 0.0f)));
  frames(1);
  EXPECT_EQ("LV 37\n玩家", world->text());
  const engine::Quat now = holder->transform()->rotation();
  EXPECT_NEAR(1.0f, std::abs(glm::dot(upright, now)), 1e-5f);
}

}  // namespace
}  // namespace matchflow
