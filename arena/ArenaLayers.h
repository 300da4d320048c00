#pragma once

namespace arena {

// The arena's physics layers and which of them meet. Indices sit above the city's (20 to 26), so
// both modes can be defined in one process.
//
//   Prop          feed and power-ups: static triggers. Meet heads only, never each other, so a
//                 thousand pickups cost the broadphase no pairs among themselves.
//   Snake         snake heads (trigger spheres). Meet pickups, walls, other heads and segments.
//   Wall          the arena's boundary walls. Meet heads only.
//   SnakeSegment  body segments and tails. Meet heads only: segments of one body always overlap
//                 their neighbours, and those pairs would be pure cost.
//
// Contacts are decided by the tags ("SnakeHead", "SnakeBody", "Wall", ...); the layers only keep the
// pairs the rules never look at out of the physics.
struct ArenaLayers {
  static constexpr int Prop = 27;
  static constexpr int Snake = 28;
  static constexpr int Wall = 29;
  static constexpr int SnakeSegment = 30;

  // Names the layers and sets their rows of the collision matrix. Layers are process-wide and a test
  // may reset them, so every arena scene (and test) calls this; calling it again changes nothing.
  static void define();
};

}  // namespace arena
