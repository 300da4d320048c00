/*
 * Draws the shop's pictures from simple shapes and registers them by name in the running engine's
 * texture library. registerAll hands a drawing function for each picture to add, which wraps it in
 * a painter that creates an IconCanvas, runs the drawing and gives back the pixels. Painting
 * happens later than registration, so a drawing function must own whatever it uses. Shapes drawn
 * later cover earlier ones, which makes the order of calls inside a picture matter.
 */
#include "frontend/ShopIcons.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/TextureLibrary.h"
#include "frontend/Goods.h"
#include "frontend/IconCanvas.h"
#include "frontend/Upgrades.h"

namespace frontend {

using engine::Color;

namespace {

// Painted when first drawn, so a run without a window never pays for the pictures.
void add(const std::string& name, int width, int height, std::function<void(IconCanvas&)> draw) {
  // The painter keeps its own copy of the size and takes over draw, since both are needed after
  // add has returned.
  engine::Engine::current().system<engine::TextureLibrary>().addPainted(
      name, width, height,
      [width, height, draw = std::move(draw)] {
        IconCanvas c(width, height);
        draw(c);
        return c.take();
      },
      false, true);
}

const Color kWhite = Color::white;
const Color kGold = Color::fromBytes(255, 200, 40);
const Color kGoldDark = Color::fromBytes(214, 150, 20);
const Color kBlue = Color::fromBytes(70, 157, 244);
const Color kRed = Color::fromBytes(235, 64, 52);
const Color kGreen = Color::fromBytes(76, 205, 110);
const Color kSteel = Color::fromBytes(210, 216, 228);
const Color kDark = Color::fromBytes(14, 16, 28);

// A bar of n cells, empty (dim) or full (bright green to gold), 256 x 32 pixels.
void bar(const std::string& name, int n, bool full) {
  add(name, 256, 32, [n, full](IconCanvas& c) {
    // n cells and n + 1 gaps fill the width: six cells are (256 - 42) / 6 = 35.7 wide, three are
    // 77.3. n must be at least 1.
    const float gap = 6.0f, w = (256.0f - gap * static_cast<float>(n + 1)) / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
      const float x = gap + static_cast<float>(i) * (w + gap) + w * 0.5f;
      // Runs from 0 at the first cell to 1 at the last; a single cell takes 0, which avoids
      // dividing by n - 1 = 0.
      const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
      const Color on = Color::lerp(kGreen, kGold, t);
      // box takes half sizes. Empty and full bars share this geometry, so one laid over the other
      // matches cell for cell.
      c.box(x, 16.0f, w * 0.5f - 2.0f, 9.0f, full ? on : Color::fromBytes(255, 255, 255, 46));
    }
  });
}

}  // namespace

