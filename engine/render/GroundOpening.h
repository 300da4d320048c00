#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {

class GroundRegistry;
struct MeshData;

// A round opening in the Ground: a circle under its object's world x, z whose radius is `radius`
// times the object's world x scale, read every frame, so it follows the object as it moves and grows.
// The ground is not drawn inside it; a pit goes down from the ground's top by `depth`: an open inner
// wall darkening from `wallColor` at the rim to black at the bottom, closed by a black floor. Things
// below the ground show inside the pit and stay hidden everywhere else. Any number may exist at once;
// where openings overlap they merge into one pit. Active and enabled openings only.
class GroundOpening : public Component {
 public:
  GroundOpening();
  ~GroundOpening() override;

  float radius() const { return radius_; }
  // Must be >= 0; negative values are refused with a log line.
  void setRadius(float r);
  float depth() const { return depth_; }
  // Must be above 0; other values are refused with a log line.
  void setDepth(float d);
  const Color& wallColor() const { return wallColor_; }
  void setWallColor(const Color& c) { wallColor_ = c; }

  // The circle's centre in world x, z.
  Vec2 center() const;
  // radius times the absolute world x scale.
  float worldRadius() const;
  // Whether the world point (x, z) lies inside the circle.
  bool contains(const Vec2& xz) const;

  // The pit of unit radius and unit depth: a wall from y = 0 down to y = -1 facing the axis, and a
  // floor disc at y = -1 facing up. uv.y runs from 0 at the rim to 1 at the bottom (the floor is 1).
  static MeshData pitMesh(int segments = 48);

 private:
  GroundRegistry* registry_ = nullptr;
  float radius_ = 0.5f;
  float depth_ = 6.0f;
  Color wallColor_{0.34f, 0.35f, 0.40f, 1.0f};
};

}  // namespace engine
