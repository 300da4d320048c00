#include "city/Unit.h"

#include <algorithm>

#include "city/CityLayers.h"
#include "city/GameMenu.h"
#include "city/Hole.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "frontend/MatchMode.h"

namespace city {

UnitList Unit::list;
UnitGrid Unit::grid;
int Unit::counter = 0;
std::vector<engine::Handle<Unit>>* Unit::creditLog = nullptr;
// Object address to edible part, open addressing with linear probing: the rim and swallow
// triggers look an object up for every contact of every step, so a lookup is a multiply and a probe
// or two rather than a general hash map's bucket walk.
class Unit::ObjectTable {
 public:
  engine::Handle<Unit>* find(const engine::GameObject* g) {
    const std::size_t i = slotOf(g);
    return i == kNone ? nullptr : &slots_[i].unit;
  }
  // The entry for g, made empty if there was none.
  engine::Handle<Unit>& at(const engine::GameObject* g) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    std::size_t i = home(g);
    while (slots_[i].key && slots_[i].key != g) i = (i + 1) & mask_;
    if (!slots_[i].key) {
      slots_[i].key = g;
      ++count_;
    }
    return slots_[i].unit;
  }
  void erase(const engine::GameObject* g) {
    std::size_t gap = slotOf(g);
    if (gap == kNone) return;
    // Later entries of the run move back into the gap when their home slot allows, so a probe
    // never meets an empty slot before its key.
    for (std::size_t j = (gap + 1) & mask_; slots_[j].key; j = (j + 1) & mask_) {
      const std::size_t h = home(slots_[j].key);
      const bool stays = gap <= j ? (gap < h && h <= j) : (gap < h || h <= j);
      if (stays) continue;
      slots_[gap] = std::move(slots_[j]);
      gap = j;
    }
    slots_[gap].key = nullptr;
    slots_[gap].unit.reset();
    --count_;
  }

 private:
  static constexpr std::size_t kNone = ~std::size_t{0};
  struct Slot {
    const engine::GameObject* key = nullptr;
    engine::Handle<Unit> unit;
  };
  std::size_t home(const engine::GameObject* g) const {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(g));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  std::size_t slotOf(const engine::GameObject* g) const {
    if (slots_.empty()) return kNone;
    for (std::size_t i = home(g);; i = (i + 1) & mask_) {
      if (slots_[i].key == g) return i;
      if (!slots_[i].key) return kNone;
    }
  }
  void grow() {
    std::vector<Slot> old = std::move(slots_);
    const std::size_t size = std::max<std::size_t>(64, old.size() * 2);
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    shift_ = 64;
    for (std::size_t n = size; n > 1; n >>= 1) --shift_;
    for (Slot& s : old)
      if (s.key) {
        std::size_t i = home(s.key);
        while (slots_[i].key) i = (i + 1) & mask_;
        slots_[i] = std::move(s);
      }
  }
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  unsigned shift_ = 64;
  std::size_t count_ = 0;
};

Unit::ObjectTable Unit::byObject_;

Unit* Unit::of(const engine::GameObject& g) {
  // The entry is checked against the object, so a stale one (an object freed without its
  // components' onDestroy, its address reused) only costs the search.
  if (engine::Handle<Unit>* entry = byObject_.find(&g))
    if (Unit* u = entry->peek(); u && u->gameObject() == &g) return u;
  return g.getComponent<Unit>();
}

void Unit::MainReset() {
  grid.clear();
  for (Unit* u : list) u->registered_ = false;
  list.clear();
  counter = 0;
}

float Unit::value() const {
  const engine::Vec3 s = transform()->localScale();
  const float matchFactor = GameMenu::Instance ? GameMenu::Instance->eatFactor : GameMenu::kDefaultEatFactor;
  return s.x * s.y * s.z * eatFactor * matchFactor;
}

void Unit::refreshPosition() const {
  const engine::Transform* t = transform();
  positionVersion_ = t->version();
  position_ = t->position();
}

bool Unit::heldThisStep() const {
  return engine::Engine::exists() && heldAt == engine::Engine::current().clock().fixedTime;
}

float Unit::colliderHeight() const {
  const engine::BoxCollider* box = boxCollider.peek();
  return box ? box->size().y : 0.0f;
}

void Unit::unregister() {
  if (!registered_) return;
  registered_ = false;
  grid.remove(*this);
  list.remove(this);
}

void Unit::transformChanged() {
  if (registered_) grid.moved(*this);
}

