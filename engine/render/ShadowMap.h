#pragma once

#include <array>
#include <optional>

#include "engine/math/Types.h"
#include "engine/render/Bounds.h"

namespace engine {

// The directional light's depth picture: a square depth texture and its framebuffer, and the fit of
// the light's orthographic view volume around what a camera sees.
class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // A size x size depth texture set up for hardware comparison (sampler2DShadow); false (and a log
  // line) when the framebuffer is not complete.
  bool create(int size);
  void destroy();
  bool valid() const { return framebuffer_ != 0; }
  int size() const { return size_; }
  unsigned texture() const { return texture_; }

  // Binds the framebuffer and its viewport and clears the depth.
  void begin() const;

  // The light's view-projection (OpenGL clip space) for one camera.
  //   sliceCorners  the camera's view volume up to the shadow distance: near rectangle (4 points),
  //                 then far rectangle (4), each in the same corner order
  //   yMin, yMax    the height band in which shadows may fall (ground to the top of the casters)
  //   lightDir      the direction the light travels (unit)
  //   casters       world box around every shadow caster
  // The volume is the bounding sphere of the box around the slice within the height band, cut to
  // where the casters' shadows can reach. Its radius grows and shrinks in steps and its centre is
  // snapped to whole texels, so shadow edges do not crawl as the camera moves. Nothing when the
  // camera sees no part of the band where a shadow can fall.
  static std::optional<Mat4> fitLight(const std::array<Vec3, 8>& sliceCorners, float yMin, float yMax,
                                      const Vec3& lightDir, const Bounds& casters, int mapSize);

 private:
  unsigned framebuffer_ = 0;
  unsigned texture_ = 0;
  int size_ = 0;
};

}  // namespace engine
