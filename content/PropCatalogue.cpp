/*
 * Builds the table of objects a city can hold, from traffic cones to tall towers, each put
 * together from simple solids. Palette helpers turn hex strings into colour lists, buildKinds
 * joins parts and colour lists into kinds, and the public lookups read one shared table that is
 * made on first use and not changed afterwards. An object's overall size and the boxes of its
 * parts are written by hand side by side, so a change to one usually needs the other adjusted too.
 */
#include "content/PropCatalogue.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

using engine::Color;
using engine::Vec3;

// Text that does not parse becomes white, so a mistyped colour shows up as a white part and not as
// an error.
Color hex(const char* h) {
  return Color::fromHex(h).value_or(Color::white);
}
std::vector<Color> hexes(std::initializer_list<const char*> list) {
  std::vector<Color> out;
  for (const char* h : list) out.push_back(hex(h));
  return out;
}

// The position is the middle of the part's underside, not its centre: a part at y 0.2 with height
// 0.12 ends at 0.32. Slot is an index into the kind's colour lists, and windows stays off unless
// asked for.
PropPart part(PropShape shape, Vec3 bottom, Vec3 size, int slot, bool windows = false) {
  return PropPart{shape, bottom, size, slot, windows};
}

// Colour choices shared by many kinds.
const std::vector<Color>& carPaint() {
  static const auto v = hexes({"#E84A5F", "#2F80ED", "#F2F2F2", "#2D2D34", "#F2C94C", "#27AE60", "#9B51E0",
                               "#F2994A", "#56CCF2", "#BDBDBD", "#8E3B46"});
  return v;
}
const std::vector<Color>& greens() {
  static const auto v = hexes({"#5DAE4B", "#4E9A3F", "#72C058", "#3F8A3A", "#86C95B"});
  return v;
}
const std::vector<Color>& walls() {
  static const auto v = hexes(
      {"#F3E6D0", "#E9D3B6", "#F6F1E7", "#D8C3A5", "#EED9C4", "#CFE3E8", "#F4D8CD", "#E6E1F0", "#FBE7A1"});
  return v;
}
const std::vector<Color>& glass() {
  static const auto v = hexes({"#7FB3D5", "#8FA9C4", "#6C9BC2", "#A9CCE3", "#9AB7C9", "#B5C7D3"});
  return v;
}
const std::vector<Color>& roofs() {
  static const auto v = hexes({"#C0504D", "#9E4A3A", "#6D6875", "#4F6D7A", "#B5651D", "#8C5E58"});
  return v;
}

