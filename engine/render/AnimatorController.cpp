/*
 * Collects the parameters, states and transitions that animators then play. Entries are only
 * appended, so an index found once stays valid, and addTransition uses that to turn names into
 * indices. States and parameters must therefore be added before the transitions that name them.
 */
#include "engine/render/AnimatorController.h"

#include "engine/core/Log.h"

namespace engine {

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

bool AnimatorController::addParameter(const AnimatorParameter& p) {
  if (p.name.empty() || parameterIndex(p.name) >= 0) {
    Log::warning("AnimatorController \"" + name_ + "\": parameter \"" + p.name +
                 "\" refused (empty or taken)");
    return false;
  }
  parameters_.push_back(p);
  return true;
}

bool AnimatorController::addTrigger(const std::string& name) {
  return addParameter({name, AnimatorParameterType::Trigger});
}
bool AnimatorController::addBool(const std::string& name, bool initial) {
  AnimatorParameter p{name, AnimatorParameterType::Bool};
  p.defaultBool = initial;
  return addParameter(p);
}
bool AnimatorController::addFloat(const std::string& name, float initial) {
  AnimatorParameter p{name, AnimatorParameterType::Float};
  p.defaultFloat = initial;
  return addParameter(p);
}
bool AnimatorController::addInt(const std::string& name, int initial) {
  AnimatorParameter p{name, AnimatorParameterType::Int};
  p.defaultInt = initial;
  return addParameter(p);
}

AnimatorState& AnimatorController::addState(const std::string& name, float lengthSeconds, bool loop) {
  if (int i = stateIndex(name); i >= 0) {
    Log::warning("AnimatorController \"" + name_ + "\": state \"" + name + "\" exists already");
    // The existing state keeps its own length and loop flag; the arguments of this call are
    // ignored.
    return states_[static_cast<std::size_t>(i)];
  }
  // Written as a negation so that NaN is caught as well as zero and negative lengths; normalized
  // time divides by this value.
  if (!(lengthSeconds > 0.0f)) {
    Log::warning("AnimatorController \"" + name_ + "\": state \"" + name +
                 "\" needs a length above 0; using 1 s");
    lengthSeconds = 1.0f;
  }
  AnimatorState s;
  s.name = name;
  s.length = lengthSeconds;
  s.loop = loop;
  // states_ is a deque, so appending does not move earlier states and references handed out before
  // stay valid.
  states_.push_back(std::move(s));
  if (defaultState_ < 0) defaultState_ = 0;
  return states_.back();
}

bool AnimatorController::addTransition(const AnimatorTransition& t) {
  auto refuse = [&](const std::string& why) {
    Log::warning("AnimatorController \"" + name_ + "\": transition \"" + (t.from.empty() ? "(any)" : t.from) +
                 "\" -> \"" + t.to + "\" refused: " + why);
    return false;
  };
  // All checks come before anything is stored, so a refused transition leaves both lists as they
  // were.
  if (!t.from.empty() && stateIndex(t.from) < 0) return refuse("no state \"" + t.from + "\"");
  if (stateIndex(t.to) < 0) return refuse("no state \"" + t.to + "\"");
  if (t.conditions.empty() && !t.hasExitTime) return refuse("it needs a condition or an exit time");
  for (const AnimatorCondition& c : t.conditions)
    if (parameterIndex(c.parameter) < 0) return refuse("no parameter \"" + c.parameter + "\"");
  ResolvedTransition r;
  // -1 can only mean any state here, since an unknown source name was refused above.
  r.from = t.from.empty() ? -1 : stateIndex(t.from);
  r.to = stateIndex(t.to);
  for (const AnimatorCondition& c : t.conditions)
    r.conditionParameters.push_back(parameterIndex(c.parameter));
  // Both lists grow together, because the Animator uses one index for the transition and its
  // resolved form.
  transitions_.push_back(t);
  resolved_.push_back(std::move(r));
  return true;
}

bool AnimatorController::setDefaultState(const std::string& name) {
  int i = stateIndex(name);
  if (i < 0) {
    Log::warning("AnimatorController \"" + name_ + "\": no state \"" + name + "\" to start in");
    return false;
  }
  // Animators already playing are not moved; they read this at their next restart.
  defaultState_ = i;
  return true;
}

int AnimatorController::stateIndex(const std::string& name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::parameterIndex(const std::string& name) const {
  // A linear scan by name, run on each parameter access by name; transitions avoid it through
  // their resolved indices.
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
