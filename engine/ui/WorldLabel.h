#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

// A text standing in the world (a hole's name above it). Each frame after the late updates it moves to
// its target's position plus offset and, when faceCamera is set, takes the camera's rotation from the
// UICamera so it reads flat on the screen. The renderer draws `text` centred on the object's position,
// in its rotation, with lines `size` world units tall. While no view is drawn (a headless run) the
// event system leaves it where it is.
class WorldLabel : public Component, public EventSystem::Refresher {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string t) { text_ = std::move(t); }
  const Color& color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  float size() const { return size_; }
  void setSize(float worldUnits) { size_ = worldUnits; }

  GameObject* target() const { return target_.get(); }
  // Follows a target (null: stays where it is placed).
  void setTarget(Transform* target, Vec3 offset = Vec3(0.0f));
  Vec3 offset() const { return offset_; }
  void setOffset(Vec3 o) { offset_ = o; }
  bool faceCamera() const { return faceCamera_; }
  void setFaceCamera(bool on) { faceCamera_ = on; }

  Vec3 position() const;
  Quat rotation() const;

  // Follows and turns now (the event system does it each frame after the late updates).
  void refresh() override;
  // The label's pose is read only to draw it.
  bool onlyForDrawing() const override { return true; }
  void onEnable() override;
  void onDisable() override;

 private:
  std::string text_;
  Color color_ = Color::white;
  float size_ = 1.0f;
  Handle<GameObject> target_;
  Vec3 offset_{0.0f};
  bool faceCamera_ = true;
};

}  // namespace engine::ui
