/*
 * Finds what blocks the view of the player's hole and eases its renderers between solid and
 * see-through. Each lateUpdate() clears the wanted flags, lets hides() judge map objects and
 * watched renderers, and marks the blockers through entryFor(). It then moves each entry's share
 * towards its target, applies it, and drops entries that are solid again. The entries in faded_
 * carry the share from frame to frame, so an object must stay listed until it has fully faded
 * back.
 */
#include "city/OccluderFade.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "city/CityLayers.h"
#include "city/Hole.h"
#include "city/Unit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GroundOpening.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SightCone.h"

namespace city {

using engine::Bounds;
using engine::Vec3;

bool OccluderFade::hides(const Bounds& box, const Vec3& eye, const Vec3& holeCentre, float holeRadius,
                         const Projection* view) {
  const float radius = std::max(holeRadius, 0.0f);
  // The height limit grows with the hole: radius 2 gives 0.7, raised to 1, while radius 4 gives
  // 1.4.
  if (box.max().y - holeCentre.y < std::max(1.0f, radius * 0.35f)) return false;
  // Clamping the eye to the box yields the box's nearest point; an eye inside the box gets
  // distance 0 and so counts as crowded.
  const float toBox = glm::length(glm::clamp(eye, box.min(), box.max()) - eye);
  const float toHole = glm::length(holeCentre - eye);
  // With the hole 20 units away, anything nearer than 9 is in the way, even beside the sight line.
  if (toBox < kNearShare * toHole) return true;
  const engine::SightCone cone{eye, holeCentre, kEyeRadius, radius};
  if (cone.intersects(box)) return true;
  return view && *view && toBox < toHole && viewShare(box, *view) >= kFillShare;
}

float OccluderFade::viewShare(const Bounds& box, const Projection& view) {
  const Vec3 lo = box.min(), hi = box.max();
  // Starts inverted, so the first corner in front of the eye sets both ends. A box spanning 0.2 to
  // 0.7 across and 0.5 to 1.3 up is clipped to 0.5 by 0.5, a share of 0.25.
  engine::Vec2 a(1.0f), b(0.0f);
  int behind = 0;
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    const Vec3 v = view(corner);
    if (v.z <= 0.0f) {
      ++behind;
      continue;
    }
    a = glm::min(a, engine::Vec2(v));
    b = glm::max(b, engine::Vec2(v));
  }
  if (behind == 8) return 0.0f;
  // Corners behind the eye have no usable projection, so a box that straddles it counts as filling
  // the view.
  if (behind > 0) return 1.0f;
  a = glm::clamp(a, engine::Vec2(0.0f), engine::Vec2(1.0f));
  b = glm::clamp(b, engine::Vec2(0.0f), engine::Vec2(1.0f));
  return std::max(0.0f, b.x - a.x) * std::max(0.0f, b.y - a.y);
}

Bounds OccluderFade::worldBox(const Unit& unit) {
  // Without a collider, a unit cube standing on the object's origin is used.
  Vec3 centre(0.0f, 0.5f, 0.0f), size(1.0f);
  if (const engine::BoxCollider* box = unit.boxCollider.get()) {
    centre = box->center();
    size = box->size();
  }
  return Bounds{centre, size * 0.5f}.transformed(unit.transform()->localToWorldMatrix());
}

std::size_t OccluderFade::fadedCount() const {
  return static_cast<std::size_t>(
      std::count_if(faded_.begin(), faded_.end(), [](const Faded& f) { return f.share > 0.0f; }));
}

Hole* OccluderFade::playerHole() const {
  for (Hole* h : Hole::InstanceArray)
    if (h && h->isPlayer && h->gameObject()->activeInHierarchy()) return h;
  return nullptr;
}

void OccluderFade::apply(Faded& f) const {
  for (const auto& r : f.renderers)
    if (engine::MeshRenderer* mr = r.get()) mr->setSeeThrough(f.share);
}

void OccluderFade::watch(engine::GameObject* root) {
  if (root) watched_.emplace_back(root);
}

// The reference points into faded_ and is valid only until the next call, which may grow the
// vector; callers set the flag at once.
OccluderFade::Faded& OccluderFade::entryFor(engine::GameObject* g, bool mapObject) {
  auto it = std::find_if(faded_.begin(), faded_.end(), [g](const Faded& f) { return f.object.get() == g; });
  if (it != faded_.end()) return *it;
  Faded f;
  f.object = engine::Handle<engine::GameObject>(g);
  f.mapObject = mapObject;
  if (mapObject)
    for (engine::MeshRenderer* mr : g->getComponentsInChildren<engine::MeshRenderer>())
      f.renderers.emplace_back(mr);
  else if (auto* mr = g->getComponent<engine::MeshRenderer>())
    f.renderers.emplace_back(mr);
  faded_.push_back(std::move(f));
  return faded_.back();
}

void OccluderFade::lateUpdate() {
  engine::RenderScene* scene = engine::Engine::current().findSystem<engine::RenderScene>();
  if (!scene || !scene->cullEachFrame()) return;
  for (Faded& f : faded_) f.wanted = false;

  const engine::Camera* cam = engine::Camera::main();
  const Hole* hole = playerHole();
  // Without a camera or an active player hole nothing is wanted, and the loop below still fades
  // existing entries back to solid.
  if (cam && hole) {
    const Vec3 eye = cam->transform()->position();
    const Vec3 centre = hole->transform()->position();
    float radius = std::abs(hole->transform()->lossyScale().x) * 0.5f;
    if (const auto* opening = hole->gameObject()->getComponentInChildren<engine::GroundOpening>())
      radius = opening->worldRadius();
    const Projection view = [cam](const Vec3& w) { return cam->worldToViewportPoint(w); };
    for (Unit* u : Unit::list) {
      engine::GameObject* g = u->gameObject();
      // Swallowed objects fall through the opening: they are what the player wants to watch.
      if (g->layer() != CityLayers::Unit || !g->activeInHierarchy()) continue;
      if (hides(worldBox(*u), eye, centre, radius, &view)) entryFor(g, true).wanted = true;
    }
    for (const auto& w : watched_) {
      engine::GameObject* root = w.get();
      if (!root || !root->activeInHierarchy()) continue;
      for (engine::MeshRenderer* mr : root->getComponentsInChildren<engine::MeshRenderer>())
        if (mr->enabled() && hides(mr->bounds(), eye, centre, radius))
          entryFor(mr->gameObject(), false).wanted = true;
    }
  }

  // Unscaled time keeps the fade running at its own pace when game time is slowed. A frame of
  // 0.018 s moves the share by 0.072, so a full fade takes ten such frames.
  const float step = engine::Time::unscaledDeltaTime() / kFadeSeconds * kShare;
  for (Faded& f : faded_) {
    const bool standing = f.object && (!f.mapObject || f.object->layer() == CityLayers::Unit);
    const float target = f.wanted && standing ? kShare : 0.0f;
    f.share = f.share < target ? std::min(target, f.share + step) : std::max(target, f.share - step);
    apply(f);
  }
  // Runs after apply(), so a dropped entry's renderers have already been given share 0.
  std::erase_if(faded_, [](const Faded& f) { return !f.object || (!f.wanted && f.share <= 0.0f); });
}

void OccluderFade::onDisable() {
  // No further lateUpdate() will ease these back while disabled, so they turn solid at once. The
  // watched roots are kept for when it is enabled again.
  for (Faded& f : faded_) {
    f.share = 0.0f;
    apply(f);
  }
  faded_.clear();
}

}  // namespace city
