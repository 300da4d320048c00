#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Slider.h"

namespace frontend {

// Boot loader: as soon as it is created it loads the scene "game" in the background (switching when
// ready) and shows the load's progress in `slider` every frame until the load is done.
class GameLoader : public engine::Component {
 public:
  static constexpr const char* kTargetScene = "game";

  engine::Handle<engine::ui::Slider> slider;

  void awake() override;
  void update() override;

 private:
  std::shared_ptr<engine::AsyncLoad> load_;
};

}  // namespace frontend
