#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The project's 32 named physics layers and which pairs of them collide. A GameObject's layer() is
// an index into this table. Layers are project settings, shared by every engine in the process;
// physics worlds pick up a changed matrix at their next step (pairs are filtered again).
// Every layer collides with every layer until setCollision says otherwise; the matrix applies to
// trigger contacts as well as to solid contacts.
class PhysicsLayers {
 public:
  static constexpr int kCount = 32;
  static constexpr std::uint32_t kAllLayers = 0xffffffffu;
  static constexpr int kDefault = 0;  // "Default", the layer every object starts on

  // Names a layer; false (and a log line) for an index outside [0, 32), an empty name or a name
  // another layer already has. Renaming a layer is allowed.
  static bool define(int index, const std::string& name);
  // The layer with this name, or -1.
  static int nameToLayer(std::string_view name);
  // The name of a layer; empty when the layer is unnamed or out of range.
  static const std::string& layerToName(int index);
  // A query mask of the named layers; unknown names are logged and left out.
  static std::uint32_t mask(std::initializer_list<std::string_view> names);
  static std::uint32_t maskOf(int index) { return valid(index) ? (1u << index) : 0u; }
  // A query or collision mask of layer indices; indices outside [0, 32) are left out.
  static std::uint32_t maskOf(std::initializer_list<int> layers);

  // One row of a game mode's layer table: the index, its name and the layers it meets.
  struct Row {
    int index;
    const char* name;
    std::initializer_list<int> meets;
  };
  // Names every layer of the table, then sets each one's row (meetOnly) in table order, so a mode's
  // layers and their meetings read as one table.
  static void defineTable(std::initializer_list<Row> rows);

  // Symmetric: setCollision(a, b, x) also sets (b, a).
  static void setCollision(int a, int b, bool collide);
  // Sets a layer's whole row (and, by symmetry, column): it meets exactly the layers of the mask.
  static void meetOnly(int layer, std::uint32_t mask);
  static bool collides(int a, int b) { return valid(a) && valid(b) && (matrix_[a] >> b & 1u); }
  // The layers that collide with this one, as a mask.
  static std::uint32_t collisionMask(int layer) { return valid(layer) ? matrix_[layer] : 0u; }

  // Back to layer 0 "Default" only and a matrix where everything collides (tests use this).
  static void reset();
  // Bumped by every change of the matrix, so worlds can tell they must filter again.
  static std::uint64_t generation() { return generation_; }

  static bool valid(int index) { return index >= 0 && index < kCount; }

 private:
  static std::string names_[kCount];
  static std::uint32_t matrix_[kCount];
  static std::uint64_t generation_;
};

}  // namespace engine
