#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Bounds.h"
#include "engine/render/MeshRenderer.h"

namespace city {

class Hole;
class Unit;

// Keeps the player's hole in sight: once per frame, after the camera has followed the hole, every
// map object that stands between the main camera and the hole, or so close to the camera that it
// would fill the view, is drawn see-through; it turns solid again once it is out of the way. The
// change eases over kFadeSeconds so that objects do not flicker at the edge of the sight line.
// Watched objects that are no map objects (the crown, which grows with the hole it hovers over) are
// judged piece by piece, each renderer by its own box. Windowless runs draw nothing, and so skip the
// work.
class OccluderFade : public engine::Component {
 public:
  static constexpr float kShare = 0.72f;        // pixels left out of a see-through object
  static constexpr float kFadeSeconds = 0.18f;  // from solid to see-through and back
  // Radius of the sight line at the camera: a tower beside it still blocks a good part of the view.
  static constexpr float kEyeRadius = 1.5f;
  // Objects within this share of the camera's distance to the hole crowd the view.
  static constexpr float kNearShare = 0.45f;

  // Objects nearer than the hole that cover this share of the view fill the screen.
  static constexpr float kFillShare = 0.2f;

  // World point to viewport (x, y in 0..1 across the view, z the depth in front of the eye).
  using Projection = std::function<engine::Vec3(const engine::Vec3&)>;

  // Whether an object with this world box is in the way of a hole of this radius (centre on the
  // ground) seen from the eye: it meets the sight cone, crowds the eye, or (given the view's
  // projection) stands nearer than the hole and covers kFillShare of the view. Things lower than
  // about a third of the hole's radius (at least a unit) hide no more than a sliver of its near rim,
  // and are left alone.
  static bool hides(const engine::Bounds& box, const engine::Vec3& eye, const engine::Vec3& holeCentre,
                    float holeRadius, const Projection* view = nullptr);
  // The share of the view the box covers: the rectangle round its projected corners, clipped to the
  // view; 1 when it reaches round behind the eye, 0 when it is wholly behind.
  static float viewShare(const engine::Bounds& box, const Projection& view);
  // The object's box on the map: its collider's box in world space.
  static engine::Bounds worldBox(const Unit& unit);

  // Also keeps the renderers under this object out of the way (each judged alone).
  void watch(engine::GameObject* root);

  // Objects currently drawn see-through, for tests and reports.
  std::size_t fadedCount() const;

  void lateUpdate() override;
  void onDisable() override;

 private:
  struct Faded {
    engine::Handle<engine::GameObject> object;
    std::vector<engine::Handle<engine::MeshRenderer>> renderers;
    float share = 0.0f;
    bool wanted = false;
    bool mapObject = false;  // swallowed map objects turn solid: the player watches them fall
  };
  Hole* playerHole() const;
  void apply(Faded& f) const;
  Faded& entryFor(engine::GameObject* g, bool mapObject);

  std::vector<Faded> faded_;
  std::vector<engine::Handle<engine::GameObject>> watched_;
};

}  // namespace city
