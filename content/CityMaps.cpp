#include "content/CityMaps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include <glm/common.hpp>
#include "city/CityLayers.h"
#include "city/EnableController.h"
#include "city/MapBounds.h"
#include "city/Unit.h"
#include "content/CityBalance.h"
#include "content/CityRewards.h"
#include "content/CityTraffic.h"
#include "content/PropMeshes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Ground.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureLibrary.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

// One shared material per colour, so that pieces of one shape batch into one draw whatever their paint.
const std::shared_ptr<engine::Material>& materialFor(const Color& c) {
  static std::map<std::string, std::shared_ptr<engine::Material>> cache;
  // A map asks for a few dozen colours thousands of times: the exact colour finds its material
  // without writing out its name.
  static std::map<std::array<float, 4>, const std::shared_ptr<engine::Material>*> seen;
  const std::shared_ptr<engine::Material>*& known = seen[{c.r, c.g, c.b, c.a}];
  if (known) return *known;
  const std::string key = c.toHex();
  auto& slot = cache[key];
  if (!slot) slot = engine::Material::create("city-" + key, c);
  known = &slot;
  return slot;
}

// A storey-by-bay grid of windows on white: multiplied by the facade's colour it gives tinted glass in
// light frames.
void registerWindowTexture(engine::TextureLibrary& lib) {
  if (lib.contains(PropCatalogue::kWindowTexture)) return;
  const int n = 32;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(n * n * 4), 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const bool pane = x >= 6 && x < 26 && y >= 8 && y < 26;
      const bool sill = x >= 5 && x < 27 && y >= 26 && y < 28;
      std::uint8_t* p = &px[static_cast<std::size_t>((y * n + x) * 4)];
      if (pane) {
        const float shine = (x + y < 24) ? 0.12f : 0.0f;  // a glint in the top corner
        p[0] = static_cast<std::uint8_t>(255 * (0.42f + shine));
        p[1] = static_cast<std::uint8_t>(255 * (0.52f + shine));
        p[2] = static_cast<std::uint8_t>(255 * (0.66f + shine));
      } else if (sill) {
        p[0] = p[1] = p[2] = 215;
      }
    }
  lib.add(PropCatalogue::kWindowTexture, n, n, std::move(px), true, true);
}

// A kind's pieces merged per colour slot, in the object's unit space (the kind's nominal size maps to
// the unit box). `extent` is the piece's size at the nominal size, in world units of the catalogue.
struct BakedPiece {
  int slot = 0;
  bool windows = false;
  Vec3 extent{0.0f};
  std::shared_ptr<const engine::MeshData> mesh;
};

const std::vector<BakedPiece>& bakedPieces(const PropKind& kind) {
  static std::map<const PropKind*, std::vector<BakedPiece>> cache;
  auto it = cache.find(&kind);
  if (it != cache.end()) return it->second;
  std::vector<BakedPiece> pieces;
  std::map<int, engine::MeshData> bySlot;
  std::map<int, Vec3> lo, hi;
  for (const PropPart& part : kind.parts) {
    const Vec3 bottom = part.bottom / kind.size, size = part.size / kind.size;
    if (part.windows) {
      engine::MeshData m;
      PropMeshes::append(m, part.shape, bottom, size);
      pieces.push_back({part.slot, true, part.size, std::make_shared<const engine::MeshData>(std::move(m))});
      continue;
    }
    PropMeshes::append(bySlot[part.slot], part.shape, bottom, size);
    const Vec3 a = part.bottom - Vec3(part.size.x, 0, part.size.z) * 0.5f, b = a + part.size;
    if (!lo.count(part.slot)) lo[part.slot] = a, hi[part.slot] = b;
    lo[part.slot] = glm::min(lo[part.slot], a);
    hi[part.slot] = glm::max(hi[part.slot], b);
  }
  for (auto& [slot, mesh] : bySlot)
    pieces.push_back(
        {slot, false, hi[slot] - lo[slot], std::make_shared<const engine::MeshData>(std::move(mesh))});
  // The biggest piece goes first: it is drawn by the object itself.
  std::stable_sort(pieces.begin(), pieces.end(), [](const BakedPiece& a, const BakedPiece& b) {
    return a.extent.x * a.extent.y * a.extent.z > b.extent.x * b.extent.y * b.extent.z;
  });
  return cache.emplace(&kind, std::move(pieces)).first->second;
}

