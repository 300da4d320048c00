#include "city/CityLayers.h"

#include "engine/physics/PhysicsLayers.h"

namespace city {

using engine::PhysicsLayers;

namespace {

// Sets a layer's whole row: it meets exactly the layers of `mask`.
void meetOnly(int layer, std::uint32_t mask) {
  for (int other = 0; other < PhysicsLayers::kCount; ++other)
    PhysicsLayers::setCollision(layer, other, (mask >> other & 1u) != 0);
}

}  // namespace

void CityLayers::define() {
  PhysicsLayers::define(Ground, "CityGround");
  PhysicsLayers::define(Unit, "CityUnit");
  PhysicsLayers::define(Falling, "CityFalling");
  PhysicsLayers::define(Swallow, "CitySwallow");
  PhysicsLayers::define(Rim, "CityRim");
  PhysicsLayers::define(Body, "CityBody");
  PhysicsLayers::define(Zone, "CityZone");

  meetOnly(Ground, 1u << 0 | 1u << Unit);
  meetOnly(Unit, 1u << 0 | 1u << Ground | 1u << Unit | 1u << Swallow | 1u << Rim | 1u << Zone);
  meetOnly(Falling, 0);
  meetOnly(Swallow, 1u << Unit);
  meetOnly(Rim, 1u << Unit | 1u << Body);
  meetOnly(Body, 1u << Rim);
  meetOnly(Zone, 1u << Unit);
}

}  // namespace city