void Unit::awake() {
  uniqID = counter++;
  // The first edible part on the object is the one getComponent finds; a stale entry is replaced.
  engine::Handle<Unit>& entry = byObject_.at(gameObject());
  if (Unit* u = entry.peek(); !u || u->gameObject() != gameObject()) entry = this;
}

void Unit::start() {
  gameObject()->setTag(kTagName);
  list.push_back(this);
  registered_ = true;
  transform()->setWatcher(this);
  grid.add(*this);
  if (!boxCollider) boxCollider = gameObject()->getComponent<engine::BoxCollider>();
  if (!meshRenderer) meshRenderer = gameObject()->getComponent<engine::MeshRenderer>();
  if (!rigidbody) rigidbody = gameObject()->getComponent<engine::Rigidbody>();
  // Dormant until a hole or a wake-up zone touches it: thousands of props cost no per-frame step.
  setEnabled(false);
}

bool Unit::beginFreeFall() {
  engine::Rigidbody* rb = rigidbody.peek();
  engine::Transform* t = transform();
  if (!rb || !rb->enabled() || !(t->position().y < kFreeFallBelow)) return false;
  fallVelocity_ = rb->velocity();
  fallGravity_ = engine::Physics::gravity();
  rb->setEnabled(false);
  for (engine::Collider* c : gameObject()->getComponents<engine::Collider>()) c->setEnabled(false);
  freeFall_ = true;
  fallVersion_ = t->version() - 1;  // not yet set by the fall
  return true;
}

void Unit::fall() {
  engine::Transform* t = transform();
  if (t->version() != fallVersion_) fallPosition_ = t->position();
  const float dt = engine::Time::deltaTime();
  fallVelocity_ += fallGravity_ * dt;
  fallPosition_ += fallVelocity_ * dt;
  if (const engine::Transform* p = t->parent()) {
    if (p->version() != parentVersion_) {
      parentVersion_ = p->version();
      toParent_ = p->worldToLocalMatrix();
      parentIsIdentity_ = toParent_ == glm::mat4(1.0f);
    }
    // A map's props sit under a root that does not move: the product would give the position back.
    t->setLocalPosition(parentIsIdentity_ ? fallPosition_
                                          : engine::Vec3(toParent_ * glm::vec4(fallPosition_, 1.0f)));
  } else {
    t->setLocalPosition(fallPosition_);
  }
  fallVersion_ = t->version();
  // What the search and the depth checks read: where the fall put it.
  positionVersion_ = fallVersion_;
  position_ = fallPosition_;
}

void Unit::update() {
  // The layer test is the common answer for an object awake on the ground, so it comes before the call.
  if (freeFall_ || (gameObject()->layer() == CityLayers::Falling && beginFreeFall())) fall();
  const GameMenu* menu = GameMenu::Instance;
  if (!menu || !menu->isStartGame) return;
  const float y = worldPosition().y;
  // Most frames of a fall are between the two depths with the credit given: nothing to settle.
  if ((!isEat && !isRemove && y < kCreditDepth) || y < kDestroyDepth) settle(*menu, y);
}

void Unit::settle(const GameMenu& menu, float y) {
  if (!isEat && !isRemove && y < kCreditDepth) {
    if (eatHoleUniqID != -1 || menu.gameType == frontend::MatchMode::Solo) {
      // Solo: the player's hole is the only hole, so whatever falls is the player's.
      if (menu.gameType == frontend::MatchMode::Solo) eatHoleUniqID = 0;
      isEat = true;
      if (creditLog) creditLog->emplace_back(this);
      const auto& holes = Hole::InstanceArray;
      if (eatHoleUniqID >= 0 && eatHoleUniqID < static_cast<int>(holes.size()))
        holes[static_cast<std::size_t>(eatHoleUniqID)]->eat(value());
      isRemove = true;
      // Finished with: no bot will look for it again, so its fall need not keep the grid in step.
      grid.remove(*this);
      transform()->setWatcher(nullptr);
      return;
    }
  }
  // A box is never of negative height: above kDestroyDepth nothing is deep enough yet.
  if (y < kDestroyDepth && y < kDestroyDepth - colliderHeight()) {
    unregister();
    engine::Engine::current().destroy(gameObject());
  }
}

void Unit::onDestroy() {
  unregister();
  if (transform()->watcher() == this) transform()->setWatcher(nullptr);
  if (engine::Handle<Unit>* entry = byObject_.find(gameObject()); entry && entry->peek() == this)
    byObject_.erase(gameObject());
}

}  // namespace city