GameObject* buildProp(const PlacedProp& placed, engine::Transform* parent) {
  PlacedProp p = placed;
  p.position *= CityMaps::kWorldScale;
  p.size *= CityMaps::kWorldScale;
  const PropKind& kind = *p.kind;
  GameObject* root = GameObject::create(kind.name, parent);
  root->setLayer(city::CityLayers::Unit);
  engine::Transform* t = root->transform();
  t->setLocalPosition(p.position);
  t->setLocalRotation(engine::MathUtil::euler({0.0f, p.yaw, 0.0f}));
  t->setLocalScale(p.size);

  auto* box = root->addComponent<engine::BoxCollider>();
  box->setCenter({0.0f, 0.5f, 0.0f});
  auto* body = root->addComponent<engine::Rigidbody>();
  const float volume = p.size.x * p.size.y * p.size.z;
  body->setMass(std::clamp(volume * 0.6f, 0.2f, 800.0f));
  body->sleep();  // placed at rest: no settling to pay for until something touches it

  auto* unit = root->addComponent<city::Unit>();
  unit->eatFactor = CityBalance::eatFactor(kind.name, p.size);
  unit->isBuilding = kind.building;
  unit->boxCollider = box;
  unit->rigidbody = body;

  // One renderer per colour slot of the kind: its pieces baked into one mesh in the object's own
  // space, shared by every copy of the kind, so a prop costs one or two renderers and copies batch.
  // Facades keep a renderer each, for their window tiling.
  const Vec3 stretch = p.size / kind.size;
  for (const BakedPiece& piece : bakedPieces(kind)) {
    engine::MeshRenderer* mr = nullptr;
    if (!unit->meshRenderer) {
      mr = root->addComponent<engine::MeshRenderer>();
    } else {
      GameObject* child = GameObject::create(kind.name + "-" + std::to_string(piece.slot), t);
      mr = child->addComponent<engine::MeshRenderer>();
    }
    mr->setMesh(piece.mesh);
    const Color c = piece.slot < static_cast<int>(p.colors.size())
                        ? p.colors[static_cast<std::size_t>(piece.slot)]
                        : Color::white;
    mr->setSharedMaterial(materialFor(c));
    // Small things cast shadows the eye does not miss; leaving them out keeps the shadow pass light.
    const Vec3 extent = piece.extent * stretch;
    if (extent.x < 0.4f && extent.z < 0.4f) mr->setCastShadows(false);
    if (piece.windows) {
      engine::Material& m = mr->material();
      m.texture = PropCatalogue::kWindowTexture;
      m.textureScale = {std::max(1.0f, std::round((extent.x + extent.z) * 0.5f / PropCatalogue::kBay)),
                        std::max(1.0f, std::round(extent.y / PropCatalogue::kStorey))};
    }
    if (!unit->meshRenderer) unit->meshRenderer = mr;
  }
  return root;
}

GameObject* marker(const std::string& name, const Vec3& at, engine::Transform* parent) {
  GameObject* g = GameObject::create(name, parent);
  g->transform()->setLocalPosition(at);
  return g;
}

}  // namespace

GameObject* CityMaps::buildObject(const PlacedProp& placed, engine::Transform* parent) {
  return buildProp(placed, parent);
}

std::string CityMaps::templateName(int mapIndex) {
  return "map" + std::to_string(mapIndex);
}

std::string CityMaps::groundTexture(int mapIndex) {
  return "city/ground" + std::to_string(mapIndex);
}

const CityMapLayout* CityMaps::layout(int mapIndex) {
  static std::array<std::optional<CityMapLayout>, kCount> layouts;
  static std::array<bool, kCount> tried{};
  if (mapIndex < 0 || mapIndex >= kCount) return nullptr;
  const auto i = static_cast<std::size_t>(mapIndex);
  if (!tried[i]) {
    tried[i] = true;
    layouts[i] = CityMapLayout::load(mapIndex);
  }
  return layouts[i] ? &*layouts[i] : nullptr;
}

const CityMapPlan* CityMaps::plan(int mapIndex) {
  static std::array<std::optional<CityMapPlan>, kCount> plans;
  static std::array<bool, kCount> tried{};
  if (mapIndex < 0 || mapIndex >= kCount) return nullptr;
  const auto i = static_cast<std::size_t>(mapIndex);
  if (!tried[i]) {
    tried[i] = true;
    if (const CityMapLayout* l = layout(mapIndex)) plans[i] = CityMapPlan::generate(*l);
  }
  return plans[i] ? &*plans[i] : nullptr;
}

