#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace city {

// A world prize: spins in place, and when the player's hole touches it, offers its reward in a popup
// (through the event bus) and hides itself; claiming runs `action`. Bot holes pass it by.
class SelfRotate : public engine::Component {
 public:
  std::string name;
  float speed = 45.0f;  // degrees per second about the world's vertical axis
  std::function<void()> action;

  // "恭喜获得" "<name>" "奖励，点击领取"
  static std::string message(const std::string& name);

  void update() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  bool taken_ = false;
};

}  // namespace city