// Makes the whole table in one pass. The local palettes serve several kinds or just give a list a
// readable name; they are copied into the kinds and are gone when the function returns. The order
// of the add calls is the order of the table.
std::vector<PropKind> buildKinds() {
  const auto dark = hexes({"#3A3F47"});
  const auto black = hexes({"#26282C"});
  const auto wood = hexes({"#A4744A", "#B98552", "#8E6240"});
  const auto stone = hexes({"#C9C3B6", "#B8B2A6"});
  const auto metal = hexes({"#8A9199", "#A3AAB2"});
  const auto white = hexes({"#F5F5F2"});
  const auto bark = hexes({"#7B5B3A", "#6B4E31"});
  const auto skin = hexes({"#F1C7A5", "#D9A47E", "#A8704C", "#7A4E31"});
  const auto shirts = hexes({"#E84A5F", "#2F80ED", "#F2C94C", "#27AE60", "#9B51E0", "#F2994A", "#FFFFFF"});
  const auto jeans = hexes({"#3B4A6B", "#2D2D34", "#6B5B4B", "#4A6B8A"});
  const auto bright = hexes({"#E84A5F", "#2F80ED", "#F2C94C", "#27AE60", "#F2994A", "#9B51E0", "#2EC4B6"});
  const auto containers =
      hexes({"#C0392B", "#2471A3", "#1E8449", "#D68910", "#148F77", "#7D3C98", "#A04000"});
  const auto water = hexes({"#7EC8E3"});
  const auto lampLight = hexes({"#FFF3B0"});
  const auto flowers = hexes({"#FF6F91", "#FFC75F", "#D65DB1", "#FF9671", "#F9F871"});

  std::vector<PropKind> k;
  // The position of a list in slots is the number the parts refer to: in the cone, slot 0 is the
  // orange, 1 the black foot and 2 the white band. Each slot number used by a part therefore needs
  // a list here, and inserting a list in the middle shifts the numbers after it.
  auto add = [&](std::string name, Vec3 size, bool building, std::vector<PropPart> parts,
                 std::vector<std::vector<Color>> slots) {
    k.push_back(PropKind{std::move(name), size, building, std::move(parts), std::move(slots)});
  };
  using S = PropShape;

  // Street furniture: what a fresh hole starts on.
  add("cone", {0.22f, 0.34f, 0.22f}, false,
      {part(S::Box, {0, 0, 0}, {0.22f, 0.03f, 0.22f}, 1),
       part(S::Cone, {0, 0.03f, 0}, {0.18f, 0.31f, 0.18f}, 0),
       part(S::Cylinder, {0, 0.14f, 0}, {0.12f, 0.05f, 0.12f}, 2)},
      {hexes({"#FF7A2F"}), black, white});
  // The dome starts at 0.2, inside the body that ends at 0.24, so no gap shows between them; its
  // top at 0.32 gives the height.
  add("hydrant", {0.18f, 0.32f, 0.18f}, false,
      {part(S::Cylinder, {0, 0, 0}, {0.14f, 0.24f, 0.14f}, 0),
       part(S::Sphere, {0, 0.2f, 0}, {0.15f, 0.12f, 0.15f}, 0),
       part(S::Box, {0, 0.12f, 0}, {0.18f, 0.05f, 0.06f}, 1)},
      {hexes({"#D7263D", "#F4D35E"}), metal});
  add("bin", {0.24f, 0.36f, 0.24f}, false,
      {part(S::Cylinder, {0, 0, 0}, {0.22f, 0.32f, 0.22f}, 0),
       part(S::Cylinder, {0, 0.32f, 0}, {0.24f, 0.04f, 0.24f}, 1)},
      {hexes({"#3C8D5A", "#59636E", "#2F6DB5"}), dark});
  add("mailbox", {0.2f, 0.42f, 0.16f}, false,
      {part(S::Box, {0, 0, 0}, {0.05f, 0.25f, 0.05f}, 1),
       part(S::Box, {0, 0.25f, 0}, {0.2f, 0.17f, 0.16f}, 0)},
      {hexes({"#2F6DB5", "#C0392B", "#F2C94C"}), dark});
  add("bollard", {0.12f, 0.3f, 0.12f}, false,
      {part(S::Cylinder, {0, 0, 0}, {0.1f, 0.25f, 0.1f}, 0),
       part(S::Sphere, {0, 0.2f, 0}, {0.12f, 0.1f, 0.12f}, 0)},
      {hexes({"#3A3F47", "#F2C94C"})});
  // The seat covers z from -0.11 to 0.15 and the backrest from -0.15 to -0.11, so they meet
  // without overlapping and together fill the depth of 0.3.
  add("bench", {0.75f, 0.36f, 0.3f}, false,
      {part(S::Box, {-0.3f, 0, 0}, {0.05f, 0.17f, 0.24f}, 1),
       part(S::Box, {0.3f, 0, 0}, {0.05f, 0.17f, 0.24f}, 1),
       part(S::Box, {0, 0.17f, 0.02f}, {0.75f, 0.05f, 0.26f}, 0),
       part(S::Box, {0, 0.2f, -0.13f}, {0.75f, 0.16f, 0.04f}, 0)},
      {wood, dark});
  add("lamp", {0.16f, 1.5f, 0.16f}, false,
      {part(S::Cylinder, {0, 0, 0}, {0.07f, 1.36f, 0.07f}, 0),
       part(S::Box, {0, 1.34f, 0}, {0.16f, 0.04f, 0.16f}, 0),
       part(S::Sphere, {0, 1.38f, 0}, {0.14f, 0.12f, 0.14f}, 1)},
      {dark, lampLight});
  // Legs, shirt and head stack without gaps: 0.22, then 0.42, then 0.55. Each has its own slot, so
  // clothes and skin vary independently.
  add("person", {0.22f, 0.55f, 0.16f}, false,
      {part(S::Box, {0, 0, 0}, {0.16f, 0.22f, 0.1f}, 1), part(S::Box, {0, 0.22f, 0}, {0.22f, 0.2f, 0.14f}, 0),
       part(S::Sphere, {0, 0.42f, 0}, {0.13f, 0.13f, 0.13f}, 2)},
      {shirts, jeans, skin});
  add("bush", {0.5f, 0.4f, 0.5f}, false, {part(S::Sphere, {0, 0, 0}, {0.5f, 0.4f, 0.5f}, 0)}, {greens()});
  // The band is 0.41 wide against 0.4 for the box. Surfaces at exactly the same depth would
  // flicker, so details that wrap a body are made slightly larger than it.
  add("crate", {0.4f, 0.4f, 0.4f}, false,
      {part(S::Box, {0, 0, 0}, {0.4f, 0.4f, 0.4f}, 0), part(S::Box, {0, 0.17f, 0}, {0.41f, 0.06f, 0.41f}, 1)},
      {wood, bark});
  add("barrel", {0.3f, 0.42f, 0.3f}, false,
      {part(S::Cylinder, {0, 0, 0}, {0.28f, 0.42f, 0.28f}, 0),
       part(S::Cylinder, {0, 0.1f, 0}, {0.3f, 0.03f, 0.3f}, 1),
       part(S::Cylinder, {0, 0.3f, 0}, {0.3f, 0.03f, 0.3f}, 1)},
      {hexes({"#B03A2E", "#2E86C1", "#7D8B3A", "#5D6D7E"}), dark});
  // Post and board overlap between 0.7 and 0.72, which hides the joint; the board is the thinner
  // of the two.
  add("sign", {0.3f, 1.0f, 0.06f}, false,
      {part(S::Box, {0, 0, 0}, {0.05f, 0.72f, 0.05f}, 1), part(S::Box, {0, 0.7f, 0}, {0.3f, 0.3f, 0.04f}, 0)},
      {hexes({"#2F6DB5", "#C0392B", "#27AE60", "#F2C94C"}), metal});
  add("flowers", {0.8f, 0.22f, 0.4f}, false,
      {part(S::Box, {0, 0, 0}, {0.8f, 0.14f, 0.4f}, 0),
       part(S::Box, {0, 0.14f, 0}, {0.74f, 0.08f, 0.34f}, 1)},
      {stone, flowers});
  // The pole ends at 0.86, a little inside the canopy that starts at 0.8. The wide cylinder at the
  // bottom is the table, in the same white slot as the pole.
  add("umbrella", {0.9f, 1.05f, 0.9f}, false,
      {part(S::Cylinder, {0, 0, 0}, {0.36f, 0.36f, 0.36f}, 1),
       part(S::Cylinder, {0, 0.36f, 0}, {0.04f, 0.5f, 0.04f}, 1),
       part(S::Cone, {0, 0.8f, 0}, {0.9f, 0.25f, 0.9f}, 0)},
      {bright, white});
  add("kiosk", {0.7f, 0.9f, 0.6f}, false,
      {part(S::Box, {0, 0, 0}, {0.64f, 0.72f, 0.54f}, 0), part(S::Box, {0, 0.72f, 0}, {0.7f, 0.08f, 0.6f}, 1),
       part(S::Box, {0, 0.35f, 0.27f}, {0.5f, 0.25f, 0.03f}, 2)},
      {bright, white, dark});
  // The second colour is wider than the booth (0.36 against 0.35) but less deep (0.3), so it shows
  // on the two x sides only.
  add("phonebooth", {0.35f, 0.95f, 0.35f}, false,
      {part(S::Box, {0, 0, 0}, {0.35f, 0.88f, 0.35f}, 0), part(S::Box, {0, 0.88f, 0}, {0.3f, 0.07f, 0.3f}, 0),
       part(S::Box, {0, 0.3f, 0}, {0.36f, 0.45f, 0.3f}, 1)},
      {hexes({"#C0392B"}), water});
  add("buoy", {0.3f, 0.42f, 0.3f}, false,
      {part(S::Sphere, {0, 0, 0}, {0.3f, 0.26f, 0.3f}, 0),
       part(S::Cone, {0, 0.22f, 0}, {0.14f, 0.2f, 0.14f}, 1)},
      {hexes({"#E74C3C", "#F39C12"}), white});
  add("hedge", {1.6f, 0.45f, 0.4f}, false, {part(S::Box, {0, 0, 0}, {1.6f, 0.45f, 0.4f}, 0)}, {greens()});
  add("fence", {1.6f, 0.4f, 0.08f}, false,
      {part(S::Box, {-0.75f, 0, 0}, {0.08f, 0.4f, 0.08f}, 0),
       part(S::Box, {0.75f, 0, 0}, {0.08f, 0.4f, 0.08f}, 0),
       part(S::Box, {0, 0.12f, 0}, {1.6f, 0.06f, 0.05f}, 0),
       part(S::Box, {0, 0.3f, 0}, {1.6f, 0.06f, 0.05f}, 0)},
      {white});

  // Middle sizes: trees, vehicles, fountains.
  add("tree", {0.8f, 1.6f, 0.8f}, false,
      {part(S::Cylinder, {0, 0, 0}, {0.14f, 0.7f, 0.14f}, 1),
       part(S::Sphere, {0, 0.6f, 0}, {0.8f, 1.0f, 0.8f}, 0)},
      {greens(), bark});
  // The cones overlap between 0.95 and 1.3, so the narrower upper one grows out of the lower one;
  // 0.95 plus 0.95 gives the height of 1.9.
  add("pine", {0.7f, 1.9f, 0.7f}, false,
      {part(S::Cylinder, {0, 0, 0}, {0.12f, 0.4f, 0.12f}, 1),
       part(S::Cone, {0, 0.35f, 0}, {0.7f, 0.95f, 0.7f}, 0),
       part(S::Cone, {0, 0.95f, 0}, {0.5f, 0.95f, 0.5f}, 0)},
      {hexes({"#2E7D4F", "#3B8B58", "#276B45"}), bark});
  // The upper crown is shifted by 0.1 for an uneven outline. It reaches 0.55 from the middle,
  // still within the 0.7 of the lower crown, so the footprint does not grow.
  add("bigtree", {1.4f, 2.6f, 1.4f}, false,
      {part(S::Cylinder, {0, 0, 0}, {0.22f, 1.0f, 0.22f}, 1),
       part(S::Sphere, {0, 0.9f, 0}, {1.4f, 1.3f, 1.4f}, 0),
       part(S::Sphere, {0.1f, 1.8f, -0.1f}, {0.9f, 0.8f, 0.9f}, 0)},
      {greens(), bark});
  // Two flat bars crossed at right angles make the leaves, and the sphere hides the place where
  // they meet the trunk.
  add("palm", {1.0f, 2.2f, 1.0f}, false,
      {part(S::Cylinder, {0, 0, 0}, {0.12f, 1.95f, 0.12f}, 1),
       part(S::Box, {0, 1.9f, 0}, {1.0f, 0.07f, 0.24f}, 0),
       part(S::Box, {0, 1.9f, 0}, {0.24f, 0.07f, 1.0f}, 0),
       part(S::Sphere, {0, 1.88f, 0}, {0.3f, 0.3f, 0.3f}, 0)},
      {hexes({"#4CAF50", "#43A047"}), hexes({"#A1887F"})});
  // Shared by the car and the taxi. Each axle is one cylinder lying along x, 0.86 long under a
  // body 0.82 wide, so its ends stick out by 0.02 on both sides and read as two wheels. The glass
  // is wider than the cabin but shorter, so it shows along the sides only.
  auto car = [&](std::string name, std::vector<Color> paint, bool topSign) {
    std::vector<PropPart> p{part(S::CylinderX, {0, 0, 0.56f}, {0.86f, 0.26f, 0.26f}, 2),
                            part(S::CylinderX, {0, 0, -0.56f}, {0.86f, 0.26f, 0.26f}, 2),
                            part(S::Box, {0, 0.1f, 0}, {0.82f, 0.28f, 1.8f}, 0),
                            part(S::Box, {0, 0.38f, -0.1f}, {0.72f, 0.22f, 0.95f}, 0),
                            part(S::Box, {0, 0.4f, -0.1f}, {0.74f, 0.13f, 0.9f}, 1)};
    if (topSign) p.push_back(part(S::Box, {0, 0.6f, -0.1f}, {0.3f, 0.05f, 0.12f}, 3));
    // Four colour lists are passed in both cases, so slot 3 exists on the plain car too, where no
    // part uses it.
    add(std::move(name), {0.86f, topSign ? 0.65f : 0.62f, 1.8f}, false, std::move(p),
        {std::move(paint), hexes({"#2B3A4A"}), black, white});
  };
  car("car", carPaint(), false);
  car("taxi", hexes({"#F6C90E"}), true);
  // The windscreen block sits towards +z, the end that is the front on this van and on the truck.
  add("van", {0.95f, 0.98f, 2.2f}, false,
      {part(S::CylinderX, {0, 0, 0.7f}, {0.96f, 0.28f, 0.28f}, 2),
       part(S::CylinderX, {0, 0, -0.7f}, {0.96f, 0.28f, 0.28f}, 2),
       part(S::Box, {0, 0.12f, 0}, {0.94f, 0.84f, 2.2f}, 0),
       part(S::Box, {0, 0.62f, 0.8f}, {0.96f, 0.24f, 0.5f}, 1)},
      {hexes({"#F2F2F2", "#BDBDBD", "#2F80ED", "#E84A5F"}), hexes({"#2B3A4A"}), black});
  add("busstop", {1.6f, 1.2f, 0.6f}, false,
      {part(S::Box, {0, 1.12f, 0}, {1.6f, 0.08f, 0.6f}, 0),
       part(S::Box, {0, 0.1f, -0.26f}, {1.5f, 1.02f, 0.05f}, 1),
       part(S::Box, {-0.76f, 0, 0}, {0.06f, 1.12f, 0.55f}, 0),
       part(S::Box, {0.76f, 0, 0}, {0.06f, 1.12f, 0.55f}, 0),
       part(S::Box, {0, 0.24f, -0.1f}, {1.2f, 0.05f, 0.24f}, 2)},
      {metal, water, wood});
  // The water ends at 0.32, just above the basin's 0.3, and is narrower, which leaves a stone ring
  // of 0.125 around it. Basin, column and bowl share the stone slot, so they get one colour.
  add("fountain", {2.2f, 1.0f, 2.2f}, false,
      {part(S::Cylinder, {0, 0, 0}, {2.2f, 0.3f, 2.2f}, 0),
       part(S::Cylinder, {0, 0.2f, 0}, {1.95f, 0.12f, 1.95f}, 1),
       part(S::Cylinder, {0, 0.3f, 0}, {0.3f, 0.4f, 0.3f}, 0),
       part(S::Cylinder, {0, 0.62f, 0}, {0.8f, 0.1f, 0.8f}, 0),
       part(S::Sphere, {0, 0.66f, 0}, {0.34f, 0.34f, 0.34f}, 1)},
      {stone, water});
  add("statue", {0.8f, 1.9f, 0.8f}, false,
      {part(S::Box, {0, 0, 0}, {0.8f, 0.7f, 0.8f}, 0),
       part(S::Cylinder, {0, 0.7f, 0}, {0.32f, 0.95f, 0.32f}, 1),
       part(S::Sphere, {0, 1.62f, 0}, {0.26f, 0.26f, 0.26f}, 1)},
      {stone, hexes({"#8C6D46", "#6F8F7A"})});
  add("container", {1.2f, 1.3f, 3.0f}, false,
      {part(S::Box, {0, 0, 0}, {1.2f, 1.3f, 3.0f}, 0),
       part(S::Box, {0, 0.05f, 1.46f}, {1.1f, 1.2f, 0.08f}, 1)},
      {containers, dark});
  // The fork reaches furthest forward, to z 0.545, and so takes up the front half of the 1.1
  // depth; the upright mast gives the height of 1.0.
  add("forklift", {0.6f, 1.0f, 1.1f}, false,
      {part(S::CylinderX, {0, 0, 0.2f}, {0.62f, 0.22f, 0.22f}, 2),
       part(S::CylinderX, {0, 0, -0.35f}, {0.62f, 0.22f, 0.22f}, 2),
       part(S::Box, {0, 0.08f, -0.1f}, {0.6f, 0.42f, 0.8f}, 0),
       part(S::Box, {0, 0.5f, -0.15f}, {0.56f, 0.45f, 0.05f}, 1),
       part(S::Box, {0, 0.93f, -0.15f}, {0.6f, 0.05f, 0.6f}, 1),
       part(S::Box, {0, 0, 0.38f}, {0.5f, 1.0f, 0.08f}, 1),
       part(S::Box, {0, 0.04f, 0.42f}, {0.45f, 0.04f, 0.25f}, 1)},
      {hexes({"#F2C94C", "#F2994A"}), dark, black});
  // The deck lies 0.01 above the hull's top and is smaller on all sides, so a coloured edge
  // remains. The mast, ending at 0.9, is the highest part.
  add("boat", {1.0f, 0.9f, 2.6f}, false,
      {part(S::Box, {0, 0, 0}, {1.0f, 0.35f, 2.6f}, 0), part(S::Box, {0, 0.3f, 0}, {0.94f, 0.06f, 2.5f}, 1),
       part(S::Box, {0, 0.35f, -0.35f}, {0.7f, 0.35f, 0.9f}, 1),
       part(S::Box, {0, 0.5f, -0.35f}, {0.72f, 0.12f, 0.92f}, 2),
       part(S::Cylinder, {0, 0.35f, 0.5f}, {0.05f, 0.55f, 0.05f}, 1)},
      {hexes({"#FFFFFF", "#C0392B", "#2471A3", "#16A085"}), white, hexes({"#2B3A4A"})});
  add("gazebo", {2.0f, 1.8f, 2.0f}, false,
      {part(S::Cylinder, {0, 0, 0}, {2.0f, 0.12f, 2.0f}, 0),
       part(S::Box, {0.75f, 0.12f, 0.75f}, {0.08f, 1.1f, 0.08f}, 1),
       part(S::Box, {-0.75f, 0.12f, 0.75f}, {0.08f, 1.1f, 0.08f}, 1),
       part(S::Box, {0.75f, 0.12f, -0.75f}, {0.08f, 1.1f, 0.08f}, 1),
       part(S::Box, {-0.75f, 0.12f, -0.75f}, {0.08f, 1.1f, 0.08f}, 1),
       part(S::Cone, {0, 1.2f, 0}, {2.0f, 0.6f, 2.0f}, 2)},
      {stone, white, roofs()});
  // One object holds a small roofed tower on the -x side and a swing on the +x side. The swing's
  // seat takes the roof's colour through the shared slot 2.
  add("playground", {1.6f, 1.3f, 1.2f}, false,
      {part(S::Box, {0, 0, 0}, {1.6f, 0.04f, 1.2f}, 0),
       part(S::Box, {-0.45f, 0.04f, 0}, {0.55f, 0.85f, 0.55f}, 1),
       part(S::Pyramid, {-0.45f, 0.89f, 0}, {0.65f, 0.4f, 0.65f}, 2),
       part(S::Box, {0.35f, 0.04f, 0.45f}, {0.06f, 1.0f, 0.06f}, 3),
       part(S::Box, {0.35f, 0.04f, -0.45f}, {0.06f, 1.0f, 0.06f}, 3),
       part(S::Box, {0.35f, 1.0f, 0}, {0.08f, 0.06f, 0.96f}, 3),
       part(S::Box, {0.35f, 0.3f, 0}, {0.2f, 0.04f, 0.3f}, 2)},
      {hexes({"#E9D8A6"}), hexes({"#F2994A", "#2F80ED", "#27AE60"}), hexes({"#E84A5F", "#F2C94C"}), metal});
  add("stall", {1.2f, 1.1f, 0.8f}, false,
      {part(S::Box, {0, 0, 0}, {1.2f, 0.5f, 0.8f}, 0),
       part(S::Box, {-0.55f, 0.5f, -0.35f}, {0.06f, 0.3f, 0.06f}, 0),
       part(S::Box, {0.55f, 0.5f, -0.35f}, {0.06f, 0.3f, 0.06f}, 0),
       part(S::Gable, {0, 0.8f, 0}, {1.2f, 0.3f, 0.8f}, 1)},
      {wood, bright});
  add("beachhut", {1.2f, 1.3f, 1.2f}, false,
      {part(S::Box, {0, 0, 0}, {1.1f, 0.9f, 1.1f}, 0), part(S::Pyramid, {0, 0.9f, 0}, {1.2f, 0.4f, 1.2f}, 1),
       part(S::Box, {0, 0.05f, 0.55f}, {0.35f, 0.6f, 0.03f}, 2)},
      {hexes({"#56CCF2", "#F2C94C", "#EB5757", "#6FCF97", "#F7F7F7"}), white, wood});

  // Large vehicles and small buildings.
  add("bus", {1.1f, 1.3f, 4.2f}, false,
      {part(S::CylinderX, {0, 0, 1.4f}, {1.12f, 0.32f, 0.32f}, 2),
       part(S::CylinderX, {0, 0, -1.4f}, {1.12f, 0.32f, 0.32f}, 2),
       part(S::Box, {0, 0.14f, 0}, {1.1f, 1.08f, 4.2f}, 0),
       part(S::Box, {0, 0.62f, 0}, {1.12f, 0.36f, 4.0f}, 1),
       part(S::Box, {0, 1.22f, 0}, {1.0f, 0.08f, 3.8f}, 3)},
      {hexes({"#E53935", "#FDD835", "#43A047", "#1E88E5"}), hexes({"#2B3A4A"}), black, white});
  // Cab and cargo box are separate bodies with their own colour lists: the box ends at z 0.8 and
  // the cab starts at 0.9, and together they span the length of 3.8. Two of the three axles carry
  // the box.
  add("truck", {1.1f, 1.45f, 3.8f}, false,
      {part(S::CylinderX, {0, 0, 1.3f}, {1.12f, 0.32f, 0.32f}, 3),
       part(S::CylinderX, {0, 0, -0.6f}, {1.12f, 0.32f, 0.32f}, 3),
       part(S::CylinderX, {0, 0, -1.4f}, {1.12f, 0.32f, 0.32f}, 3),
       part(S::Box, {0, 0.14f, 1.4f}, {1.1f, 0.9f, 1.0f}, 0),
       part(S::Box, {0, 0.62f, 1.45f}, {1.12f, 0.3f, 0.9f}, 2),
       part(S::Box, {0, 0.14f, -0.55f}, {1.1f, 1.3f, 2.7f}, 1)},
      {carPaint(), hexes({"#F5F5F2", "#D5D8DC", "#A9744F", "#85929E"}), hexes({"#2B3A4A"}), black});
  // The roof overhangs the walls by 0.1 on each side, which is why the footprint is 2.6 and not
  // 2.4. The chimney starts inside the roof and ends at 2.1, above the roof surface at that spot
  // (about 1.94).
  add("house", {2.6f, 2.4f, 2.6f}, true,
      {part(S::Box, {0, 0, 0}, {2.4f, 1.4f, 2.4f}, 0, true),
       part(S::Pyramid, {0, 1.4f, 0}, {2.6f, 1.0f, 2.6f}, 1),
       part(S::Box, {0, 0, 1.2f}, {0.4f, 0.7f, 0.06f}, 2),
       part(S::Box, {0.6f, 1.5f, 0.3f}, {0.25f, 0.6f, 0.25f}, 3)},
      {walls(), roofs(), wood, hexes({"#8D6E63"})});
  add("cottage", {2.6f, 2.3f, 2.0f}, true,
      {part(S::Box, {0, 0, 0}, {2.4f, 1.3f, 1.8f}, 0, true),
       part(S::Gable, {0, 1.3f, 0}, {2.6f, 1.0f, 2.0f}, 1),
       part(S::Box, {0.5f, 0, 0.9f}, {0.4f, 0.7f, 0.06f}, 2)},
      {walls(), roofs(), wood});
  // The body is moved back by 0.2 so that the awning, which reaches z 1.5, still lies within the
  // depth of 3.0; body and awning together use it from -1.5 to 1.5.
  add("shop", {4.0f, 2.0f, 3.0f}, true,
      {part(S::Box, {0, 0, -0.2f}, {4.0f, 1.7f, 2.6f}, 0, true),
       part(S::Box, {0, 1.7f, -0.2f}, {4.0f, 0.3f, 2.6f}, 3),
       part(S::Box, {0, 0.95f, 1.25f}, {3.6f, 0.08f, 0.5f}, 1),
       part(S::Box, {0, 1.25f, 1.1f}, {2.0f, 0.35f, 0.06f}, 2)},
      {walls(), bright, white, hexes({"#5D6D7E", "#7B7D7D"})});
  // The canopy alone sets the 5.0 by 3.5 footprint. Beneath it stand just two posts and two pumps,
  // so most of that area is open at ground level.
  add("gasstation", {5.0f, 2.3f, 3.5f}, true,
      {part(S::Box, {-1.8f, 0, 0}, {0.25f, 1.95f, 0.25f}, 1),
       part(S::Box, {1.8f, 0, 0}, {0.25f, 1.95f, 0.25f}, 1),
       part(S::Box, {-1.8f, 0, 0.6f}, {0.35f, 0.6f, 0.4f}, 2),
       part(S::Box, {1.8f, 0, 0.6f}, {0.35f, 0.6f, 0.4f}, 2),
       part(S::Box, {0, 1.95f, 0}, {5.0f, 0.35f, 3.5f}, 0)},
      {hexes({"#E53935", "#1E88E5", "#43A047"}), white, hexes({"#F2C94C"})});
  add("warehouse", {10.0f, 3.6f, 7.0f}, true,
      {part(S::Box, {0, 0, 0}, {10.0f, 2.4f, 7.0f}, 0), part(S::Gable, {0, 2.4f, 0}, {10.0f, 1.2f, 7.0f}, 1),
       part(S::Box, {-2.5f, 0, 3.47f}, {2.0f, 1.8f, 0.06f}, 2),
       part(S::Box, {2.5f, 0, 3.47f}, {2.0f, 1.8f, 0.06f}, 2)},
      {hexes({"#AAB7B8", "#7FA7C9", "#D5C4A1", "#A3B18A"}), hexes({"#6D7B8D", "#8E5B4B"}), dark});
  add("school", {10.0f, 3.6f, 6.0f}, true,
      {part(S::Box, {0, 0, 0}, {10.0f, 3.2f, 6.0f}, 0, true),
       part(S::Box, {0, 3.2f, 0}, {10.0f, 0.3f, 6.0f}, 1),
       part(S::Box, {0, 0, 2.96f}, {1.6f, 1.1f, 0.08f}, 2),
       part(S::Box, {3.5f, 3.5f, 0}, {0.3f, 0.1f, 0.3f}, 1)},
      {hexes({"#F0B27A", "#E59866"}), hexes({"#7B7D7D"}), dark});
  // The stripe is 2.42 across on a tank of 2.4, enough to stand clear of the wall.
  add("tank", {2.4f, 2.8f, 2.4f}, true,
      {part(S::Cylinder, {0, 0, 0}, {2.4f, 2.4f, 2.4f}, 0),
       part(S::Cone, {0, 2.4f, 0}, {2.4f, 0.4f, 2.4f}, 0),
       part(S::Cylinder, {0, 1.0f, 0}, {2.42f, 0.12f, 2.42f}, 1)},
      {white, hexes({"#C0392B", "#2471A3"})});
  // Foot, shaft, lamp room and cap stack up at 0.8, 5.8 and 6.4 to the full 7.0. The bands are
  // 0.02 wider than the shaft, and the cap shares their slot, so it always matches them.
  add("lighthouse", {1.8f, 7.0f, 1.8f}, true,
      {part(S::Cylinder, {0, 0, 0}, {1.8f, 0.8f, 1.8f}, 0),
       part(S::Cylinder, {0, 0.8f, 0}, {1.3f, 5.0f, 1.3f}, 1),
       part(S::Cylinder, {0, 2.6f, 0}, {1.32f, 0.8f, 1.32f}, 2),
       part(S::Cylinder, {0, 4.4f, 0}, {1.32f, 0.8f, 1.32f}, 2),
       part(S::Cylinder, {0, 5.8f, 0}, {1.0f, 0.6f, 1.0f}, 3),
       part(S::Cone, {0, 6.4f, 0}, {1.2f, 0.6f, 1.2f}, 2)},
      {stone, white, hexes({"#D7263D"}), lampLight});
  // An open portal: the legs leave 2.4 clear between their inner faces along x, and the beam box
  // resting on them starts at 7.0.
  add("crane", {3.0f, 9.0f, 6.0f}, true,
      {part(S::Box, {-1.35f, 0, -2.7f}, {0.3f, 7.0f, 0.3f}, 0),
       part(S::Box, {1.35f, 0, -2.7f}, {0.3f, 7.0f, 0.3f}, 0),
       part(S::Box, {-1.35f, 0, 2.7f}, {0.3f, 7.0f, 0.3f}, 0),
       part(S::Box, {1.35f, 0, 2.7f}, {0.3f, 7.0f, 0.3f}, 0),
       part(S::Box, {0, 7.0f, 0}, {3.0f, 0.7f, 6.0f}, 0),
       part(S::Box, {0, 7.7f, 1.5f}, {1.2f, 1.0f, 1.2f}, 1),
       part(S::Box, {0, 7.7f, -2.2f}, {2.0f, 0.8f, 1.4f}, 2)},
      {hexes({"#F2C94C", "#E74C3C", "#2E86C1"}), white, dark});
  // Slot 4 takes the container colours for the cargo block on deck. The funnel starts at 2.9, the
  // top of the deckhouse, and gives the full height of 3.6.
  add("ship", {3.2f, 3.6f, 10.0f}, true,
      {part(S::Box, {0, 0, 0}, {3.2f, 1.4f, 10.0f}, 0), part(S::Box, {0, 1.4f, 0}, {3.0f, 0.1f, 9.6f}, 1),
       part(S::Box, {0, 1.5f, -3.6f}, {2.4f, 1.4f, 2.0f}, 1),
       part(S::Box, {0, 2.4f, -3.6f}, {2.45f, 0.3f, 2.05f}, 3),
       part(S::Cylinder, {0, 2.9f, -3.8f}, {0.7f, 0.7f, 0.7f}, 2),
       part(S::Box, {0, 1.5f, 1.2f}, {2.6f, 1.0f, 5.0f}, 4)},
      {hexes({"#1B2631", "#922B21", "#1F618D"}), white, hexes({"#E67E22", "#F1C40F"}), hexes({"#2B3A4A"}),
       containers});

  // Tall buildings.
  add("apartment", {5.5f, 7.4f, 4.5f}, true,
      {part(S::Box, {0, 0, 0}, {5.5f, 7.0f, 4.5f}, 0, true),
       part(S::Box, {0, 7.0f, 0}, {5.5f, 0.2f, 4.5f}, 1),
       part(S::Box, {1.2f, 7.2f, 0.5f}, {1.2f, 0.2f, 1.0f}, 1)},
      {walls(), hexes({"#7B7D7D", "#5D6D7E", "#A04000"})});
  // Layers add up exactly: 11.5 for the body, 0.3 for the roof slab and 0.2 for the box on top
  // make 12.0.
  add("office", {6.0f, 12.0f, 6.0f}, true,
      {part(S::Box, {0, 0, 0}, {6.0f, 11.5f, 6.0f}, 0, true),
       part(S::Box, {0, 11.5f, 0}, {6.0f, 0.3f, 6.0f}, 1),
       part(S::Box, {0, 11.8f, 0}, {2.4f, 0.2f, 2.4f}, 1)},
      {glass(), hexes({"#5D6D7E", "#34495E"})});
  // The base is 8 wide and takes wall colours, the shaft 6.5 wide and takes glass. The footprint
  // is that of the base, so the shaft stands back by 0.75 on each side; 2.5, 18.0, 0.3 and 1.2 add
  // up to 22.
  add("tower", {8.0f, 22.0f, 8.0f}, true,
      {part(S::Box, {0, 0, 0}, {8.0f, 2.5f, 8.0f}, 2, true),
       part(S::Box, {0, 2.5f, 0}, {6.5f, 18.0f, 6.5f}, 0, true),
       part(S::Box, {0, 20.5f, 0}, {6.7f, 0.3f, 6.7f}, 1),
       part(S::Pyramid, {0, 20.8f, 0}, {4.0f, 1.2f, 4.0f}, 1)},
      {glass(), hexes({"#34495E", "#1B4F72", "#7D6608"}), walls()});
  add("roundtower", {7.0f, 18.0f, 7.0f}, true,
      {part(S::Cylinder, {0, 0, 0}, {7.0f, 16.5f, 7.0f}, 0, true),
       part(S::Cylinder, {0, 16.5f, 0}, {6.4f, 0.4f, 6.4f}, 1),
       part(S::Cone, {0, 16.9f, 0}, {1.6f, 1.1f, 1.6f}, 1)},
      {glass(), hexes({"#5D6D7E", "#922B21"})});
  return k;
}

}  // namespace

// The table is made at the first call and then lives until the program ends. Nothing here changes
// it later, so references and pointers into it stay valid.
const std::vector<PropKind>& PropCatalogue::kinds() {
  static const std::vector<PropKind> all = buildKinds();
  return all;
}

// Compares names exactly, case included, from the front of the table, so the first of two equal
// names would win. An unknown name gives null, which callers have to check.
const PropKind* PropCatalogue::find(const std::string& name) {
  for (const PropKind& k : kinds())
    if (k.name == name) return &k;
  return nullptr;
}

}  // namespace content
