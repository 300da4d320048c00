/*
 * Drives a video reward from request to payout across scene loads. A bridge's openVideo asks the
 * host, and the answer returns through the frame loop as a message to the object named RewardNode,
 * so frames must be stepped before a result is checked. The receiver outlives its scene, while a
 * pending action is lost with the bridge that held it.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/services/ServicesFixture.h"

namespace servicestest {
namespace {

// Two scenes as the game has them: the first brings the receiver and a bridge, the second only a bridge.
class RewardNodeTest : public ServicesTest {
 protected:
  RewardNodeTest() {
    usePlatform(Mode::Android);
    e.scenes().addScene("first", [] {
      GameObject::create("Constant")->addComponent<Constant>()->isTest = false;
      makeReceiver();
    });
    e.scenes().addScene("second",
                        [] { GameObject::create("Constant")->addComponent<Constant>()->isTest = false; });
  }
  static int receivers() {
    return static_cast<int>(Engine::current().findObjectsOfType<services::RewardNode>().size());
  }
};

TEST_F(RewardNodeTest, SurvivesASceneLoadAndPaysTheNewScenesRequest) {
  e.scenes().loadNow("first");
  frames(1);
  // The Handle can be tested after the load to see whether the object still exists.
  Handle<GameObject> receiver(GameObject::find("RewardNode"));
  ASSERT_TRUE(receiver);
  EXPECT_TRUE(receiver->survivesSceneLoads());

  e.scenes().loadScene("second");
  frames(2);
  EXPECT_EQ(e.scenes().activeSceneName(), "second");
  EXPECT_TRUE(receiver) << "the receiver survives the load";
  EXPECT_EQ(GameObject::find("RewardNode"), receiver.get());

  ASSERT_NE(Constant::instance, nullptr);
  int paid = 0;
  Constant::instance->openVideo([&] { ++paid; });
  // 30 frames of 0.02 s give the host 0.6 s of engine time to answer.
  frames(30);
  EXPECT_EQ(paid, 1);
  EXPECT_TRUE(logged("RewardSuccess"));
}

TEST_F(RewardNodeTest, ASceneThatBringsItAgainKeepsTheOneSurvivor) {
  e.scenes().loadNow("first");
  frames(1);
  Handle<GameObject> original(GameObject::find("RewardNode"));
  e.scenes().loadScene("first");
  frames(3);
  EXPECT_TRUE(original);
  EXPECT_EQ(receivers(), 1);
  EXPECT_EQ(GameObject::find("RewardNode"), original.get());
}

TEST_F(RewardNodeTest, ARequestOfAnUnloadedSceneDoesNotRunInTheNextOne) {
  e.scenes().loadNow("first");
  frames(1);
  int paid = 0;
  Constant::instance->openVideo([&] { ++paid; });
  // No frame runs between the request and this call, so the answer arrives only once frames are
  // stepped below.
  e.scenes().loadScene("second");
  frames(30);
  EXPECT_TRUE(logged("RewardSuccess")) << "the host still answers";
  EXPECT_EQ(paid, 0) << "the bridge that held the action went with its scene";
}

TEST_F(RewardNodeTest, SuccessWithoutABridgeIsLogged) {
  // Only the receiver is created, so the message finds no Constant to pay.
  makeReceiver();
  frames(1);
  EXPECT_TRUE(e.sendMessage("RewardNode", "RewardSuccess"));
  EXPECT_TRUE(logged("RewardSuccess"));
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "no host bridge"));
}

}  // namespace
}  // namespace servicestest
