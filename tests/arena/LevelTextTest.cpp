/*
 * Tests the level label over a snake's head: its text, its rotation, its size on screen and when
 * it hides. Formatting is checked as a plain function, the rest by changing the snake, the camera
 * or the panels and stepping one frame for the label to catch up. The list of panels to avoid is
 * static and so shared between labels and tests.
 */
#include "MatchFlowFixture.h"
#include "arena/LevelText.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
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
  // Taken after the first frame, once the label has set its own rotation.
  const engine::Quat upright = holder->transform()->rotation();

  playerState->currentSnakeLevel = 37.8f;
  // A child would normally turn along with the head, so this quarter turn shows whether the label
  // undoes it.
  head->transform()->setRotation(engine::MathUtil::euler(engine::Vec3(0.0f, 90.0f, 0.0f)));
  frames(1);
  EXPECT_EQ("LV 37\n玩家", world->text());
  const engine::Quat now = holder->transform()->rotation();
  // The absolute value is needed because a quaternion and its negative describe the same rotation.
  EXPECT_NEAR(1.0f, std::abs(glm::dot(upright, now)), 1e-5f);
}

// The label keeps its size on screen as the view widens (never below the size it was made with),
// and hides while it would sit on a listed panel; a hidden or far panel leaves it shown.
TEST_F(MatchFlowTest, LabelKeepsItsScreenSizeAndStaysOffThePanels) {
  using engine::ui::Placement;
  using engine::ui::UiFactory;
  GameObject* camObject = GameObject::create("Main Camera");
  camObject->setTag("MainCamera");
  camObject->transform()->setPosition({0.0f, 20.0f, -7.0f});
  camObject->transform()->setEulerAngles({70.0f, 0.0f, 0.0f});
  auto* cam = camObject->addComponent<engine::Camera>();
  cam->setOrthographic(true);
  cam->setOrthographicSize(20.0f);
  engine::ui::Canvas* canvas = UiFactory::canvas("LabelCanvas", 0);
  // Fills the canvas, so it covers the label wherever that lands; the other panel is only 40 by 40
  // at a corner.
  GameObject* near = UiFactory::panel(canvas->transform(), "Near", Placement::fill(), engine::Color::clear);
  GameObject* far = UiFactory::panel(canvas->transform(), "Far",
                                     Placement::at({0.0f, 0.0f}, {40, 40}, {0, 0}), engine::Color::clear);
  build();
  gm->initialNumberOfEnemies = 0;
  boot();
  // This label comes with the head's template, unlike the hand-made one in the test above.
  auto* text = playerBody->gameObject()->getComponentInChildren<arena::LevelText>();
  ASSERT_NE(text, nullptr);
  engine::ui::WorldLabel* label = text->label.get();
  ASSERT_NE(label, nullptr);
  // Size and alpha as made are the baseline for the scaling and for the return after hiding.
  const float made = label->size();
  const float alpha = label->color().a;

  // The factor is view / 20 with a floor of 1: 35 gives 1.75 and 42 gives 2.1, while 10 gives 1
  // and not 0.5.
  const std::pair<float, float> sizes[] = {
      {20.0f, 1.0f}, {35.0f, 35.0f / 20.0f}, {42.0f, 42.0f / 20.0f}, {10.0f, 1.0f}};
  for (const auto& [view, times] : sizes) {
    cam->setOrthographicSize(view);
    frames(1);
    EXPECT_FLOAT_EQ(label->size(), made * times) << view;
  }

  arena::LevelText::panels = {engine::ui::RectTransform::of(far)};
  frames(1);
  EXPECT_FALSE(text->hiddenByPanel());
  EXPECT_EQ(label->color().a, alpha);
  arena::LevelText::panels.emplace_back(engine::ui::RectTransform::of(near));
  frames(1);
  EXPECT_TRUE(text->hiddenByPanel());
  EXPECT_EQ(label->color().a, 0.0f);
  // The panel stays in the list; being inactive is enough to bring the label back with its old
  // alpha.
  near->setActive(false);
  frames(1);
  EXPECT_FALSE(text->hiddenByPanel());
  EXPECT_EQ(label->color().a, alpha);
  // The static list outlives this test's canvas, so it must not keep entries for panels that are
  // about to go.
  arena::LevelText::panels.clear();
}

}  // namespace
}  // namespace matchflow
