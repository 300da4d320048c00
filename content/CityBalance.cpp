#include "content/CityBalance.h"

#include <array>

#include "content/CityMaps.h"
#include "content/PropCatalogue.h"

namespace content {
namespace {

using G = CityBalance::Group;

// The balance table: what swallowing one object of each kind at its nominal size is worth, in raw
// score, which is also how much wider it makes the hole (a hole starts 1 wide, its opening 2 across).
// Objects built larger or smaller than nominal are worth their footprint's share.
//
// A hole sweeps ground in proportion to its width, so if things paid by their area a hole would double
// every few seconds as soon as houses fit, and the first minute would end the city. The worth per
// unit of ground therefore falls with size, and the match runs its arc:
// - People and street furniture (0.03 to 0.27) fit a fresh hole; eaten by the dozen along the
//   sidewalks they take it past the width of a car (4 and more) within the first half minute.
// - Trees, cars, benches and fountains (0.1 to 0.8) line every street and fill the car parks: on them
//   a hole reaches the small houses' width (6 and more) within the first minute. A car is worth less
//   than its size says because a car park holds hundreds of them.
// - Houses, cottages and shops (1 to 1.3) each add a sixth of a young hole's width; the suburb,
//   which has little else, lives on them.
// - Apartments, offices, warehouses and towers (1.4 to 2.9) fit only holes 12 to 30 wide: the
//   second minute of a good match. A tower is worth some forty people, not its volume.
// Covering a rival hole of width W is worth 0.785 x W x kMatchEatFactor, about a third of its width.
constexpr std::array kTable{
    // People and street furniture: what a fresh hole starts on.
    CityBalance::Entry{"person", G::Person, 0.065f},
    CityBalance::Entry{"cone", G::Prop, 0.043f},
    CityBalance::Entry{"hydrant", G::Prop, 0.043f},
    CityBalance::Entry{"bin", G::Prop, 0.054f},
    CityBalance::Entry{"mailbox", G::Prop, 0.054f},
    CityBalance::Entry{"bollard", G::Prop, 0.032f},
    CityBalance::Entry{"sign", G::Prop, 0.043f},
    CityBalance::Entry{"bench", G::Prop, 0.11f},
    CityBalance::Entry{"lamp", G::Prop, 0.076f},
    CityBalance::Entry{"bush", G::Tree, 0.076f},
    CityBalance::Entry{"crate", G::Prop, 0.076f},
    CityBalance::Entry{"barrel", G::Prop, 0.065f},
    CityBalance::Entry{"flowers", G::Prop, 0.076f},
    CityBalance::Entry{"umbrella", G::Prop, 0.15f},
    CityBalance::Entry{"kiosk", G::Prop, 0.27f},
    CityBalance::Entry{"phonebooth", G::Prop, 0.13f},
    CityBalance::Entry{"buoy", G::Prop, 0.054f},
    CityBalance::Entry{"hedge", G::Tree, 0.15f},
    CityBalance::Entry{"fence", G::Prop, 0.081f},
    // Trees, vehicles and small structures: the rest of the first minute.
    CityBalance::Entry{"tree", G::Tree, 0.15f},
    CityBalance::Entry{"pine", G::Tree, 0.15f},
    CityBalance::Entry{"bigtree", G::Tree, 0.4f},
    CityBalance::Entry{"palm", G::Tree, 0.27f},
    CityBalance::Entry{"car", G::Car, 0.16f},
    CityBalance::Entry{"taxi", G::Car, 0.16f},
    CityBalance::Entry{"van", G::Car, 0.2f},
    CityBalance::Entry{"forklift", G::Car, 0.096f},
    CityBalance::Entry{"busstop", G::Prop, 0.38f},
    CityBalance::Entry{"fountain", G::Prop, 0.72f},
    CityBalance::Entry{"statue", G::Prop, 0.32f},
    CityBalance::Entry{"container", G::Prop, 0.8f},
    CityBalance::Entry{"boat", G::Boat, 0.32f},
    CityBalance::Entry{"gazebo", G::Prop, 0.56f},
    CityBalance::Entry{"playground", G::Prop, 0.44f},
    CityBalance::Entry{"stall", G::Prop, 0.32f},
    CityBalance::Entry{"beachhut", G::Prop, 0.4f},
    CityBalance::Entry{"bus", G::Car, 0.48f},
    CityBalance::Entry{"truck", G::Car, 0.48f},
    // Small buildings: from the first minute on.
    CityBalance::Entry{"house", G::Building, 1.3f},
    CityBalance::Entry{"cottage", G::Building, 1.1f},
    CityBalance::Entry{"shop", G::Building, 1.0f},
    CityBalance::Entry{"gasstation", G::Building, 1.0f},
    CityBalance::Entry{"tank", G::Building, 0.54f},
    CityBalance::Entry{"lighthouse", G::Building, 0.63f},
    // Large buildings and the towers: the second minute of a good match.
    CityBalance::Entry{"apartment", G::Building, 1.4f},
    CityBalance::Entry{"crane", G::Building, 1.1f},
    CityBalance::Entry{"ship", G::Building, 1.6f},
    CityBalance::Entry{"warehouse", G::Building, 2.2f},
    CityBalance::Entry{"school", G::Building, 2.2f},
    CityBalance::Entry{"office", G::Building, 1.8f},
    CityBalance::Entry{"roundtower", G::Building, 2.5f},
    CityBalance::Entry{"tower", G::Building, 2.9f},
};

}  // namespace

const char* CityBalance::groupName(Group g) {
  switch (g) {
    case Group::Person:
      return "person";
    case Group::Car:
      return "car";
    case Group::Boat:
      return "boat";
    case Group::Tree:
      return "tree";
    case Group::Prop:
      return "prop";
    case Group::Building:
      return "building";
  }
  return "prop";
}

const CityBalance::Entry* CityBalance::find(std::string_view kind) {
  for (const Entry& e : kTable)
    if (e.kind == kind) return &e;
  return nullptr;
}

float CityBalance::worth(std::string_view kind, const engine::Vec3& size) {
  const Entry* e = find(kind);
  const PropKind* k = PropCatalogue::find(std::string(kind));
  if (!e || !k) return 0.0f;
  const float s = CityMaps::kWorldScale;
  const float nominal = k->size.x * k->size.z * s * s;
  if (!(nominal > 0.0f)) return 0.0f;
  return e->worth * (size.x * size.z) / nominal;
}

float CityBalance::eatFactor(std::string_view kind, const engine::Vec3& size) {
  const float volume = size.x * size.y * size.z;
  if (!(volume > 0.0f)) return 0.0f;
  return worth(kind, size) / (volume * kMatchEatFactor);
}

CityBalance::Group CityBalance::groupOf(std::string_view kind, bool isBuilding) {
  if (isBuilding) return Group::Building;
  if (const Entry* e = find(kind)) return e->group;
  return Group::Prop;
}

}  // namespace content
