/*
 * Keeps a crown floating over the leading hole and builds its model from simple meshes. Each late
 * update looks the leader up by index in the hole registry, then sizes the crown and eases it
 * towards its target.
 */
#include "city/CrownTrack.h"

#include <cmath>
#include <string>

#include "city/Hole.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace city {

using engine::Vec3;

void CrownTrack::lateUpdate() {
  const auto& holes = Hole::InstanceArray;
  // With no leader, an index past the registry or an empty slot, the crown stays where it is.
  if (playerUniqID < 0 || playerUniqID >= static_cast<int>(holes.size())) return;
  const Hole* hole = holes[static_cast<std::size_t>(playerUniqID)];
  if (!hole) return;
  const Vec3 p = hole->transform()->position();
  const float width = hole->transform()->localScale().x;
  transform()->setLocalScale(Vec3(kScaleFactor * width));
  // A hole of width 2 puts the crown at height 2 * 0.3 + 3 = 3.6 and gives it scale 4.6.
  const Vec3 target(p.x, width * kHeightPerScale + kBaseHeight, p.z);
  transform()->setPosition(engine::MathUtil::smoothDamp(
      transform()->position(), target, velocity, engine::Time::fixedDeltaTime(), engine::Time::deltaTime()));
}

CrownTrack* buildCrown(engine::Transform* parent) {
  engine::GameObject* crown = engine::GameObject::create("Crown", parent);
  // The crown's scale is 2.3 times its hole's width; the model is half a unit across so the crown
  // spans about half the opening and floats over it, instead of ringing the hole like a fence.
  engine::GameObject* model = engine::GameObject::create("Model", crown->transform());
  // The half scale sits on this child because lateUpdate overwrites the scale of the root.
  model->transform()->setLocalScale(Vec3(0.5f));
  auto gold = engine::Material::create("CrownGold", engine::Color{1.0f, 0.78f, 0.16f, 1.0f});
  auto jewel = engine::Material::create("CrownJewel", engine::Color{0.86f, 0.12f, 0.24f, 1.0f});
  auto part = [&](const std::string& name, engine::MeshKind kind, const Vec3& pos, float yaw,
                  const Vec3& scale, const std::shared_ptr<engine::Material>& m) {
    engine::GameObject* g = engine::GameObject::create(name, model->transform());
    g->transform()->setLocalPosition(pos);
    g->transform()->setLocalEulerAngles(Vec3(0.0f, yaw, 0.0f));
    g->transform()->setLocalScale(scale);
    auto* r = g->addComponent<engine::MeshRenderer>(kind);
    r->setSharedMaterial(m);
    r->setCastShadows(false);
  };
  // An open band of plates around a circle of radius 0.45, five spikes on its rim, a jewel under
  // each spike.
  constexpr float kRadius = 0.45f;
  constexpr int kPlates = 15;
  constexpr int kSpikes = 5;
  // The circle is about 2.83 long, so a fifteenth is 0.188; the extra 8% makes 0.204, so
  // neighbouring plates overlap at the corners.
  const float plateWidth = 2.0f * engine::MathUtil::pi * kRadius / kPlates * 1.08f;
  auto around = [&](float degrees, float r) {
    const float a = engine::MathUtil::deg2Rad * degrees;
    return Vec3(r * std::sin(a), 0.0f, r * std::cos(a));
  };
  for (int i = 0; i < kPlates; ++i) {
    const float deg = 360.0f / kPlates * static_cast<float>(i);
    part("Band" + std::to_string(i), engine::MeshKind::Box, around(deg, kRadius), deg,
         Vec3(plateWidth, 0.26f, 0.06f), gold);
  }
  // Spikes come every 72 degrees and plates every 24, so a spike stands at the middle of every
  // third plate; changing one count alone can break that.
  for (int i = 0; i < kSpikes; ++i) {
    const float deg = 360.0f / kSpikes * static_cast<float>(i);
    part("Spike" + std::to_string(i), engine::MeshKind::Cone, around(deg, kRadius) + Vec3(0.0f, 0.31f, 0.0f),
         0.0f, Vec3(0.2f, 0.36f, 0.2f), gold);
    part("Jewel" + std::to_string(i), engine::MeshKind::Sphere, around(deg, kRadius + 0.035f), 0.0f,
         Vec3(0.11f), jewel);
  }
  return crown->addComponent<CrownTrack>();
}

}  // namespace city
