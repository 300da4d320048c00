#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Types.h"

namespace engine {

class Camera;
class Light;
class Renderer;
class ParticleSystem;

// Everything drawable in the running engine's scene, kept by the components themselves (they join on
// construction and leave on destruction), plus the once-per-frame preparation the drawing backend
// relies on. Created on first use through Engine::system<RenderScene>().
//
// Frame: onRender calls prepareFrame(), which (once per frame, whoever calls it first) simulates the
// particle systems on their own clocks and then culls: every renderer's and particle system's
// isVisible is set against the active cameras. A drawing backend may call prepareFrame() at the start
// of its own onRender so that system order does not matter.
class RenderScene : public EngineSystem {
 public:
  RenderScene();

  // Registration, called by the components.
  void add(Camera* c);
  void remove(Camera* c);
  void add(Light* l);
  void remove(Light* l);
  void add(Renderer* r);
  void remove(Renderer* r);
  void add(ParticleSystem* p);
  void remove(ParticleSystem* p);

  // Every camera in creation order, active or not.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  // Active and enabled cameras sorted by depth (lower first), ties in creation order.
  std::vector<Camera*> activeCameras() const;
  // The first active and enabled camera tagged "MainCamera", in creation order.
  Camera* mainCamera() const;
  const std::vector<Light*>& lights() const { return lights_; }
  // The first active and enabled light, in creation order.
  Light* mainLight() const;
  // Registered renderers and particle systems; the order is not meaningful (removal swaps).
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

  const Color& ambientColor() const { return ambient_; }
  void setAmbientColor(const Color& c) { ambient_ = c; }

  void prepareFrame();
  // The culling half of prepareFrame, on demand.
  void cull();
  // Headless runs draw nothing, so they skip the per-frame culling (renderers keep their last
  // visibility); cull() on demand still works.
  void setCullEachFrame(bool on) { cullEachFrame_ = on; }
  bool cullEachFrame() const { return cullEachFrame_; }
  std::size_t visibleRendererCount() const;

  void onRender() override { prepareFrame(); }

 private:
  bool cullEachFrame_ = true;
  template <class T>
  static void swapRemove(std::vector<T*>& v, T* p);

  Engine* engine_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<Renderer*> renderers_;
  std::vector<ParticleSystem*> particles_;
  Color ambient_{0.45f, 0.47f, 0.52f, 1.0f};
  std::uint64_t preparedFrame_ = ~std::uint64_t(0);
};

}  // namespace engine
