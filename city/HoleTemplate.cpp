#include "city/HoleTemplate.h"

#include <cmath>
#include <memory>

#include "city/BotHole.h"
#include "city/Car.h"
#include "city/CityLayers.h"
#include "city/Hole.h"
#include "city/HoleExit.h"
#include "city/HolePlayerDead.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/GroundOpening.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/WorldLabel.h"

namespace city {

using engine::GameObject;
using engine::Vec3;
namespace MathUtil = engine::MathUtil;

namespace {

using G = HoleGeometry;

// The ring's outer radius (mesh radius 0.5 times this scale) sits on the rim markers' centres and
// its inner radius on the opening's edge.
constexpr float kRingScale = 2.0f * G::kRimRing;

engine::SphereCollider* trigger(GameObject* g, float radius, const Vec3& center = Vec3(0.0f)) {
  auto* s = g->addComponent<engine::SphereCollider>();
  s->setTrigger(true);
  s->setRadius(radius);
  s->setCenter(center);
  return s;
}

GameObject* child(GameObject* parent, const std::string& name, const Vec3& at, int layer = 0) {
  GameObject* g = GameObject::create(name, parent->transform());
  g->transform()->setLocalPosition(at);
  g->setLayer(layer);
  return g;
}

engine::MeshRenderer* flatPaint(GameObject* g) {
  auto* r = g->getComponent<engine::MeshRenderer>();
  r->material().lit = false;
  r->setCastShadows(false);
  r->setReceiveShadows(false);
  return r;
}

GameObject* buildHole() {
  static const std::shared_ptr<const engine::MeshData> ringMesh =
      std::make_shared<engine::MeshData>(engine::MeshData::ring(G::kOpeningRadius / kRingScale));

  GameObject* root = GameObject::create("Hole");
  root->setLayer(CityLayers::Swallow);
  // Cars stop for whatever carries this tag: every hole, so a car brakes at the edge of any opening
  // instead of driving across it, and a hole that stays put gets to swallow it.
  root->setTag(Car::kPlayerTag);
  Hole* hole = root->addComponent<Hole>();
  root->addComponent<BotHole>()->setEnabled(false);
  // The swallow trigger first: the hole takes its first sphere collider as `sphereCollider`.
  trigger(root, G::kSwallowRadius);
  for (int i = 0; i < G::kCatchCount; ++i) {
    const float a = 2.0f * MathUtil::pi * static_cast<float>(i) / static_cast<float>(G::kCatchCount);
    trigger(root, G::kCatchRadius, Vec3(std::cos(a) * G::kCatchRing, 0.0f, std::sin(a) * G::kCatchRing));
  }

  GameObject* opening = child(root, "opening", Vec3(0.0f));
  auto* pit = opening->addComponent<engine::GroundOpening>();
  pit->setRadius(G::kOpeningRadius);
  pit->setDepth(G::kPitDepth);

  GameObject* circle = child(root, "circle", Vec3(0.0f, 0.03f, 0.0f));
  circle->transform()->setLocalScale(Vec3(kRingScale, 1.0f, kRingScale));
  circle->addComponent<engine::MeshRenderer>()->setMesh(ringMesh);
  hole->circleImage = flatPaint(circle);

  // A flattened cone ahead of the rim pointing the way the hole faces.
  GameObject* arrow = child(root, "arrow", Vec3(0.0f, 0.05f, G::kRimRing + 0.3f));
  arrow->transform()->setLocalRotation(MathUtil::euler(90.0f, 0.0f, 0.0f));
  arrow->transform()->setLocalScale(Vec3(0.45f, 0.35f, 0.08f));
  arrow->addComponent<engine::MeshRenderer>(engine::MeshKind::Cone);
  hole->arrowImage = flatPaint(arrow);

  GameObject* name = child(root, "name", Vec3(0.0f, 2.0f, 0.0f));
  auto* label = name->addComponent<engine::ui::WorldLabel>();
  label->setSize(1.2f);
  hole->nickText = label;

  for (int i = 0; i < G::kRimCount; ++i) {
    const float a = 2.0f * MathUtil::pi * static_cast<float>(i) / static_cast<float>(G::kRimCount);
    GameObject* rim =
        child(root, HoleExit::kObjectName, Vec3(std::cos(a) * G::kRimRing, 0.0f, std::sin(a) * G::kRimRing),
              CityLayers::Rim);
    rim->addComponent<HoleExit>()->LayerOnExit = CityLayers::Unit;
    trigger(rim, G::kRimRadius);
  }

  GameObject* body = child(root, "body", Vec3(0.0f), CityLayers::Body);
  body->addComponent<HolePlayerDead>();
  trigger(body, G::kBodyRadius);

  hole->LayerOnEnter = CityLayers::Falling;
  hole->childrenObjectArray = {opening, circle, arrow, name};
  return root;
}

}  // namespace

void defineHoleTemplate(engine::Templates& templates, const std::string& name) {
  templates.define(name, buildHole);
}

}  // namespace city
