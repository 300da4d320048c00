/*
 * Stores recipes by name and runs them to make object trees, with a second map that files recipe
 * names under folders. Both instantiate forms open a build scope, let build run the recipe and
 * rename the result, then attach it to the parent.
 */
#include "engine/core/Templates.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void Templates::define(const std::string& name, Recipe recipe) {
  // Defining a name again replaces its recipe; folders hold only names, so they pick up the new
  // one.
  recipes_[name] = std::move(recipe);
}

std::vector<std::string> Templates::names() const {
  std::vector<std::string> out;
  for (auto& [n, r] : recipes_) out.push_back(n);
  return out;
}

bool Templates::addToFolder(const std::string& folder, const std::string& name) {
  if (!has(name)) {
    Log::error("cannot file \"" + name + "\" under \"" + folder + "\": no template of that name");
    return false;
  }
  // Creates the folder on first use; the check above comes first, so a refused name leaves no
  // empty folder behind.
  std::vector<std::string>& names = folders_[folder];
  for (const std::string& n : names)
    if (n == name) return true;
  names.push_back(name);
  return true;
}

std::vector<std::string> Templates::inFolder(const std::string& folder) const {
  auto it = folders_.find(folder);
  return it == folders_.end() ? std::vector<std::string>{} : it->second;
}

GameObject* Templates::build(const std::string& name) {
  auto it = recipes_.find(name);
  if (it == recipes_.end()) {
    Log::error("no template named \"" + name + "\"");
    return nullptr;
  }
  GameObject* g = it->second();
  if (!g) {
    Log::error("template \"" + name + "\" built nothing");
    return nullptr;
  }
  g->setName(name + "(Clone)");
  return g;
}

GameObject* Templates::instantiate(const std::string& name, const glm::vec3& position,
                                   const glm::quat& rotation, Transform* parent) {
  Engine::BuildScope scope(Engine::current());
  GameObject* g = build(name);
  if (!g) return nullptr;
  // Parent first, then pose: the setters below take world values and convert them through the
  // parent. Under an unturned, unscaled parent at x = 10, position x = 12 is stored as local x =
  // 2.
  if (parent) g->transform()->setParent(parent, false);
  g->transform()->setPosition(position);
  g->transform()->setRotation(rotation);
  return g;
}

GameObject* Templates::instantiate(const std::string& name, Transform* parent) {
  Engine::BuildScope scope(Engine::current());
  GameObject* g = build(name);
  // The local values set by the recipe are kept, so they now count relative to the parent.
  if (g && parent) g->transform()->setParent(parent, false);
  return g;
}

}  // namespace engine
