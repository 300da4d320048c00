#pragma once

#include <string>
#include <string_view>

#include "engine/math/Types.h"

namespace content {

// What swallowing each kind of city object is worth, in one table (CityBalance.cpp), and the numbers
// that turn it into the objects' own value factors. A hole grows by exactly what it eats, so these
// worths set the pace of a match: tools/balance plays seeded matches and shows what a change does.
class CityBalance {
 public:
  // The report's groups of objects.
  enum class Group { Person, Car, Boat, Tree, Prop, Building };
  static const char* groupName(Group g);

  struct Entry {
    std::string_view kind;
    Group group;
    float worth;  // raw score at the kind's nominal size
  };
  // The table, one entry per kind of the prop catalogue.
  static const Entry* find(std::string_view kind);

  // The match's own factor in every gain (GameMenu.eatFactor), set by the city scene. Eating a hole
  // is worth its area times this, so it weighs a covered rival against the city's objects.
  static constexpr float kMatchEatFactor = 0.4f;

  // The object's own value factor (Unit.eatFactor) for a kind built at `size` (world units, its local
  // scale): its worth scaled by its footprint against the nominal one, divided by its volume and the
  // match factor, so that volume x factor x match factor gives back that worth. 0 for an unknown kind
  // or an empty size.
  static float eatFactor(std::string_view kind, const engine::Vec3& size);
  // The same worth in raw score.
  static float worth(std::string_view kind, const engine::Vec3& size);

  // The group of an object: whatever is marked a building is one (as the map's building count has it);
  // otherwise its kind's group, a prop for a kind the table does not know.
  static Group groupOf(std::string_view kind, bool isBuilding);
};

}  // namespace content
