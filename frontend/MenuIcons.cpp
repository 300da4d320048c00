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

void add(const std::string& name, Canvas& c) {
  auto& lib = engine::Engine::current().system<engine::TextureLibrary>();
  lib.add(name, c.width(), c.height(), c.take(), false, true);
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

  Canvas classic;  // a hole among blocks waiting to be swallowed
  classic.box(24, 30, 10, 14, kBlock);
  classic.box(104, 26, 12, 10, kBlock);
  classic.box(106, 100, 9, 15, kBlock);
  classic.box(22, 102, 11, 9, kBlock);
  classic.hole(64, 66, 34, kBlue);
  add(names[0], classic);

  Canvas deathmatch;  // crossed blades over a hole
  deathmatch.hole(64, 70, 30, kRed);
  deathmatch.line(22, 22, 106, 106, 10, kBlock);
  deathmatch.line(106, 22, 22, 106, 10, kBlock);
  deathmatch.line(22, 22, 106, 106, 4, kRed);
  deathmatch.line(106, 22, 22, 106, 4, kRed);
  add(names[1], deathmatch);

  Canvas solo;  // one hole under a star
  solo.hole(64, 78, 32, kGreen);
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
    solo.polygon(inner, kGold);
    for (int k = 0; k < 10; k += 2)
      solo.polygon({star[static_cast<std::size_t>((k + 9) % 10)], star[static_cast<std::size_t>(k)],
                    star[static_cast<std::size_t>(k + 1)]},
                   kGold);
  }
  add(names[2], solo);

  Canvas team;  // two holes of two colours side by side
  team.hole(42, 70, 27, kBlue);
  team.hole(88, 58, 27, kRed);
  team.ring(64, 64, 58, 4, Color::fromBytes(255, 255, 255, 120));
  add(names[3], team);
  return names;
}

std::string MenuIcons::registerPlayIcon() {
  Canvas play;
  play.disc(64, 64, 56, Color::fromBytes(255, 255, 255, 60));
  play.polygon({{48, 32}, {98, 64}, {48, 96}}, Color::white);
  const std::string name = "menu/play";
  add(name, play);
  return name;
}

}  // namespace frontend