void ShopIcons::registerAll() {
  // The shop, colour and map panels each ask for them while the scene is built; registered once per engine.
  if (engine::Engine::current().system<engine::TextureLibrary>().contains(kDisc)) return;
  add(Upgrades::picture(GoodsName::Speed), 128, 128, [](IconCanvas& c) {  // two chevrons racing right
    c.disc(64, 64, 58, Color::fromBytes(70, 157, 244, 60));
    c.line(34, 36, 60, 64, 12, kWhite);
    c.line(60, 64, 34, 92, 12, kWhite);
    // The second chevron is the first one moved right by 32.
    c.line(66, 36, 92, 64, 12, kBlue);
    c.line(92, 64, 66, 92, 12, kBlue);
  });

  add(Upgrades::picture(GoodsName::Bigger), 128, 128, [](IconCanvas& c) {  // a hole with arrows pointing out
    c.hole(64, 64, 26, kGreen);
    for (int k = 0; k < 4; ++k) {
      // The arrows point along the diagonals, 45 degrees plus quarter turns. (-sa, ca) is the
      // sideways direction, which spreads the head 9 to each side at distance 46, with the tip at
      // 60.
      const float a = 0.7853982f + static_cast<float>(k) * 1.5707964f;
      const float ca = std::cos(a), sa = std::sin(a);
      c.line(64 + 38 * ca, 64 + 38 * sa, 64 + 56 * ca, 64 + 56 * sa, 7, kWhite);
      c.polygon({{64 + 60 * ca, 64 + 60 * sa},
                 {64 + 46 * ca - 9 * sa, 64 + 46 * sa + 9 * ca},
                 {64 + 46 * ca + 9 * sa, 64 + 46 * sa - 9 * ca}},
                kWhite);
    }
  });

  add(Upgrades::picture(GoodsName::Magnet), 128, 128,
      [](IconCanvas& c) {  // a horseshoe magnet, its steel tips up
        // Twelve strokes of 15 degrees make the lower half circle from (94, 70) to (34, 70),
        // exactly where the two legs end.
        for (int k = 0; k < 12; ++k) {
          const float a0 = static_cast<float>(k) * 0.2617994f, a1 = static_cast<float>(k + 1) * 0.2617994f;
          c.line(64 + 30 * std::cos(a0), 70 + 30 * std::sin(a0), 64 + 30 * std::cos(a1),
                 70 + 30 * std::sin(a1), 20, kRed);
        }
        c.line(34, 36, 34, 70, 20, kRed);
        c.line(94, 36, 94, 70, 20, kRed);
        c.box(34, 28, 10, 9, kSteel);
        c.box(94, 28, 10, 9, kSteel);
      });

  add(Upgrades::picture(GoodsName::Unmatched), 128, 128, [](IconCanvas& c) {  // a shield with a star
    c.polygon({{64, 12}, {108, 28}, {104, 72}, {64, 116}, {24, 72}, {20, 28}}, kGold);
    // Set inside the first outline, so a lighter gold border stays visible around it.
    c.polygon({{64, 24}, {96, 36}, {93, 70}, {64, 102}, {35, 70}, {32, 36}}, kGoldDark);
    c.line(64, 38, 64, 88, 8, kWhite);
    c.line(44, 58, 84, 58, 8, kWhite);
  });

  add(Upgrades::picture(GoodsName::MoreTime), 128, 128, [](IconCanvas& c) {  // a clock face
    c.disc(64, 66, 50, kWhite);
    c.disc(64, 66, 42, Color::fromBytes(230, 240, 255));
    // Ticks every 30 degrees, from radius 34 to 40, stay inside the face of radius 42.
    for (int k = 0; k < 12; ++k) {
      const float a = static_cast<float>(k) * 0.5235988f;
      c.line(64 + 34 * std::cos(a), 66 + 34 * std::sin(a), 64 + 40 * std::cos(a), 66 + 40 * std::sin(a), 3,
             kDark);
    }
    c.line(64, 66, 64, 36, 6, kDark);
    c.line(64, 66, 86, 66, 5, kBlue);
    // Drawn after both hands to cover the point where they meet.
    c.disc(64, 66, 5, kRed);
    c.box(64, 12, 10, 6, kWhite);
  });

  // The cell count follows kMaxLevel although the names say level6; the three-level pair below is
  // fixed at 3.
  bar(kLevel6Background, Upgrades::kMaxLevel, false);
  bar(kLevel6Fill, Upgrades::kMaxLevel, true);
  bar(Goods::kLevel3Background, 3, false);
  bar(Goods::kLevel3Fill, 3, true);

  add(kCoin, 64, 64, [](IconCanvas& c) {
    c.disc(32, 32, 28, kGoldDark);
    // Smaller and 2 pixels higher than the dark disc, which leaves a dark edge of 5 below and 1
    // above, like a coin's thickness.
    c.disc(32, 30, 25, kGold);
    c.ring(32, 30, 17, 3, Color::fromBytes(255, 236, 150));
    c.box(32, 30, 3, 10, Color::fromBytes(255, 236, 150));
  });

  add(kVideo, 96, 64, [](IconCanvas& c) {
    c.box(48, 32, 42, 26, Color::fromBytes(255, 149, 0));
    c.polygon({{38, 18}, {64, 32}, {38, 46}}, kWhite);
  });

  add(kCheck, 64, 64, [](IconCanvas& c) {
    c.disc(32, 32, 29, Color::fromBytes(255, 255, 255));
    c.disc(32, 32, 25, kGreen);
    c.line(18, 33, 28, 43, 7, kWhite);
    c.line(28, 43, 47, 22, 7, kWhite);
  });

  // Must stay the last one added: registerAll takes its presence as the sign that the whole set is
  // registered.
  add(kDisc, 64, 64, [](IconCanvas& c) { c.disc(32, 32, 30, kWhite); });
}

}  // namespace frontend
