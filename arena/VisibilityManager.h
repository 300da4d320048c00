#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace arena {

// Culling on the arena camera: switches the drawing of registered renderers off outside the view and
// on again inside it, stops off-screen effects (particle systems tagged "FX") and returns off-screen
// particle objects to the pool. The work is spread over frames: meshes and skinned meshes every third
// frame, particles in a four-frame cycle (classify, return, stop again, rest). The mesh passes run
// only while frames are drawn; the particle cycle always runs, since it hands objects to the pool.
class VisibilityManager : public engine::Component {
 public:
  engine::Handle<engine::Camera> camera;
  std::vector<engine::Handle<engine::MeshRenderer>> meshRenderers;
  std::vector<engine::Handle<engine::SkinnedMeshRenderer>> skinnedMeshRenderers;
  std::vector<engine::Handle<engine::ParticleSystem>> particleSystems;
  std::vector<engine::Handle<engine::ParticleSystem>> particlesToStop;
  std::vector<engine::Handle<engine::ParticleSystem>> particlesToDestroy;

  // Adding appends (duplicates allowed); removing deletes the first occurrence.
  void AddMeshRenderer(engine::MeshRenderer* r);
  void RemoveMeshRenderer(engine::MeshRenderer* r);
  void AddSkinnedMeshRenderer(engine::SkinnedMeshRenderer* r);
  void RemoveSkinnedMeshRenderer(engine::SkinnedMeshRenderer* r);
  void AddParticleSystem(engine::ParticleSystem* p);
  void RemoveParticleSystem(engine::ParticleSystem* p);

  // The box's centre projected into the viewport lies within 0.15 of the screen on every side and in
  // front of the camera. False without a camera.
  bool IsVisibleInCamera(const engine::Bounds& bounds) const;
  // One pass of each kind of work at once (the particle pass does classify, return and stop).
  void MeshEnable();
  void SkinnedMeshEnable();
  void ParticleSystemEnable();

  // The scene's culling manager: the live registered one, else the first one found.
  static VisibilityManager* Find();
  // Whether frames are drawn: a headless run turns the engine's per-frame culling off and draws
  // nothing, so work that only decides what is drawn can be skipped there.
  static bool ViewsDrawn();

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  // The camera's projection taken once per pass, so testing many objects costs a matrix product each.
  struct View {
    bool valid = false;
    engine::Mat4 viewProjection{1.0f};
    engine::Vec3 position{0.0f};
    engine::Vec3 forward{0.0f, 0.0f, 1.0f};
    bool sees(const engine::Vec3& world) const;
  };
  View view() const;
  template <class R>
  void meshPass(std::vector<engine::Handle<R>>& list);
  void classify(std::vector<engine::Handle<engine::ParticleSystem>>& toStop,
                std::vector<engine::Handle<engine::ParticleSystem>>& toDestroy);
  void returnToPool(std::vector<engine::Handle<engine::ParticleSystem>>& toDestroy);
  static void stopAgain(std::vector<engine::Handle<engine::ParticleSystem>>& toStop);
  engine::Routine meshRoutine();
  engine::Routine skinnedRoutine();
  engine::Routine particleRoutine();

  static engine::Handle<VisibilityManager> registered_;
};

}  // namespace arena
