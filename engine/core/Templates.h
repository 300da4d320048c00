#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// Named recipes that build a fresh object tree. Building by recipe means a copy never shares
// component references with another copy.
class Templates {
 public:
  using Recipe = std::function<GameObject*()>;

  void define(const std::string& name, Recipe recipe);
  bool has(const std::string& name) const { return recipes_.count(name) != 0; }
  std::vector<std::string> names() const;
  // Builds a copy named "<name>(Clone)" at the pose, under the parent (world pose kept). An unknown
  // name is logged and gives null. Awake and onEnable of the copy run after the recipe returned.
  GameObject* instantiate(const std::string& name, const glm::vec3& position = glm::vec3(0.0f),
                          const glm::quat& rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr);
  GameObject* instantiate(const std::string& name, Transform* parent);
  void clear() {
    recipes_.clear();
    folders_.clear();
  }

  // Resource folders: a template may also be filed under a folder name ("head", "prop"), so game code
  // can load a whole folder by name. Filing a name twice in one folder keeps its first place; filing
  // a name that has no recipe is refused with a log line.
  bool addToFolder(const std::string& folder, const std::string& name);
  // The folder's template names in the order they were filed; empty for an unknown folder.
  std::vector<std::string> inFolder(const std::string& folder) const;

 private:
  GameObject* build(const std::string& name);
  std::map<std::string, Recipe> recipes_;
  std::map<std::string, std::vector<std::string>> folders_;
};

}  // namespace engine
