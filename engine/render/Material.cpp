/*
 * Builds materials on the heap. The default one is made on the first call and shared, so changing
 * it changes every holder's look.
 */
#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::create(std::string name, const Color& color, bool lit) {
  auto m = std::make_shared<Material>();
  m->name = std::move(name);
  m->color = color;
  m->lit = lit;
  return m;
}

const std::shared_ptr<Material>& Material::defaultMaterial() {
  static const std::shared_ptr<Material> m = std::make_shared<Material>();
  return m;
}

}  // namespace engine
