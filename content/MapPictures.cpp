/*
 * Paints a map's plan into RGBA pixels and registers such a painter with the texture library under
 * the map's unlock key. Drawing goes from back to front: border colour, base, ground paint, then
 * footprints, so the order of the steps decides what stays visible. The key list and the display
 * name list both run over the map numbers from 0, so one index means the same map in both.
 */
#include "content/MapPictures.h"

#include <algorithm>
#include <cmath>

#include "content/CityMapPlan.h"
#include "content/CityMaps.h"
#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/render/TextureLibrary.h"
#include "frontend/SaveKeys.h"

namespace content {

using engine::Color;

namespace {

struct Picture {
  int w, h;
  std::vector<float> rgb;
  // Pixels outside the picture are dropped here, so callers may loop past its edges. An alpha of 1
  // replaces the old colour, 0.5 lands halfway.
  void blend(int x, int y, const Color& c, float a) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    float* p = &rgb[static_cast<std::size_t>((y * w + x) * 3)];
    p[0] += (c.r - p[0]) * a;
    p[1] += (c.g - p[1]) * a;
    p[2] += (c.b - p[2]) * a;
  }
};

}  // namespace

std::vector<std::uint8_t> MapPictures::draw(const CityMapPlan& plan, int w, int h) {
  const GroundRect g = plan.groundRect();
  // One scale for both axes, so the plan keeps its shape; the rest of the picture is the border colour.
  const float scale = std::min(static_cast<float>(w) / g.width(), static_cast<float>(h) / g.depth());
  // The space left over is split evenly: in a 280 by 210 picture a 100 by 100 ground gets scale
  // 2.1, covers 210 pixels across and leaves 35 on either side.
  const float ox = (static_cast<float>(w) - g.width() * scale) * 0.5f;
  const float oy = (static_cast<float>(h) - g.depth() * scale) * 0.5f;
  auto px = [&](float x) { return ox + (x - g.x0) * scale; };
  // Rows count downwards while z grows to the north, so z is measured from the northern edge g.z1.
  auto py = [&](float z) { return oy + (g.z1 - z) * scale; };

  Picture pic{w, h, std::vector<float>(static_cast<std::size_t>(w * h * 3))};
  const Color border = plan.layout().border;
  for (int i = 0; i < w * h; ++i) {
    pic.rgb[static_cast<std::size_t>(i * 3)] = border.r;
    pic.rgb[static_cast<std::size_t>(i * 3 + 1)] = border.g;
    pic.rgb[static_cast<std::size_t>(i * 3 + 2)] = border.b;
  }
  auto fillRect = [&](const GroundRect& r, const Color& c, bool ellipse) {
    // Rounding outwards keeps a strip thinner than a pixel visible. The row bounds take z1 first
    // because py flips the axis.
    const int x0 = static_cast<int>(std::floor(px(r.x0))), x1 = static_cast<int>(std::ceil(px(r.x1)));
    const int y0 = static_cast<int>(std::floor(py(r.z1))), y1 = static_cast<int>(std::ceil(py(r.z0)));
    const float cx = (px(r.x0) + px(r.x1)) * 0.5f, cy = (py(r.z0) + py(r.z1)) * 0.5f;
    // The lower limit of half a pixel keeps the ellipse test from dividing by zero on a flat
    // rectangle.
    const float rx = std::max((px(r.x1) - px(r.x0)) * 0.5f, 0.5f),
                ry = std::max((py(r.z0) - py(r.z1)) * 0.5f, 0.5f);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        if (ellipse) {
          const float dx = (static_cast<float>(x) + 0.5f - cx) / rx,
                      dy = (static_cast<float>(y) + 0.5f - cy) / ry;
          if (dx * dx + dy * dy > 1.0f) continue;
        }
        pic.blend(x, y, c, c.a);
      }
  };
  fillRect(plan.bounds(), plan.layout().base, false);
  for (const GroundPaint& p : plan.paint()) fillRect(p.rect, p.color, p.ellipse);

  // Footprints, the lowest first so towers stay on top.
  std::vector<const PlacedProp*> props;
  props.reserve(plan.props().size());
  for (const PlacedProp& p : plan.props()) props.push_back(&p);
  // Stable, so objects of equal height keep the plan's order where they overlap.
  std::stable_sort(props.begin(), props.end(),
                   [](const PlacedProp* a, const PlacedProp* b) { return a->size.y < b->size.y; });
  for (const PlacedProp* p : props) {
    const Color c = p->colors.empty() ? Color::fromBytes(230, 230, 236) : p->colors.front();
    const float yaw = p->yaw * 0.017453292f;
    const float cs = std::cos(yaw), sn = std::sin(yaw);
    const float hx = p->size.x * 0.5f, hz = p->size.z * 0.5f;
    // A generous bound that holds for both axes at any yaw: an unturned 2 by 4 object is scanned 3
    // units each way, and the pixels outside its footprint are skipped below.
    const float ext = (std::abs(hx * cs) + std::abs(hz * sn) + std::abs(hx * sn) + std::abs(hz * cs)) * scale;
    const float cx = px(p->position.x), cy = py(p->position.z);
    // Taller objects get a darker rim: the plan reads as blocks, not as flat paint.
    const float rim = std::clamp(p->size.y * 0.04f, 0.0f, 0.45f);
    // The dark share runs from 0.2 to 0.65: a height of 5 gives 0.4, and from 11.25 upwards the
    // cap holds.
    const Color edge = Color::lerp(c, Color::fromBytes(20, 24, 36), rim + 0.2f);
    for (int y = static_cast<int>(cy - ext); y <= static_cast<int>(cy + ext) + 1; ++y)
      for (int x = static_cast<int>(cx - ext); x <= static_cast<int>(cx + ext) + 1; ++x) {
        // The pixel centre in the object's own axes (world units).
        const float wx = (static_cast<float>(x) + 0.5f - cx) / scale,
                    wz = -(static_cast<float>(y) + 0.5f - cy) / scale;
        // Undoes the object's yaw, so that the footprint test is a plain comparison with the half
        // sizes.
        const float lx = wx * cs - wz * sn, lz = wx * sn + wz * cs;
        const float dx = hx - std::abs(lx), dz = hz - std::abs(lz);
        if (dx < 0.0f || dz < 0.0f) continue;
        // Distance to the nearest side in pixels, which keeps the rim about one pixel wide at any
        // scale.
        const float inside = std::min(dx, dz) * scale;
        pic.blend(x, y, inside < 1.0f ? edge : c, 1.0f);
      }
  }
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w * h * 4));
  for (int i = 0; i < w * h; ++i) {
    for (int k = 0; k < 3; ++k)
      out[static_cast<std::size_t>(i * 4 + k)] = Color::toByte(pic.rgb[static_cast<std::size_t>(i * 3 + k)]);
    out[static_cast<std::size_t>(i * 4 + 3)] = 255;
  }
  return out;
}

