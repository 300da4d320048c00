/*
 * Keeps one process-wide map from resource name to shared controller, which all the static methods
 * work on.
 */
#include "engine/render/AnimatorControllerLibrary.h"

#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<const AnimatorController>>& table() {
  // Built on first use, so it is ready even when add is called during static initialization.
  static std::map<std::string, std::shared_ptr<const AnimatorController>> t;
  return t;
}
}  // namespace

bool AnimatorControllerLibrary::add(const std::string& resourceName,
                                    std::shared_ptr<const AnimatorController> controller) {
  if (resourceName.empty() || !controller) {
    Log::warning("AnimatorControllerLibrary: refused \"" + resourceName + "\" (empty name or no controller)");
    return false;
  }
  // Replacing an entry affects later lookups only: an Animator holding the old controller shares
  // ownership and keeps it alive.
  table()[resourceName] = std::move(controller);
  return true;
}

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::find(const std::string& resourceName) {
  auto it = table().find(resourceName);
  return it == table().end() ? nullptr : it->second;
}

std::vector<std::string> AnimatorControllerLibrary::names() {
  std::vector<std::string> out;
  // The map is ordered, so names come out sorted.
  for (const auto& [name, c] : table()) out.push_back(name);
  return out;
}

void AnimatorControllerLibrary::clear() {
  table().clear();
}

}  // namespace engine
