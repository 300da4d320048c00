#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <unordered_map>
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

// An ordered list of renderer handles (the same renderer may be in it twice) whose removal of a
// renderer's first entry costs no search: a scene's teardown removes every entry one by one, which a
// plain list turns into a quadratic scan. Every entry carries a rising number, each renderer keeps
// the numbers of its entries, and an entry is found by number (the list stays sorted by it). A
// removed entry is blanked and the list closed up when it is next read.
template <class T>
class RendererList {
 public:
  using Entry = engine::Handle<T>;

  void add(T* item) {
    if (!item) return;
    items_.push_back({Entry(item), next_});
    where_[item].push_back(next_++);
  }
  void removeFirst(T* item) {
    auto found = where_.find(item);
    if (found == where_.end()) return;
    std::deque<std::uint64_t>& numbers = found->second;
    while (!numbers.empty()) {
      const std::uint64_t n = numbers.front();
      numbers.pop_front();
      // A number whose entry was dropped, or belongs to a gone renderer that had the same address,
      // is stale: the next one is tried.
      auto it = std::lower_bound(items_.begin(), items_.end(), n,
                                 [](const Item& i, std::uint64_t v) { return i.number < v; });
      if (it == items_.end() || it->number != n || it->blank || it->handle.peek() != item) continue;
      it->blank = true;
      it->handle.reset();
      ++blanks_;
      break;
    }
    if (numbers.empty()) where_.erase(found);
  }

  std::size_t size() const {
    closeUp();
    return items_.size();
  }
  bool empty() const { return size() == 0; }
  const Entry& operator[](std::size_t i) const {
    closeUp();
    return items_[i].handle;
  }
  // Calls visit(T&) for every entry whose renderer is alive, in order, and drops the others.
  template <class F>
  void sweep(F visit) {
    std::erase_if(items_, [&](Item& i) {
      T* r = i.handle.peek();
      if (r) visit(*r);
      return !r;
    });
    blanks_ = 0;
  }

 private:
  struct Item {
    Entry handle;
    std::uint64_t number = 0;
    bool blank = false;
  };
  void closeUp() const {
    if (blanks_ == 0) return;
    std::erase_if(items_, [](const Item& i) { return i.blank; });
    blanks_ = 0;
  }

  mutable std::vector<Item> items_;
  mutable std::size_t blanks_ = 0;
  std::unordered_map<const T*, std::deque<std::uint64_t>> where_;
  std::uint64_t next_ = 0;
};

// Culling on the arena camera: switches the drawing of registered renderers off outside the view and
// on again inside it, stops off-screen effects (particle systems tagged "FX") and returns off-screen
// particle objects to the pool. The work is spread over frames: meshes and skinned meshes every third
// frame, particles in a four-frame cycle (classify, return, stop again, rest). The mesh passes run
// only while frames are drawn; the particle cycle always runs, since it hands objects to the pool.
class VisibilityManager : public engine::Component {
 public:
  engine::Handle<engine::Camera> camera;
  RendererList<engine::MeshRenderer> meshRenderers;
  RendererList<engine::SkinnedMeshRenderer> skinnedMeshRenderers;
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
  void meshPass(RendererList<R>& list);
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
