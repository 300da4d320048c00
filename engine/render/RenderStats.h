#pragma once

#include <cstdint>

namespace engine {

// What the renderer submitted in its last frame.
struct RenderStats {
  int drawCalls = 0;  // every draw call, shadow maps included
  // drawCalls by pass: shadow maps, grounds and pits, opaque meshes, transparent meshes and
  // particles, and the scaling of a reduced-size scene picture to the viewport.
  int shadowDrawCalls = 0;
  int groundDrawCalls = 0;
  int opaqueDrawCalls = 0;
  int transparentDrawCalls = 0;
  int presentDrawCalls = 0;
  std::int64_t instances = 0;  // instances over all draws
  std::int64_t triangles = 0;  // triangles over all draws, counted per instance
  int cameras = 0;             // cameras drawn
  int particles = 0;           // particles drawn
};

}  // namespace engine
