#pragma once

#include "engine/math/Types.h"

namespace engine {

// An axis-aligned box given by its centre and half sizes (extents), in whatever space the owner says.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};

  static Bounds fromMinMax(const Vec3& min, const Vec3& max);

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }

  // Grows the box to include the point or the other box.
  void encapsulate(const Vec3& point);
  void encapsulate(const Bounds& other);
  // Grows every side by amount / 2 (the total size by amount), like the size it describes.
  void expand(float amount);
  bool contains(const Vec3& point) const;
  bool intersects(const Bounds& other) const;
  // The axis-aligned box around this box carried through the matrix (rotation, scale, translation).
  Bounds transformed(const Mat4& m) const;

  bool operator==(const Bounds&) const = default;
};

}  // namespace engine
