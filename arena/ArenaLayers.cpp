#include "arena/ArenaLayers.h"

#include "engine/physics/PhysicsLayers.h"

namespace arena {

using engine::PhysicsLayers;

namespace {

// Sets a layer's whole row: it meets exactly the layers of `mask`.
void meetOnly(int layer, std::uint32_t mask) {
  for (int other = 0; other < PhysicsLayers::kCount; ++other)
    PhysicsLayers::setCollision(layer, other, (mask >> other & 1u) != 0);
}

}  // namespace

void ArenaLayers::define() {
  PhysicsLayers::define(Prop, "Prop");
  PhysicsLayers::define(Snake, "Snake");
  PhysicsLayers::define(Wall, "Wall");
  PhysicsLayers::define(SnakeSegment, "SnakeSegment");

  meetOnly(Prop, bit(Snake));
  meetOnly(Snake, bit(Prop) | bit(Snake) | bit(Wall) | bit(SnakeSegment));
  meetOnly(Wall, bit(Snake));
  meetOnly(SnakeSegment, bit(Snake));
}

}  // namespace arena
