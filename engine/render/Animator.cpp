/*
 * Runs a shared, read-only controller on one object, keeping the parameter values, the current
 * state and its time here. A step moves the state time on, lets one transition at most change the
 * state, then writes the pose to the transform. Relative tracks ride on the object's own values,
 * so the share they added is remembered and taken off before the next pose, on disabling and on a
 * change of controller. Parameter values sit in the same order as the controller's parameter list,
 * and the transitions' resolved indices point into both.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/render/AnimatorSystem.h"

namespace engine {
namespace {

// Tolerance in normalized time for the exit time test, so rounding in the summed frame times does
// not delay a transition by a frame.
constexpr float kTimeSlack = 1e-5f;

const char* typeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// A factor of exactly zero could not be taken off again.
float safeFactor(float f) {
  if (std::abs(f) >= 1e-6f) return f;
  // Keeps the sign, so a curve passing through zero still flips the object on the proper side.
  return f < 0.0f ? -1e-6f : 1e-6f;
}

}  // namespace

Animator::Animator() {
  // Without an engine the animator stays unregistered: system_ remains null, the destructor skips
  // removal, and a step happens only if advance is called directly.
  if (Engine::exists()) {
    system_ = &Engine::current().system<AnimatorSystem>();
    system_->add(this);
  }
}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : Animator() {
  controller_ = std::move(controller);
}

Animator::~Animator() {
  if (system_) system_->remove(this);
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  // The old share has to come off here: restart does not touch the transform, and with a null
  // controller applyPose returns early and would leave it on the object.
  if (gameObject()) removeContribution();
  controller_ = std::move(controller);
  restart();
}

void Animator::restart() {
  // Rebuilds one value per parameter, in the controller's order, since indices from parameterIndex
  // are used directly on values_. A null controller leaves no values and no current state.
  values_.clear();
  current_ = -1;
  stateTime_ = 0.0f;
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->parameters()) {
    Value v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    // A trigger starts unset even if its defaultBool is true.
    v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    values_.push_back(v);
  }
  // Only state and time are set here; the pose is first written by the next advance or play.
  if (controller_->defaultState() >= 0) enterState(controller_->defaultState(), 0.0f);
}

void Animator::onEnable() {
  restart();
}

void Animator::onDisable() {
  removeContribution();
}

// Common lookup behind the setters and getters. It writes *index only when it returns non-null, so
// callers must test the result before they use their uninitialized index.
const AnimatorParameter* Animator::param(const std::string& name, AnimatorParameterType type, const char* op,
                                         std::size_t* index) const {
  if (!controller_) {
    Log::warning(std::string("Animator on \"") + (gameObject() ? this->name() : "?") + "\": " + op + "(\"" +
                 name + "\") without a controller");
    return nullptr;
  }
  int i = controller_->parameterIndex(name);
  // values_ is filled at restart, so a parameter added to the shared controller after that has an
  // index but no value yet, and is reported as absent until the next restart.
  if (i < 0 || static_cast<std::size_t>(i) >= values_.size()) {
    Log::warning("Animator: controller \"" + controller_->name() + "\" has no parameter \"" + name + "\"");
    return nullptr;
  }
  const AnimatorParameter& p = controller_->parameters()[static_cast<std::size_t>(i)];
  bool numeric = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
  bool pNumeric = p.type == AnimatorParameterType::Float || p.type == AnimatorParameterType::Int;
  // Floats and ints read each other (as the threshold comparisons do); other kinds must match.
  if (p.type != type && !(numeric && pNumeric)) {
    Log::warning("Animator: parameter \"" + name + "\" of \"" + controller_->name() + "\" is a " +
                 typeName(p.type) + ", not a " + typeName(type) + " (" + op + ")");
    return nullptr;
  }
  *index = static_cast<std::size_t>(i);
  return &p;
}

void Animator::setTrigger(const std::string& name) {
  std::size_t i;
  if (param(name, AnimatorParameterType::Trigger, "setTrigger", &i)) values_[i].b = true;
}
void Animator::resetTrigger(const std::string& name) {
  std::size_t i;
  if (param(name, AnimatorParameterType::Trigger, "resetTrigger", &i)) values_[i].b = false;
}
bool Animator::getTrigger(const std::string& name) const {
  std::size_t i;
  return param(name, AnimatorParameterType::Trigger, "getTrigger", &i) && values_[i].b;
}
void Animator::setBool(const std::string& name, bool value) {
  std::size_t i;
  if (param(name, AnimatorParameterType::Bool, "setBool", &i)) values_[i].b = value;
}
bool Animator::getBool(const std::string& name) const {
  std::size_t i;
  return param(name, AnimatorParameterType::Bool, "getBool", &i) && values_[i].b;
}
void Animator::setFloat(const std::string& name, float value) {
  std::size_t i;
  if (const AnimatorParameter* p = param(name, AnimatorParameterType::Float, "setFloat", &i)) {
    values_[i].f = value;
    // The declared type decides which field is read later, so an int parameter needs its i updated
    // too. setFloat with 2.7 stores 2 there, and getFloat then returns 2.
    if (p->type == AnimatorParameterType::Int) values_[i].i = static_cast<int>(value);
  }
}
float Animator::getFloat(const std::string& name) const {
  std::size_t i;
  const AnimatorParameter* p = param(name, AnimatorParameterType::Float, "getFloat", &i);
  if (!p) return 0.0f;
  return p->type == AnimatorParameterType::Int ? static_cast<float>(values_[i].i) : values_[i].f;
}
void Animator::setInteger(const std::string& name, int value) {
  std::size_t i;
  if (const AnimatorParameter* p = param(name, AnimatorParameterType::Int, "setInteger", &i)) {
    values_[i].i = value;
    if (p->type == AnimatorParameterType::Float) values_[i].f = static_cast<float>(value);
  }
}
int Animator::getInteger(const std::string& name) const {
  std::size_t i;
  const AnimatorParameter* p = param(name, AnimatorParameterType::Int, "getInteger", &i);
  if (!p) return 0;
  // The cast drops the fraction toward zero: 2.7 reads as 2 and -1.5 as -1.
  return p->type == AnimatorParameterType::Float ? static_cast<int>(values_[i].f) : values_[i].i;
}

void Animator::play(const std::string& state, float normalizedTime) {
  if (!controller_) {
    Log::warning("Animator: play(\"" + state + "\") without a controller");
    return;
  }
  int i = controller_->stateIndex(state);
  if (i < 0) {
    Log::warning("Animator: controller \"" + controller_->name() + "\" has no state \"" + state + "\"");
    return;
  }
  const AnimatorState& s = controller_->states()[static_cast<std::size_t>(i)];
  // Turns the normalized time into seconds: 0.5 in a state of length 2 starts at 1 s. Negative
  // input starts at 0, while values above 1 are kept, and a looping state wraps them in applyPose.
  enterState(i, std::max(0.0f, normalizedTime) * s.length);
  // Shows the new state without waiting for the next step, and so runs its onUpdate as well. On an
  // inactive animator only the state is recorded, and the restart in onEnable discards it.
  if (isActiveAndEnabled()) applyPose();
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  if (!controller_ || current_ < 0) return none;
  return controller_->states()[static_cast<std::size_t>(current_)].name;
}

float Animator::normalizedTime() const {
  if (!controller_ || current_ < 0) return 0.0f;
  return stateTime_ / controller_->states()[static_cast<std::size_t>(current_)].length;
}

void Animator::enterState(int index, float timeSeconds) {
  current_ = index;
  stateTime_ = timeSeconds;
}

bool Animator::holds(const AnimatorCondition& c, int parameter) const {
  // A parameter without a value fails the condition whatever the mode, IfNot included.
  if (parameter < 0 || static_cast<std::size_t>(parameter) >= values_.size()) return false;
  const AnimatorParameter& p = controller_->parameters()[static_cast<std::size_t>(parameter)];
  const Value& v = values_[static_cast<std::size_t>(parameter)];
  // An int is compared as a float, because the threshold is one. Equals and NotEqual compare
  // exactly, with no tolerance.
  float number = p.type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
  switch (c.mode) {
    case AnimatorConditionMode::If:
      return v.b;
    case AnimatorConditionMode::IfNot:
      return !v.b;
    case AnimatorConditionMode::Greater:
      return number > c.threshold;
    case AnimatorConditionMode::Less:
      return number < c.threshold;
    case AnimatorConditionMode::Equals:
      return number == c.threshold;
    case AnimatorConditionMode::NotEqual:
      return number != c.threshold;
  }
  return false;
}

std::size_t Animator::pickTransition() const {
  const std::vector<AnimatorTransition>& all = controller_->transitions();
  const std::vector<AnimatorController::ResolvedTransition>& resolved = controller_->resolvedTransitions();
  auto applies = [&](std::size_t i) {
    const AnimatorTransition& t = all[i];
    // The time is not wrapped, so on a looping state an exit time of 2 means after two passes, and
    // once reached it stays reached. With exit time 1, a normalized time of 0.999995 already
    // counts, as the slack lifts it to 1.000005.
    if (t.hasExitTime && normalizedTime() + kTimeSlack < t.exitTime) return false;
    for (std::size_t k = 0; k < t.conditions.size(); ++k)
      if (!holds(t.conditions[k], resolved[i].conditionParameters[k])) return false;
    return true;
  };
  // State names are unique, so comparing indices is comparing names.
  for (std::size_t i = 0; i < all.size(); ++i)
    if (resolved[i].from < 0 && (resolved[i].to != current_ || all[i].canTransitionToSelf) && applies(i))
      return i;
  // Reached only when no any-state transition applies. A transition that names the current state
  // as both source and target restarts it here without needing canTransitionToSelf.
  for (std::size_t i = 0; i < all.size(); ++i)
    if (resolved[i].from >= 0 && resolved[i].from == current_ && applies(i)) return i;
  return kNoTransition;
}

void Animator::advance(float dt) {
  if (!controller_ || current_ < 0) return;
  const AnimatorState& s = controller_->states()[static_cast<std::size_t>(current_)];
  // All three factors multiply: dt 0.02 at animator speed 2 and state speed 0.5 adds 0.02 s.
  stateTime_ += dt * speed_ * s.speed;
  if (const std::size_t i = pickTransition(); i != kNoTransition) {
    const AnimatorTransition& t = controller_->transitions()[i];
    const AnimatorController::ResolvedTransition& r = controller_->resolvedTransitions()[i];
    // Clears each trigger the fired transition mentions, whatever the condition's mode; triggers
    // of transitions that did not fire stay set. This comes before applyPose, so a trigger set by
    // the state's callback survives to the next step.
    for (int p : r.conditionParameters)
      if (static_cast<std::size_t>(p) < values_.size() &&
          controller_->parameters()[static_cast<std::size_t>(p)].type == AnimatorParameterType::Trigger)
        values_[static_cast<std::size_t>(p)].b = false;
    // Time past the exit point carries into the next state, so a chain of states keeps its rhythm.
    float carry = t.hasExitTime ? std::max(0.0f, stateTime_ - t.exitTime * s.length) : 0.0f;
    // With exit time 1 and length 0.5, a state time of 0.53 starts the next state at 0.03 s. The
    // clamp to 0 covers an exit let through slightly early by the slack. Without an exit time the
    // new state starts at 0.
    enterState(r.to, carry);
  }
  // After a transition this poses the new state, so the old one gets no last pose or callback for
  // this step.
  applyPose();
}

void Animator::removeContribution() {
  // With a neutral share the transform is neither fetched nor written.
  if (appliedScale_ == Vec3(1.0f) && appliedOffset_ == Vec3(0.0f) && appliedRotation_ == Quat(1, 0, 0, 0))
    return;
  Transform* t = transform();
  // Each line undoes what applyPose did: divide out the factor, subtract the offset, and multiply
  // by the inverse turn on the right, the side it was applied on. Changes that game code made on
  // top of the animated values remain.
  t->setLocalScale(t->localScale() / appliedScale_);
  t->setLocalPosition(t->localPosition() - appliedOffset_);
  t->setLocalRotation(t->localRotation() * glm::inverse(appliedRotation_));
  appliedScale_ = Vec3(1.0f);
  appliedOffset_ = Vec3(0.0f);
  appliedRotation_ = Quat(1, 0, 0, 0);
}

void Animator::applyPose() {
  if (!controller_ || current_ < 0) return;
  const AnimatorState& s = controller_->states()[static_cast<std::size_t>(current_)];
  // A state without tracks still enters this block when the previous state left a share on the
  // object; that pass removes it, as the new share has no relative tracks.
  if (!s.tracks.empty() || !(appliedScale_ == Vec3(1.0f) && appliedOffset_ == Vec3(0.0f) &&
                             appliedRotation_ == Quat(1, 0, 0, 0))) {
    // A looping state wraps, so 2.3 s at length 1 samples 0.3 s and an exact multiple samples the
    // start. Others hold their end.
    float t = s.loop ? std::fmod(stateTime_, s.length) : std::min(stateTime_, s.length);
    Transform* tr = transform();
    // The share applied last time comes off first, worked out as removeContribution would store it,
    // so that the object is written once rather than twice.
    Vec3 scale = tr->localScale(), pos = tr->localPosition();
    Quat base = tr->localRotation();
    if (!(appliedScale_ == Vec3(1.0f) && appliedOffset_ == Vec3(0.0f) &&
          appliedRotation_ == Quat(1, 0, 0, 0))) {
      // Recovers the object's own value: with own scale 2 and last factor 1.5 the transform holds
      // 3, and 3 / 1.5 gives 2 again. A new factor of 1.2 then writes 2.4 rather than 3.6.
      scale = scale / appliedScale_;
      pos = pos - appliedOffset_;
      // Base and inverse are multiplied anew each step, so normalizing keeps rounding errors from
      // building up in the length of the quaternion.
      base = glm::normalize(base * glm::inverse(appliedRotation_));
    }
    // The Euler angles are worked out only for a state that sets the rotation itself.
    Vec3 euler(0.0f);
    bool rotationSet = false, turned = false;
    // The >= test relies on the rotations being the last entries of AnimatedProperty.
    for (const AnimationTrack& k : s.tracks)
      if (k.blend == TrackBlend::Absolute && k.property >= AnimatedProperty::RotationX) {
        euler = MathUtil::eulerAngles(base);
        break;
      }
    // Relative tracks gather here apart from the base values, so track order does not matter
    // between the two kinds: absolute scale 2 with relative 1.5 gives 3. Relative tracks on one
    // property combine; of several absolute ones the last wins.
    Vec3 factor(1.0f), offset(0.0f), turn(0.0f);
    for (const AnimationTrack& k : s.tracks) {
      float v = k.curve.evaluate(t);
      bool rel = k.blend == TrackBlend::Relative;
      switch (k.property) {
        case AnimatedProperty::Scale:
          if (rel)
            factor *= Vec3(safeFactor(v));
          else
            scale = Vec3(v);
          break;
        case AnimatedProperty::ScaleX:
        case AnimatedProperty::ScaleY:
        case AnimatedProperty::ScaleZ: {
          // The distance from the X entry is the vector index, so ScaleZ gives 2. X, Y and Z must
          // stay adjacent and in this order in the enum, for position and rotation too.
          int axis = static_cast<int>(k.property) - static_cast<int>(AnimatedProperty::ScaleX);
          if (rel)
            factor[axis] *= safeFactor(v);
          else
            scale[axis] = v;
          break;
        }
        case AnimatedProperty::PositionX:
        case AnimatedProperty::PositionY:
        case AnimatedProperty::PositionZ: {
          int axis = static_cast<int>(k.property) - static_cast<int>(AnimatedProperty::PositionX);
          if (rel)
            offset[axis] += v;
          else
            pos[axis] = v;
          break;
        }
        case AnimatedProperty::RotationX:
        case AnimatedProperty::RotationY:
        case AnimatedProperty::RotationZ: {
          int axis = static_cast<int>(k.property) - static_cast<int>(AnimatedProperty::RotationX);
          if (rel) {
            turn[axis] += v;
            turned = true;
          } else {
            // Only this axis is replaced; the other two keep the angles taken from the base
            // rotation.
            euler[axis] = v;
            rotationSet = true;
          }
          break;
        }
      }
    }
    // No relative turn: the rotation of (0, 0, 0), worked out once.
    static const Quat kNoTurn = MathUtil::euler(Vec3(0.0f));
    Quat delta = turned ? MathUtil::euler(turn) : kNoTurn;
    tr->setLocalScale(scale * factor);
    tr->setLocalPosition(pos + offset);
    // The relative turn stands on the right, so it acts in the object's own axes after the base
    // rotation.
    tr->setLocalRotation((rotationSet ? MathUtil::euler(euler) : base) * delta);
    // These must be exactly what was just written, or the next removal would leave a remainder.
    // Absolute values are not part of the share and so stay on the object.
    appliedScale_ = factor;
    appliedOffset_ = offset;
    appliedRotation_ = delta;
  }
  // Runs for states without tracks too, after the transform and share are up to date. The time
  // passed keeps counting past 1.
  if (s.onUpdate) s.onUpdate(*this, normalizedTime());
}

}  // namespace engine
