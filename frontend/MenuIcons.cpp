#include "frontend/MenuIcons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/render/TextureLibrary.h"
#include "frontend/IconCanvas.h"

namespace frontend {

using engine::Color;

namespace {

using Canvas = IconCanvas;

// Painted when first drawn, so a run without a window never pays for the pictures.
void add(const std::string& name, std::function<void(Canvas&)> draw) {
  auto& lib = engine::Engine::current().system<engine::TextureLibrary>();
  lib.addPainted(
      name, MenuIcons::kSize, MenuIcons::kSize,
      [draw = std::move(draw)] {
        Canvas c(MenuIcons::kSize, MenuIcons::kSize);
        draw(c);
        return c.take();
      },
      false, true);
}

const Color kBlue = Color::fromBytes(70, 157, 244);
const Color kRed = Color::fromBytes(244, 67, 54);
const Color kGreen = Color::fromBytes(76, 205, 110);
const Color kGold = Color::fromBytes(255, 200, 40);
const Color kBlock = Color::fromBytes(235, 235, 245);

}  // namespace

std::vector<std::string> MenuIcons::registerModeIcons() {
  std::vector<std::string> names;
  for (int i = 0; i < 4; ++i) names.push_back("menu/mode" + std::to_string(i));

  add(names[0], [](Canvas& c) {  // a hole among blocks waiting to be swallowed
    c.box(24, 30, 10, 14, kBlock);
    c.box(104, 26, 12, 10, kBlock);
    c.box(106, 100, 9, 15, kBlock);
    c.box(22, 102, 11, 9, kBlock);
    c.hole(64, 66, 34, kBlue);
  });

  add(names[1], [](Canvas& c) {  // crossed blades over a hole
    c.hole(64, 70, 30, kRed);
    c.line(22, 22, 106, 106, 10, kBlock);
    c.line(106, 22, 22, 106, 10, kBlock);
    c.line(22, 22, 106, 106, 4, kRed);
    c.line(106, 22, 22, 106, 4, kRed);
  });

  add(names[2], [](Canvas& c) {  // one hole under a star
    c.hole(64, 78, 32, kGreen);
    {
      std::vector<std::pair<float, float>> star;
      for (int k = 0; k < 10; ++k) {
        const float a = -1.5707964f + static_cast<float>(k) * 0.62831855f;
        const float r = (k % 2 == 0) ? 22.0f : 9.0f;
        star.emplace_back(64.0f + r * std::cos(a), 26.0f + r * std::sin(a));
      }
      // The star is concave: paint it as five triangles around a pentagon.
      std::vector<std::pair<float, float>> inner;
      for (int k = 1; k < 10; k += 2) inner.push_back(star[static_cast<std::size_t>(k)]);
      c.polygon(inner, kGold);
      for (int k = 0; k < 10; k += 2)
        c.polygon({star[static_cast<std::size_t>((k + 9) % 10)], star[static_cast<std::size_t>(k)],
                   star[static_cast<std::size_t>(k + 1)]},
                  kGold);
    }
  });

  add(names[3], [](Canvas& c) {  // two holes of two colours side by side
    c.hole(42, 70, 27, kBlue);
    c.hole(88, 58, 27, kRed);
    c.ring(64, 64, 58, 4, Color::fromBytes(255, 255, 255, 120));
  });
  return names;
}

std::string MenuIcons::registerPlayIcon() {
  const std::string name = "menu/play";
  add(name, [](Canvas& c) {
    c.disc(64, 64, 56, Color::fromBytes(255, 255, 255, 60));
    c.polygon({{48, 32}, {98, 64}, {48, 96}}, Color::white);
  });
  return name;
}

}  // namespace frontend