std::vector<std::uint8_t> CityMaps::paintGround(const CityMapPlan& plan, int width, int height) {
  const GroundRect g = plan.groundRect();
  const float sx = g.width(), sz = g.depth();
  const GroundRect b = plan.bounds();
  // The paint works in colour numbers (a map has a dozen colours for its millions of texels); each
  // colour's grained bytes are worked out once below.
  std::vector<Color> palette{plan.layout().border, plan.layout().base};
  auto colourIndex = [&palette](const Color& c) {
    for (std::size_t k = 0; k < palette.size(); ++k)
      if (palette[k].r == c.r && palette[k].g == c.g && palette[k].b == c.b)
        return static_cast<std::uint16_t>(k);
    palette.push_back(c);
    return static_cast<std::uint16_t>(palette.size() - 1);
  };
  std::vector<std::uint16_t> index(static_cast<std::size_t>(width * height), 0);
  // World position of a pixel: u in [0, 1) tiles from the centre, so the second half is the negative side.
  auto worldX = [&](int i) {
    float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(width);
    return u < 0.5f ? u * sx : (u - 1.0f) * sx;
  };
  auto worldZ = [&](int j) {
    float v = (static_cast<float>(j) + 0.5f) / static_cast<float>(height);
    return v < 0.5f ? v * sz : (v - 1.0f) * sz;
  };
  // Inside the bounds the base colour, beyond them the border's.
  for (int j = 0; j < height; ++j) {
    const float z = worldZ(j);
    for (int i = 0; i < width; ++i)
      if (b.contains(worldX(i), z)) index[static_cast<std::size_t>(j * width + i)] = 1;
  }
  // Pixel ranges a world interval covers, split where it wraps.
  auto columns = [&](float x0, float x1, int count, float size, auto&& visit) {
    auto toPixel = [&](float x) { return (x < 0 ? x + size : x) / size * static_cast<float>(count); };
    if (x0 < 0 && x1 > 0) {
      visit(toPixel(x0), static_cast<float>(count));
      visit(0.0f, toPixel(x1));
    } else {
      visit(toPixel(x0), x1 == 0 ? static_cast<float>(count) : toPixel(x1));
    }
  };
  for (const GroundPaint& op : plan.paint()) {
    const GroundRect r{std::max(op.rect.x0, g.x0), std::max(op.rect.z0, g.z0), std::min(op.rect.x1, g.x1),
                       std::min(op.rect.z1, g.z1)};
    if (r.x1 <= r.x0 || r.z1 <= r.z0) continue;
    const engine::Vec2 centre = op.rect.center();
    const float rx = op.rect.width() * 0.5f, rz = op.rect.depth() * 0.5f;
    const std::uint16_t colour = colourIndex(op.color);
    columns(r.x0, r.x1, width, sx, [&](float a0, float a1) {
      columns(r.z0, r.z1, height, sz, [&](float b0, float b1) {
        const int i0 = std::max(0, static_cast<int>(std::floor(a0 + 0.5f)));
        const int i1 = std::min(width, static_cast<int>(std::floor(a1 + 0.5f)));
        const int j0 = std::max(0, static_cast<int>(std::floor(b0 + 0.5f)));
        const int j1 = std::min(height, static_cast<int>(std::floor(b1 + 0.5f)));
        for (int j = j0; j < j1; ++j) {
          std::uint16_t* row = &index[static_cast<std::size_t>(j * width)];
          if (!op.ellipse) {
            if (i1 > i0) std::fill(row + i0, row + i1, colour);
            continue;
          }
          const float dz = (worldZ(j) - centre.y) / rz;
          for (int i = i0; i < i1; ++i) {
            const float dx = (worldX(i) - centre.x) / rx;
            if (dx * dx + dz * dz > 1.0f) continue;
            row[i] = colour;
          }
        }
      });
    });
  }
  // A faint grain keeps large flat areas from looking like plastic: one of 256 steps per texel, so
  // each colour's 256 grained texels are worked out once. Plain rounding: finite values, and no tie
  // that the exact rule would change visibly.
  auto texel = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  std::vector<std::array<std::uint8_t, 4>> grained(palette.size() * 256u);
  for (std::size_t k = 0; k < palette.size(); ++k)
    for (std::uint32_t step = 0; step < 256u; ++step) {
      const float grain = 1.0f + (static_cast<float>(step) / 255.0f - 0.5f) * 0.05f;
      const Color& c = palette[k];
      grained[k * 256u + step] = {texel(c.r * grain), texel(c.g * grain), texel(c.b * grain), 255};
    }
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width * height * 4));
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) {
      std::uint32_t h = static_cast<std::uint32_t>(i) * 73856093u ^ static_cast<std::uint32_t>(j) * 19349663u;
      h = (h ^ (h >> 13)) * 1274126177u;
      const std::size_t at = static_cast<std::size_t>(j * width + i);
      const auto& t = grained[std::size_t{index[at]} * 256u + (h & 255u)];
      std::copy(t.begin(), t.end(), &out[at * 4]);
    }
  return out;
}

