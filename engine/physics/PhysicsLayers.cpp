/*
 * Keeps the process-wide layer names and a symmetric matrix with one 32-bit row per layer. Names
 * resolve to indices by a linear search. Single edits, meetOnly and defineTable all go through
 * setCollision, which writes both halves and advances the generation only when a bit really
 * changes; reset rewrites the rows directly and always advances it.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/core/Log.h"

namespace engine {

std::string PhysicsLayers::names_[kCount] = {"Default"};
std::uint32_t PhysicsLayers::matrix_[kCount] = {
    kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers,
    kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers,
    kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers,
    kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers, kAllLayers};
std::uint64_t PhysicsLayers::generation_ = 0;

bool PhysicsLayers::define(int index, const std::string& name) {
  if (!valid(index)) {
    Log::error("PhysicsLayers::define: layer index " + std::to_string(index) + " is outside 0..31");
    return false;
  }
  if (name.empty()) {
    Log::error("PhysicsLayers::define: layer " + std::to_string(index) + " needs a name");
    return false;
  }
  int existing = nameToLayer(name);
  // Finding the name on this same index is fine, so repeating a definition succeeds.
  if (existing >= 0 && existing != index) {
    Log::error("PhysicsLayers::define: the name \"" + name + "\" already belongs to layer " +
               std::to_string(existing));
    return false;
  }
  names_[index] = name;
  return true;
}

int PhysicsLayers::nameToLayer(std::string_view name) {
  // Unnamed layers store empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

const std::string& PhysicsLayers::layerToName(int index) {
  static const std::string none;
  return valid(index) ? names_[index] : none;
}

std::uint32_t PhysicsLayers::mask(std::initializer_list<std::string_view> names) {
  std::uint32_t m = 0;
  for (std::string_view n : names) {
    int layer = nameToLayer(n);
    if (layer < 0)
      Log::warning("PhysicsLayers::mask: no layer is named \"" + std::string(n) + "\"");
    else
      m |= 1u << layer;
  }
  return m;
}

std::uint32_t PhysicsLayers::maskOf(std::initializer_list<int> layers) {
  std::uint32_t m = 0;
  for (int layer : layers) m |= maskOf(layer);
  return m;
}

void PhysicsLayers::defineTable(std::initializer_list<Row> rows) {
  for (const Row& r : rows) define(r.index, r.name);
  // Each row also rewrites its column, so later rows win: if layer 1 lists 2 but the later row for
  // 2 omits 1, the pair ends up apart.
  for (const Row& r : rows) meetOnly(r.index, maskOf(r.meets));
}

void PhysicsLayers::meetOnly(int layer, std::uint32_t mask) {
  for (int other = 0; other < kCount; ++other) setCollision(layer, other, (mask >> other & 1u) != 0);
}

void PhysicsLayers::setCollision(int a, int b, bool collide) {
  if (!valid(a) || !valid(b)) {
    Log::error("PhysicsLayers::setCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
               " must both lie in 0..31");
    return;
  }
  std::uint32_t before = matrix_[a] >> b & 1u;
  // One half is enough to test because both are written together. Returning here spares worlds a
  // needless refilter.
  if (before == (collide ? 1u : 0u)) return;
  if (collide) {
    // For a = 3 and b = 5 this sets bit 5 of row 3, then bit 3 of row 5.
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  } else {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  }
  ++generation_;
}

void PhysicsLayers::reset() {
  for (int i = 0; i < kCount; ++i) {
    names_[i].clear();
    matrix_[i] = kAllLayers;
  }
  names_[0] = "Default";
  ++generation_;
}

}  // namespace engine