std::vector<std::string> MapPictures::registerAll() {
  auto& lib = engine::Engine::current().system<engine::TextureLibrary>();
  std::vector<std::string> names;
  for (int m = 0; m < CityMaps::kCount; ++m) {
    const std::string name = frontend::SaveKeys::mapUnlock(m);
    names.push_back(name);
    // The name is already in the result, so a repeated call returns the full list and registers
    // nothing twice.
    if (lib.contains(name)) continue;
    // Painted when the map list first shows it; a map's plan is worked out then too.
    lib.addPainted(
        name, width, height,
        [m] {
          // Captures only the map number and asks for the plan when it runs; a null plan falls
          // through to one flat, opaque colour.
          if (const CityMapPlan* plan = CityMaps::plan(m)) return draw(*plan, width, height);
          std::vector<std::uint8_t> plain(static_cast<std::size_t>(width * height * 4));
          for (std::size_t i = 0; i < plain.size(); i += 4) {
            plain[i] = 140, plain[i + 1] = 194, plain[i + 2] = 105, plain[i + 3] = 255;
          }
          return plain;
        },
        false, true);
  }
  return names;
}

std::vector<std::string> MapPictures::names() {
  // What the player reads for each map file's name; an unknown name is shown as it stands.
  static const std::pair<const char*, const char*> kShown[] = {
      {"downtown", "市中心"}, {"harbour", "港口"}, {"park", "公园"}, {"suburb", "郊区"}};
  std::vector<std::string> out;
  for (int m = 0; m < CityMaps::kCount; ++m) {
    const CityMapLayout* layout = CityMaps::layout(m);
    std::string name = layout ? layout->name : std::string();
    for (const auto& [file, shown] : kShown)
      if (name == file) name = shown;
    // Numbers shown to the player start at 1, so an unnamed map at index 2 reads "地图 3".
    out.push_back(name.empty() ? "地图 " + std::to_string(m + 1) : name);
  }
  return out;
}

}  // namespace content
