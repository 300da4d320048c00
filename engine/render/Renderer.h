#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class RenderScene;

// Something drawn with a material inside a bounding box. Drawing is switched on and off with the
// component's enabled flag (setEnabled). The frame's culling step (RenderScene::prepareFrame) sets
// isVisible: enabled, active, on a layer some active camera draws, and inside that camera's frustum.
//
// Materials: a renderer starts on a shared material (the default one unless given another). Reading
// sharedMaterial() and editing it changes every renderer that shares it; material() makes this
// renderer its own copy on first use and returns that, so changes stay local.
class Renderer : public Component {
 public:
  ~Renderer() override;

  const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
  // Null means the default material. Drops this renderer's own copy, if it had one.
  void setSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own material, copied from the shared one on first call.
  Material& material();
  bool hasOwnMaterial() const { return own_ != nullptr; }
  // The material to draw with: the own copy if there is one, else the shared one.
  const Material& drawMaterial() const { return own_ ? *own_ : *shared_; }

  bool castShadows() const { return castShadows_; }
  void setCastShadows(bool on) { castShadows_ = on; }
  bool receiveShadows() const { return receiveShadows_; }
  void setReceiveShadows(bool on) { receiveShadows_ = on; }

  // The share of the renderer's pixels left out in an even screen-door pattern, 0 (solid) to 1 (gone):
  // what stands in front of something the viewer must keep seeing reads as a ghost of itself without
  // any sorting. Values outside 0..1 are clamped.
  float seeThrough() const { return seeThrough_; }
  void setSeeThrough(float share);

  // Bounds in the object's own space.
  virtual Bounds localBounds() const = 0;
  // Bounds in world space: the local box through the object's transform, recomputed only when the
  // transform (or the local box, see invalidateBounds) changed.
  Bounds bounds() const;
  // Result of the latest culling step; false before the first one.
  bool isVisible() const { return visible_; }

 protected:
  Renderer();
  // Subclasses call this when their local box changes.
  void invalidateBounds() { cachedVersion_ = 0; }

 private:
  friend class RenderScene;
  RenderScene* scene_ = nullptr;
  std::size_t slot_ = 0;  // index in the scene's list
  std::shared_ptr<Material> shared_;
  std::unique_ptr<Material> own_;
  bool castShadows_ = true;
  bool receiveShadows_ = true;
  bool visible_ = false;
  float seeThrough_ = 0.0f;
  mutable std::uint32_t cachedVersion_ = 0;
  mutable Bounds cached_;
};

}  // namespace engine
