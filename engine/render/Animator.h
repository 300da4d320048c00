#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/AnimatorController.h"

namespace engine {

class AnimatorSystem;

// Normal: advances on game time (stands still at time scale 0). UnscaledTime: on real time, for
// panels that animate while the game is paused.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays an AnimatorController on its object: one current state whose tracks move the object's local
// scale, position and rotation, parameters that game code sets, and transitions between states.
// Updated once per frame after routines and delayed calls, before the late updates (AnimatorSystem).
//
// One step: the state's time advances by the frame time x speed x the state's speed; then the first
// transition that applies fires (any-state transitions first, then the current state's own, each in
// the order they were added; at most one per step); then the current state's pose is applied.
// Becoming enabled (also on first activation) restarts the controller: parameters back to their
// defaults, the default state from time 0. Becoming disabled takes the relative tracks' share off the
// object; absolute tracks leave their last values.
class Animator : public Component {
 public:
  Animator();
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  ~Animator() override;

  // Replaces the controller and restarts it (defaults, default state). Null leaves the object alone.
  void setController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void setUpdateMode(AnimatorUpdateMode m) { updateMode_ = m; }
  float speed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }

  // Unknown names and type mismatches are logged and change nothing.
  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);
  bool getTrigger(const std::string& name) const;
  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;
  void setFloat(const std::string& name, float value);
  float getFloat(const std::string& name) const;
  void setInteger(const std::string& name, int value);
  int getInteger(const std::string& name) const;

  // Jumps to the state at the normalized time (0 = its start), at once. Unknown names are logged.
  void play(const std::string& state, float normalizedTime = 0.0f);

  // Empty without a controller.
  const std::string& currentStateName() const;
  bool isInState(const std::string& state) const { return currentStateName() == state; }
  // State time over state length; keeps counting past 1 (the integer part is the passes completed).
  float normalizedTime() const;
  float stateTime() const { return stateTime_; }

  // One step of dt seconds (AnimatorSystem calls it with the clock of the update mode).
  void advance(float dt);

  void onEnable() override;
  void onDisable() override;

 private:
  friend class AnimatorSystem;
  struct Value {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  const AnimatorParameter* param(const std::string& name, AnimatorParameterType type, const char* op,
                                 std::size_t* index) const;
  void restart();
  void enterState(int index, float timeSeconds);
  static constexpr std::size_t kNoTransition = ~std::size_t(0);
  // Index of the transition that fires now, or kNoTransition.
  std::size_t pickTransition() const;
  bool holds(const AnimatorCondition& c, int parameter) const;
  void applyPose();
  void removeContribution();

  AnimatorSystem* system_ = nullptr;
  std::size_t slot_ = 0;
  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  int current_ = -1;
  float stateTime_ = 0.0f;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  float speed_ = 1.0f;
  // Share of the relative tracks currently applied to the object.
  Vec3 appliedScale_{1.0f};
  Vec3 appliedOffset_{0.0f};
  Quat appliedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
