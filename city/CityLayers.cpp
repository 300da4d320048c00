/*
 * Names the city's physics layers and their collision partners in one table. A pair of city layers
 * is listed in both of its rows, so an edit to one row should be mirrored in the other.
 */
#include "city/CityLayers.h"

#include "engine/physics/PhysicsLayers.h"

namespace city {

using engine::PhysicsLayers;

void CityLayers::define() {
  constexpr int Default = PhysicsLayers::kDefault;
  PhysicsLayers::defineTable({{Ground, "CityGround", {Default, Unit}},
                              {Unit, "CityUnit", {Default, Ground, Unit, Swallow, Rim, Zone}},
                              {Falling, "CityFalling", {}},
                              {Swallow, "CitySwallow", {Unit, Pickup}},
                              {Rim, "CityRim", {Unit, Body}},
                              {Body, "CityBody", {Rim}},
                              {Zone, "CityZone", {Unit}},
                              {Pickup, "CityPickup", {Swallow}}});
}

}  // namespace city
