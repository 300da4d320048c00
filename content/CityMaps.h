#pragma once

#include <string>
#include <vector>

#include "content/CityMapPlan.h"

namespace engine {
class GameObject;
class Templates;
class Transform;
}  // namespace engine

namespace content {

// The four city maps as scene content. Each map is a template "map0" ... "map3" (the map panel's
// template list, index = map number) whose copy holds the ground, the bound markers "xMinus", "xPlus",
// "zMinus", "zPlus", the spawn points tagged "spawn", the wake-up zones and every edible object, all
// worked out from data/maps/mapN.json.
class CityMaps {
 public:
  static constexpr int kCount = 4;
  // World units per unit of the map files and the prop catalogue. The files are laid out for a hole
  // one unit wide; the hole's opening is two units across at its starting size.
  static constexpr float kWorldScale = 2.0f;

  // The template name of a map.
  static std::string templateName(int mapIndex);
  // Defines the four map templates.
  static void defineTemplates(engine::Templates& templates);
  // Builds map `mapIndex` under `parent` (identity pose, so the objects' local poses are world poses),
  // everything scaled by kWorldScale.
  // A map whose file is missing or broken is logged and built as an empty field with its markers, so
  // a match can still start; null only for an index outside 0..3.
  static engine::GameObject* build(int mapIndex, engine::Transform* parent = nullptr);
  // One edible object of a plan as the map builds it (scaled by kWorldScale), under parent.
  static engine::GameObject* buildObject(const PlacedProp& placed, engine::Transform* parent);
  // The plan of a map (generated once per run and kept); null when its file is missing or broken.
  static const CityMapPlan* plan(int mapIndex);
  // A map's file as read (once per run, kept); null when it is missing or broken. What only needs
  // the file (a map's name) asks this, so the maps nobody plays are not generated for it.
  static const CityMapLayout* layout(int mapIndex);

  // Paints a plan's ground into an RGBA picture of width x height pixels covering the ground slab. The
  // picture tiles: pixel column i lies at u = (i + 0.5) / width of a texture laid with scale
  // 1 / ground size, which puts the slab's centre at u = 0.
  static std::vector<std::uint8_t> paintGround(const CityMapPlan& plan, int width, int height);
  // The texture name of a map's ground.
  static std::string groundTexture(int mapIndex);
};

}  // namespace content
