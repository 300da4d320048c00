#pragma once

#include <cstdint>
#include <vector>

namespace frontend {

// The textured skins' pictures, drawn from code: sixteen patterns a player tells apart at a glance on
// a hole's rim (candy stripes, checks, stars, rainbow rings, a sunset, dots, zigzags, camouflage, a
// swirl, honeycomb, a galaxy, leopard spots, flames, argyle, a colour wheel, tartan). Registered as
// "skins/1" ... "skins/<count>"; beyond sixteen the patterns repeat with shifted colours.
class SkinPictures {
 public:
  static constexpr int kSize = 256;
  static constexpr int kPatternCount = 16;
  // RGBA rows of pattern `index` (0-based), size x size.
  static std::vector<std::uint8_t> draw(int index);
  static void registerAll(int count);
};

}  // namespace frontend
