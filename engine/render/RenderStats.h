#pragma once

#include <cstdint>

namespace engine {

// What the renderer submitted in its last frame.
struct RenderStats {
  int drawCalls = 0;           // every draw call, shadow maps included
  int shadowDrawCalls = 0;     // the part of drawCalls that filled shadow maps
  std::int64_t instances = 0;  // instances over all draws
  std::int64_t triangles = 0;  // triangles over all draws, counted per instance
  int cameras = 0;             // cameras drawn
  int particles = 0;           // particles drawn
};

}  // namespace engine
