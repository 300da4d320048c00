#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"
#include "engine/tween/TweenHandle.h"

namespace city {

class Traffic;
class Unit;

// One car of the map's traffic; the same object carries the car's Unit, so holes swallow it like any
// other object. A loop car drives its traffic's loop for the whole match from waypoint startIndex; a
// one-shot car drives path waypointIndex once, startDelay seconds after the match started (with isAir
// its physics comes on only at the path's end, and it drops from there). A car stops while an object
// tagged "player" (a hole) touches it and while its front sensor sees another car.
class Car : public engine::Component {
 public:
  static constexpr const char* kPlayerTag = "player";
  // The start-up wait before the car looks its path up, and how often a one-shot car looks for the match.
  static constexpr float kStartUpWait = 0.05f;
  static constexpr float kMatchPollSeconds = 0.3f;
  static constexpr float kIgnoreBelow = -1.0f;
  static constexpr float kResumeMin = 0.5f, kResumeMax = 0.8f;

  int startIndex = -1;  // -1: the car never drives
  int waypointIndex = 0;
  float speed = 10.0f;
  float startDelay = 0.0f;
  bool isAir = false;
  engine::Handle<Unit> unit;
  bool isPlay = true;
  // The traffic whose waypoints the car drives; Traffic::Instance when unset.
  engine::Handle<Traffic> traffic;
  // The running path animation.
  engine::TweenHandle pathTween;

  Car();

  // Resumes the path animation (called by name after the car ahead moved off).
  void carPlay();
  // Pauses the path animation (the front sensor sees a car ahead).
  void carPause();
  // Driving, paused or parked: whether the path animation runs now.
  bool driving() const;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  void onDestroy() override;

 private:
  engine::Routine startUp();
  void begin(bool physics);
  void arrive();
  // A hole has taken the car off its driving layer: it falls, and nothing puts it back on its path.
  bool swallowed() const;

  engine::RoutineHandle startUp_;
  int drivingLayer_ = -1;
  int playerContacts_ = 0;
  bool recheck_ = false;
};

}  // namespace city
