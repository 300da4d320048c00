#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace arena {

class VisibilityManager;

// Registers the renderers and particle systems of its object and all descendants with the scene's
// culling manager once, when the object is created, and removes them when it is destroyed. When the
// manager does not exist yet at creation (it sits on a camera built later in the scene), the
// registration waits for the start-up step.
class VisibilityController : public engine::Component {
 public:
  engine::Handle<engine::MeshRenderer> meshRenderer;
  engine::Handle<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
  engine::Handle<engine::ParticleSystem> particleSystem;
  engine::Handle<VisibilityManager> visibilityManager;

  void AddRenderer(engine::MeshRenderer* r);
  void AddSkinnedMeshRenderer(engine::SkinnedMeshRenderer* r);
  void AddParticleSystem(engine::ParticleSystem* p);
  void RemoveRenderer(engine::MeshRenderer* r);
  void RemoveSkinnedMeshRenderer(engine::SkinnedMeshRenderer* r);
  void RemoveParticleSystem(engine::ParticleSystem* p);
  // Every descendant of parent, depth first, children in order (parent itself excluded).
  void AddRenderersRecursively(engine::Transform* parent);
  void RemoveRenderersRecursively(engine::Transform* parent);

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void registerAll();
  bool registered_ = false;
};

}  // namespace arena
