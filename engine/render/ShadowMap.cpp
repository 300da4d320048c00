#include "engine/render/ShadowMap.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GLContext.h"

namespace engine {

ShadowMap::~ShadowMap() {
  destroy();
}

void ShadowMap::destroy() {
  if (GLContext::current()) {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
  }
  framebuffer_ = texture_ = 0;
  size_ = 0;
}

bool ShadowMap::create(int size) {
  destroy();
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (size < 16 || size > maxSize) {
    Log::error("ShadowMap: refused a size of " + std::to_string(size) + " (16 to " + std::to_string(maxSize) +
               ")");
    return false;
  }
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  // Linear filtering of a comparison sampler gives a 2 x 2 soft edge for free.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
#ifdef __EMSCRIPTEN__
  // WebGL 2 has no border colour; the shader treats what lies outside the map as lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#else
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float farthest[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // outside the map nothing is in shadow
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
#endif
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
#ifdef __EMSCRIPTEN__
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
#else
  glDrawBuffer(GL_NONE);
#endif
  glReadBuffer(GL_NONE);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::error("ShadowMap: the depth framebuffer is not complete (status " + std::to_string(status) +
               "); shadows are off");
    destroy();
    return false;
  }
  size_ = size;
  return true;
}

void ShadowMap::begin() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

std::optional<Mat4> ShadowMap::fitLight(const std::array<Vec3, 8>& c, float yMin, float yMax,
                                        const Vec3& lightDir, const Bounds& casters, int mapSize) {
  if (!(yMax >= yMin) || mapSize <= 0 || glm::dot(lightDir, lightDir) < 1e-8f) return std::nullopt;
  // The slice cut to the height band: its corners inside the band plus every edge's crossings of
  // the band's two planes (the vertices of a convex solid clipped by two half-spaces).
  std::vector<Vec3> points;
  for (const Vec3& p : c)
    if (p.y >= yMin && p.y <= yMax) points.push_back(p);
  static constexpr std::size_t kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                                {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& e : kEdges) {
    const Vec3& a = c[e[0]];
    const Vec3& b = c[e[1]];
    for (float plane : {yMin, yMax}) {
      float da = a.y - plane, db = b.y - plane;
      if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f))
        points.push_back(a + (b - a) * (da / (da - db)));
    }
  }
  if (points.empty()) return std::nullopt;

  Bounds box{points[0], Vec3(0.0f)};
  for (const Vec3& p : points) box.encapsulate(p);
  Vec3 dir = glm::normalize(lightDir);
  // Shadows fall only near the casters: no farther out than the light carries a shadow sideways
  // from the top of the band to its bottom. Cutting the view down to that keeps texels small.
  float reach = (yMax - yMin) * std::sqrt(dir.x * dir.x + dir.z * dir.z) / std::max(std::abs(dir.y), 0.05f);
  Vec3 lo = glm::max(box.min(), casters.min() - Vec3(reach, 0.0f, reach));
  Vec3 hi = glm::min(box.max(), casters.max() + Vec3(reach, 0.0f, reach));
  lo.y = box.min().y;
  hi.y = box.max().y;
  if (lo.x > hi.x || lo.z > hi.z) return std::nullopt;
  Vec3 centre = (lo + hi) * 0.5f;
  float radius = glm::length(hi - lo) * 0.5f;
  // Rounded up in steps, so a camera that rises slowly does not resize the texels every frame.
  float step = std::max(1.0f, std::exp2(std::floor(std::log2(std::max(radius, 1.0f)))) / 8.0f);
  radius = std::max(step, std::ceil(radius / step) * step);

  Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
  Mat4 rotation = glm::lookAtRH(Vec3(0.0f), dir, up);
  Vec3 lc = Vec3(rotation * Vec4(centre, 1.0f));
  float texel = 2.0f * radius / static_cast<float>(mapSize);
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;

  // Depth range: from the receivers farthest from the light to the casters nearest to it.
  float zMin = lc.z - radius, zMax = lc.z + radius;
  const Vec3 cLo = casters.min(), cHi = casters.max();
  for (int i = 0; i < 8; ++i) {
    Vec3 corner((i & 1) ? cHi.x : cLo.x, (i & 2) ? cHi.y : cLo.y, (i & 4) ? cHi.z : cLo.z);
    zMax = std::max(zMax, (rotation * Vec4(corner, 1.0f)).z);
  }
  const float margin = 1.0f;
  Mat4 projection = glm::orthoRH_NO(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                                    -(zMax + margin), -(zMin - margin));
  return projection * rotation;
}

}  // namespace engine
