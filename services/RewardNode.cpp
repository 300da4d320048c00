/*
 * Relays the host's report of a watched video to whichever bridge is live at that moment, while
 * start() and onDestroy() keep survivor_ pointing at the one persistent copy.
 */
#include "services/RewardNode.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "services/Constant.h"

namespace services {

using engine::Log;

RewardNode* RewardNode::survivor_ = nullptr;

void RewardNode::awake() {
  registerMethod("RewardSuccess", [this] { RewardSuccess(); });
}

void RewardNode::start() {
  // The first copy to start wins; later ones return before they are marked persistent.
  if (survivor_ && survivor_ != this) {
    Log::info("RewardNode: one already survives scene loads; this copy removes itself");
    engine::Engine::current().destroy(gameObject());
    return;
  }
  survivor_ = this;
  engine::Engine::current().dontDestroyOnLoad(gameObject());
}

void RewardNode::onDestroy() {
  // A removed duplicate must leave the survivor's pointer alone.
  if (survivor_ == this) survivor_ = nullptr;
}

void RewardNode::RewardSuccess() {
  Log::info("RewardSuccess");
  if (!Constant::instance) {
    Log::warning("RewardSuccess: no host bridge (Constant) is live, so no reward action runs");
    return;
  }
  Constant::instance->runReward();
}

}  // namespace services
