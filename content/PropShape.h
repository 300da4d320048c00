#pragma once

namespace content {

// The shapes the city is built from, each fitted into the unit box x, z in [-0.5, 0.5] and y in [0, 1]
// with its pivot in the middle of the bottom face. An object scaled to (width, height, depth) then
// stands on the ground at y = 0 with exactly that footprint, which is what the edible-object rules
// measure (local scale and box-collider size).
enum class PropShape {
  Box,
  Cylinder,   // upright
  CylinderX,  // lying along x: wheels, pipes, barrels on their side
  CylinderZ,  // lying along z
  Cone,
  Pyramid,  // four-sided roof, edges along x and z
  Gable,    // ridge roof: a triangular prism with its ridge along x
  Sphere,
  Count
};

}  // namespace content
