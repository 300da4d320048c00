#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {

class RenderScene;

// A directional light (the scene's sun): colour, intensity and whether it casts shadows. It shines
// along its object's forward axis, so turning the object turns the light.
class Light : public Component {
 public:
  Light();
  ~Light() override;

  const Color& color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  float intensity() const { return intensity_; }
  // Negative intensities are refused with a log line.
  void setIntensity(float i);
  bool shadows() const { return shadows_; }
  void setShadows(bool on) { shadows_ = on; }
  // Unit vector the light travels along, in world space.
  Vec3 direction() const;

 private:
  RenderScene* scene_ = nullptr;
  Color color_ = Color::white;
  float intensity_ = 1.0f;
  bool shadows_ = false;
};

}  // namespace engine
