#include "city/CityLayers.h"

#include "engine/physics/PhysicsLayers.h"

namespace city {

using engine::PhysicsLayers;

void CityLayers::define() {
  PhysicsLayers::define(Ground, "CityGround");
  PhysicsLayers::define(Unit, "CityUnit");
  PhysicsLayers::define(Falling, "CityFalling");
  PhysicsLayers::define(Swallow, "CitySwallow");
  PhysicsLayers::define(Rim, "CityRim");
  PhysicsLayers::define(Body, "CityBody");
  PhysicsLayers::define(Zone, "CityZone");
  PhysicsLayers::define(Pickup, "CityPickup");

  PhysicsLayers::meetOnly(Ground, 1u << 0 | 1u << Unit);
  PhysicsLayers::meetOnly(Unit, 1u << 0 | 1u << Ground | 1u << Unit | 1u << Swallow | 1u << Rim | 1u << Zone);
  PhysicsLayers::meetOnly(Falling, 0);
  PhysicsLayers::meetOnly(Swallow, 1u << Unit | 1u << Pickup);
  PhysicsLayers::meetOnly(Rim, 1u << Unit | 1u << Body);
  PhysicsLayers::meetOnly(Body, 1u << Rim);
  PhysicsLayers::meetOnly(Zone, 1u << Unit);
  PhysicsLayers::meetOnly(Pickup, 1u << Swallow);
}

}  // namespace city
