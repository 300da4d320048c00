/*
 * Registers the arena's four collision layers by index, name and partners; each pair is listed
 * from both sides, as Prop with Snake.
 */
#include "arena/ArenaLayers.h"

#include "engine/physics/PhysicsLayers.h"

namespace arena {

using engine::PhysicsLayers;

void ArenaLayers::define() {
  PhysicsLayers::defineTable({{Prop, "Prop", {Snake}},
                              {Snake, "Snake", {Prop, Snake, Wall, SnakeSegment}},
                              {Wall, "Wall", {Snake}},
                              {SnakeSegment, "SnakeSegment", {Snake}}});
}

}  // namespace arena
