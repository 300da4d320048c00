#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class SceneManager;
}  // namespace engine

namespace services {

// The start-up advisory screen of the scene "health". By the host's channel it either skips straight
// to NextScene or shows its panel (with the copyright holder after "著作权人：" in the child "Agency")
// for 3 s of game time. Either way it writes the interface language "lang" for this run, except on the
// desktop profiles, which keep a stored language (the player's choice in the settings panel).
class Health : public engine::Component {
 public:
  static constexpr const char* kSceneName = "health";
  static constexpr float kShowSeconds = 3.0f;

  // The advisory panel.
  engine::Handle<engine::GameObject> health;
  // The scene loaded after the advisory.
  std::string NextScene;

  // Loads NextScene (at the end of the frame).
  void DownHealth();

  // The scene a run starts in: "health" whenever the build list has it, so every run begins with the
  // advisory; the requested scene when there is none (logged).
  static std::string firstScene(const engine::SceneManager& scenes, const std::string& requested);

  void awake() override;
  void start() override;
};

}  // namespace services
