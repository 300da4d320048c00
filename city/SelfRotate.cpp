/*
 * Spins a prize and, on the first touch by the player's hole, posts a popup whose claim runs the
 * action, then hides the prize.
 */
#include "city/SelfRotate.h"

#include "city/Hole.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "frontend/EventManager.h"

namespace city {

std::string SelfRotate::message(const std::string& name) {
  return "恭喜获得\"" + name + "\"奖励，点击领取";
}

void SelfRotate::update() {
  transform()->rotate(engine::Vec3(0.0f, speed * engine::Time::deltaTime(), 0.0f), true);
}

void SelfRotate::onTriggerEnter(engine::Collider& other) {
  if (taken_) return;
  // Looked up on the touching collider's own object, so a hole's child markers do not count.
  Hole* hole = other.gameObject()->getComponent<Hole>();
  if (!hole || !hole->isPlayer) return;
  taken_ = true;
  if (frontend::EventManager* bus = frontend::EventManager::instance) {
    // The popup's callback holds its own copy of the action, so it does not depend on this
    // component still existing when claimed.
    std::function<void()> claim = action;
    bus->OnPopupEvent(frontend::Method::Popup, message(name), [claim] {
      if (claim) claim();
    });
  } else {
    engine::Log::warning("SelfRotate: there is no event bus; the prize \"" + name +
                         "\" is offered to no one");
  }
  gameObject()->setActive(false);
}

}  // namespace city
