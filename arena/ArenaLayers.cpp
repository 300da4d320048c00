#include "arena/ArenaLayers.h"

#include "engine/physics/PhysicsLayers.h"

namespace arena {

using engine::PhysicsLayers;

void ArenaLayers::define() {
  PhysicsLayers::define(Prop, "Prop");
  PhysicsLayers::define(Snake, "Snake");
  PhysicsLayers::define(Wall, "Wall");
  PhysicsLayers::define(SnakeSegment, "SnakeSegment");

  PhysicsLayers::meetOnly(Prop, bit(Snake));
  PhysicsLayers::meetOnly(Snake, bit(Prop) | bit(Snake) | bit(Wall) | bit(SnakeSegment));
  PhysicsLayers::meetOnly(Wall, bit(Snake));
  PhysicsLayers::meetOnly(SnakeSegment, bit(Snake));
}

}  // namespace arena