GameObject* CityMaps::build(int mapIndex, engine::Transform* parent) {
  if (mapIndex < 0 || mapIndex >= kCount) {
    engine::Log::error("city map: there is no map " + std::to_string(mapIndex));
    return nullptr;
  }
  city::CityLayers::define();
  engine::Engine& e = engine::Engine::current();
  engine::Engine::BuildScope scope(e);
  const CityMapPlan* plan = CityMaps::plan(mapIndex);

  GameObject* root = GameObject::create(templateName(mapIndex), parent);
  engine::Transform* rt = root->transform();

  // Without its file the map is an open field of the size of map 0, so a match still has room.
  const float S = kWorldScale;
  auto scaled = [S](const GroundRect& r) { return GroundRect{r.x0 * S, r.z0 * S, r.x1 * S, r.z1 * S}; };
  const GroundRect bounds = scaled(plan ? plan->bounds() : GroundRect{-60, -60, 60, 60});
  const GroundRect ground = plan ? scaled(plan->groundRect()) : bounds.inset(-40);

  GameObject* floor = GameObject::create("Ground", rt);
  floor->setLayer(city::CityLayers::Ground);
  auto* g = floor->addComponent<engine::Ground>();
  g->setSize({ground.width(), ground.depth()});
  g->setThickness(2.0f);
  auto* slab = floor->addComponent<engine::BoxCollider>();
  slab->setSize({ground.width(), 2.0f, ground.depth()});
  slab->setCenter({0.0f, -1.0f, 0.0f});
  if (plan) {
    auto& lib = e.system<engine::TextureLibrary>();
    const std::string tex = groundTexture(mapIndex);
    if (!lib.contains(tex)) {
      // About five texels a unit, enough for lane markings at the camera's height.
      const int w = std::clamp(static_cast<int>(ground.width() * 5.0f), 256, 2048);
      const int h = std::clamp(static_cast<int>(ground.depth() * 5.0f), 256, 2048);
      // Painted when first drawn: a headless run never pays for the four million texels.
      lib.addPainted(
          tex, w, h, [plan, w, h] { return paintGround(*plan, w, h); }, true, true);
    }
    g->setTexture(tex);
    g->setTextureScale({1.0f / ground.width(), 1.0f / ground.depth()});
    g->setColor(Color::white);
    registerWindowTexture(lib);
  } else {
    g->setColor(Color::fromBytes(140, 194, 105));
  }

  auto* mapBounds = root->addComponent<city::MapBounds>();
  mapBounds->xMinus = marker("xMinus", {bounds.x0, 0, 0}, rt);
  mapBounds->xPlus = marker("xPlus", {bounds.x1, 0, 0}, rt);
  mapBounds->zMinus = marker("zMinus", {0, 0, bounds.z0}, rt);
  mapBounds->zPlus = marker("zPlus", {0, 0, bounds.z1}, rt);

  GameObject* spawns = GameObject::create("spawns", rt);
  std::vector<engine::Vec2> points;
  if (plan) {
    points = plan->layout().spawns;
  } else {
    for (int i = 0; i < CityMapLayout::kMinSpawns; ++i) {
      const float a = engine::MathUtil::pi * 2.0f * static_cast<float>(i) / CityMapLayout::kMinSpawns;
      points.push_back({std::cos(a) * 40.0f, std::sin(a) * 40.0f});
    }
  }
  for (std::size_t i = 0; i < points.size(); ++i) {
    GameObject* s =
        marker("spawn" + std::to_string(i), {points[i].x * S, 0, points[i].y * S}, spawns->transform());
    s->setTag("spawn");
  }

  GameObject* zones = GameObject::create("zones", rt);
  std::vector<ZoneBox> boxes;
  if (plan)
    boxes = plan->zones();
  else
    boxes.push_back({{0, -3, 0}, {ground.width() / S + 20, 2, ground.depth() / S + 20}});
  for (const ZoneBox& z : boxes) {
    GameObject* zone = marker("zone", {z.center.x * S, z.center.y, z.center.z * S}, zones->transform());
    zone->setLayer(city::CityLayers::Zone);
    auto* c = zone->addComponent<engine::BoxCollider>();
    c->setSize({z.size.x * S, z.size.y, z.size.z * S});
    c->setTrigger(true);
    zone->addComponent<city::EnableController>();
  }

  if (plan) {
    GameObject* objects = GameObject::create("objects", rt);
    for (const PlacedProp& p : plan->props()) buildProp(p, objects->transform());
    CityTraffic::build(mapIndex, *plan, rt);
  }
  addWorldRewards(mapIndex, rt);
  return root;
}

void CityMaps::defineTemplates(engine::Templates& templates) {
  for (int i = 0; i < kCount; ++i) templates.define(templateName(i), [i] { return build(i); });
}

}  // namespace content
