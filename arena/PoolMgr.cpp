/*
 * Lends scene objects by template name and takes them back for reuse. The Get overloads all end in
 * take, which draws from the template's queue; when that is empty it makes a copy and sends it
 * through Push first, so new and returned objects follow one path. Queues, groups and queued ids
 * all belong to one root object and are dropped together when ensureRoot finds it gone.
 */
#include "arena/PoolMgr.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace arena {

PoolMgr& PoolMgr::Instance() {
  static PoolMgr* mgr = new PoolMgr();  // lives for the whole run, like the game's other registries
  return *mgr;
}

std::string PoolMgr::KeyOf(const std::string& objectName) {
  static const std::string clone = "(Clone)";
  std::string key = objectName;
  // The search resumes where the text was cut, so repeated marks go too: "Feed1.0(Clone)(Clone)"
  // becomes "Feed1.0".
  for (std::size_t at = key.find(clone); at != std::string::npos; at = key.find(clone, at))
    key.erase(at, clone.size());
  return key;
}

void PoolMgr::ensureRoot() {
  if (pool) return;
  // The previous scene's queues went with its objects.
  objectPool.clear();
  groups_.clear();
  queued_.clear();
  templateRotations_.clear();
  pool = engine::GameObject::create("ObjectPool");
}

// A group object that was destroyed is made again and its entry replaced.
engine::GameObject* PoolMgr::group(const std::string& key) {
  auto it = groups_.find(key);
  if (it != groups_.end())
    if (engine::GameObject* g = it->second.get()) return g;
  engine::GameObject* g = engine::GameObject::create(key + "Pool", pool->transform());
  groups_[key] = g;
  return g;
}

engine::GameObject* PoolMgr::Get(const std::string& templ) {
  return take(templ, nullptr, nullptr);
}

engine::GameObject* PoolMgr::Get(const std::string& templ, const engine::Vec3& pos) {
  return take(templ, &pos, nullptr);
}

engine::GameObject* PoolMgr::Get(const std::string& templ, const engine::Vec3& pos, const engine::Quat& rot) {
  return take(templ, &pos, &rot);
}

engine::GameObject* PoolMgr::take(const std::string& templ, const engine::Vec3* pos,
                                  const engine::Quat* rot) {
  ensureRoot();
  auto& queue = objectPool[templ];
  // Queued objects can be destroyed behind the pool's back (with a parent, by hand); skip them.
  while (!queue.empty() && !queue.front()) queue.pop_front();
  if (queue.empty()) {
    engine::Templates& templates = engine::Engine::current().templates();
    if (!templates.has(templ)) {
      engine::Log::error("PoolMgr: no template named \"" + templ + "\"");
      return nullptr;
    }
    engine::GameObject* copy =
        templates.instantiate(templ, static_cast<engine::Transform*>(nullptr));  // keeps the recipe's pose
    if (!copy) return nullptr;
    // Only the first copy's rotation is kept, read before the caller's rotation is applied below.
    templateRotations_.try_emplace(templ, copy->transform()->rotation());
    // Push files the copy under KeyOf of its name, which must equal templ for this queue to
    // receive it. The reference survives the insertion because unordered_map does not move its
    // elements.
    Push(copy);
    while (!queue.empty() && !queue.front()) queue.pop_front();
    if (queue.empty()) return nullptr;
  }
  engine::GameObject* obj = queue.front().get();
  queue.pop_front();
  // Without this the next Push would take the object for a waiting one and never queue it again.
  queued_.erase(obj->instanceId());
  if (rot) obj->transform()->setRotation(*rot);
  if (pos) obj->transform()->setPosition(*pos);
  obj->setActive(true);
  return obj;
}

void PoolMgr::Push(engine::GameObject* obj) {
  if (!obj || obj->isDestroyRequested()) return;
  ensureRoot();
  const std::string key = KeyOf(obj->name());
  if (queued_.insert(obj->instanceId()).second) objectPool[key].emplace_back(obj);
  obj->setActive(false);
  engine::GameObject* g = group(key);
  if (obj->transform()->parent() != g->transform()) obj->transform()->setParent(g->transform(), true);
}

engine::Quat PoolMgr::TemplateRotation(const std::string& templ) const {
  auto it = templateRotations_.find(templ);
  return it == templateRotations_.end() ? engine::Quat(1, 0, 0, 0) : it->second;
}

std::size_t PoolMgr::QueuedCount(const std::string& templ) const {
  auto it = objectPool.find(templ);
  if (it == objectPool.end()) return 0;
  std::size_t n = 0;
  // Destroyed objects stay in the queue until take skips them, so only live ones are counted.
  for (const auto& h : it->second)
    if (h) ++n;
  return n;
}

}  // namespace arena
