#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/AnimationCurve.h"

namespace engine {

class Animator;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

// If: a bool is true or a trigger is set. IfNot: a bool is false. Greater, Less: a float or int
// against the threshold. Equals, NotEqual: an int against the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

// What a state's track moves on the animator's object (local values). Rotations are Euler degrees.
enum class AnimatedProperty {
  Scale,
  ScaleX,
  ScaleY,
  ScaleZ,
  PositionX,
  PositionY,
  PositionZ,
  RotationX,
  RotationY,
  RotationZ
};

// Relative: scale curves multiply the object's own scale, position and rotation curves add to its own
// values, so the animation rides on top of whatever game code sets (a pulse on a snake head that also
// grows). Absolute: the curve value is the local value itself.
enum class TrackBlend { Relative, Absolute };

struct AnimationTrack {
  AnimatedProperty property = AnimatedProperty::Scale;
  AnimationCurve curve;  // over the state's time in seconds
  TrackBlend blend = TrackBlend::Relative;
};

struct AnimatorState {
  std::string name;
  float length = 1.0f;  // seconds of one pass at speed 1
  bool loop = false;
  float speed = 1.0f;
  std::vector<AnimationTrack> tracks;
  // Called after the tracks each time the state is evaluated, with its normalized time, for effects a
  // curve cannot express.
  std::function<void(Animator&, float normalizedTime)> onUpdate;
};

// A change of state: from a state (empty: from any state) to another, when every condition holds and,
// with an exit time, once the state's normalized time has reached it. Triggers used by the conditions
// are consumed when the transition fires.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  bool canTransitionToSelf = false;  // for transitions from any state
};

// A named animation controller: parameters, states with their tracks, and transitions. Built in code
// by the content layer, shared (read-only) by any number of Animators, and found by name through
// AnimatorControllerLibrary. The first state added is the default state unless another is set.
class AnimatorController {
 public:
  explicit AnimatorController(std::string name);

  const std::string& name() const { return name_; }

  // A duplicate name is refused with a log line.
  bool addParameter(const AnimatorParameter& p);
  bool addTrigger(const std::string& name);
  bool addBool(const std::string& name, bool initial = false);
  bool addFloat(const std::string& name, float initial = 0.0f);
  bool addInt(const std::string& name, int initial = 0);

  // A duplicate name is logged and the existing state returned. The reference stays valid.
  AnimatorState& addState(const std::string& name, float lengthSeconds, bool loop);
  // Refused with a log line when a state or parameter is unknown, or when the transition has neither a
  // condition nor an exit time (it would fire every frame).
  bool addTransition(const AnimatorTransition& t);
  bool setDefaultState(const std::string& name);

  const std::deque<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  // A transition's states and condition parameters as indices, resolved when it was added (names
  // never move: nothing is ever removed), so a step compares numbers, not strings.
  struct ResolvedTransition {
    int from = -1;  // -1: from any state
    int to = -1;
    std::vector<int> conditionParameters;
  };
  const std::vector<ResolvedTransition>& resolvedTransitions() const { return resolved_; }
  // -1 when absent.
  int stateIndex(const std::string& name) const;
  int parameterIndex(const std::string& name) const;
  int defaultState() const { return defaultState_; }

 private:
  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::deque<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<ResolvedTransition> resolved_;  // one per transition, in the same order
  int defaultState_ = -1;
};

}  // namespace engine
