/*
 * Moves a world-space text to its target and turns it to the camera, driven by the event system
 * between onEnable, which registers the label as a refresher, and onDisable, which removes it.
 */
#include "engine/ui/WorldLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UICamera.h"

namespace engine::ui {

void WorldLabel::setTarget(Transform* target, Vec3 offset) {
  target_ = Handle<GameObject>(target ? target->gameObject() : nullptr);
  offset_ = offset;
}

Vec3 WorldLabel::position() const {
  return transform()->position();
}

Quat WorldLabel::rotation() const {
  return transform()->rotation();
}

void WorldLabel::refresh() {
  // With no target object the label keeps its last position, but it still turns below.
  if (GameObject* t = target_.get()) transform()->setPosition(t->transform()->position() + offset_);
  if (faceCamera_)
    if (UICamera* cam = UICamera::find())
      if (auto r = cam->rotation()) transform()->setRotation(*r);
}

void WorldLabel::onEnable() {
  EventSystem::current().addRefresher(this, this);
}

void WorldLabel::onDisable() {
  if (EventSystem* es = EventSystem::find()) es->removeRefresher(this);
}

}  // namespace engine::ui
