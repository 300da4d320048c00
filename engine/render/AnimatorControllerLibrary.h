#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/AnimatorController.h"

namespace engine {

// Animation controllers by resource name ("My/Animations/Controller/ButtonScale"), for the whole
// process: the content layer adds them at start-up, game code looks them up by name.
class AnimatorControllerLibrary {
 public:
  // A null controller or an empty name is refused with a log line; a name added again is replaced.
  static bool add(const std::string& resourceName, std::shared_ptr<const AnimatorController> controller);
  // Null when absent; the caller reports it in its own words.
  static std::shared_ptr<const AnimatorController> find(const std::string& resourceName);
  static std::vector<std::string> names();
  static void clear();
};

}  // namespace engine
