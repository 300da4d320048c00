#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace arena {

// Reuses template copies instead of making and destroying them. A plain object for the whole run
// (created on first use); its scene objects live in the running scene under the root "ObjectPool",
// one group "<template>Pool" per template. Objects are keyed by their name with every "(Clone)"
// removed, so a copy always returns to its template's first-in-first-out queue. The first Get after
// the root is gone (a scene load, a fresh engine) starts an empty pool.
class PoolMgr {
 public:
  static PoolMgr& Instance();

  // An active object made from the template: the oldest queued one, or a fresh copy. Rotation is set
  // before position, activation comes last. An unknown template is logged and gives null.
  engine::GameObject* Get(const std::string& templ);
  engine::GameObject* Get(const std::string& templ, const engine::Vec3& pos);
  engine::GameObject* Get(const std::string& templ, const engine::Vec3& pos, const engine::Quat& rot);
  // Queues and deactivates the object and moves it under its group (world pose kept). An object that
  // is already waiting in its queue is not queued a second time: handing one object to two users
  // would silently take it away from the first.
  void Push(engine::GameObject* obj);

  // The rotation a fresh copy of the template had when it was made (identity before the first copy),
  // for callers that want "the template's rotation" for a reused copy.
  engine::Quat TemplateRotation(const std::string& templ) const;
  // Objects waiting in the template's queue.
  std::size_t QueuedCount(const std::string& templ) const;
  engine::GameObject* Root() const { return pool.get(); }

  static std::string KeyOf(const std::string& objectName);

  // Template name -> waiting objects (oldest first).
  std::unordered_map<std::string, std::deque<engine::Handle<engine::GameObject>>> objectPool;
  engine::Handle<engine::GameObject> pool;

 private:
  PoolMgr() = default;
  engine::GameObject* take(const std::string& templ, const engine::Vec3* pos, const engine::Quat* rot);
  void ensureRoot();
  engine::GameObject* group(const std::string& key);

  std::unordered_map<std::string, engine::Handle<engine::GameObject>> groups_;
  std::unordered_map<std::string, engine::Quat> templateRotations_;
  std::unordered_set<std::uint64_t> queued_;
};

}  // namespace arena
