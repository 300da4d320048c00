#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"

namespace frontend {

// The scene loader the menus and the arena use. It survives scene loads (the first copy registers as
// `instance` and keeps its root object alive; a copy in a later scene destroys its own object), shows
// `loadingPanel` while it switches scenes and fills `loadingSlider` over a fixed two seconds of real
// time, so the bar reads the same however fast the scene loads and whether or not the game is paused.
class LoadingManager : public engine::Component {
 public:
  static LoadingManager* instance;

  engine::Handle<engine::GameObject> loadingPanel;
  engine::Handle<engine::ui::Slider> loadingSlider;

  static constexpr float kFakeSeconds = 2.0f;       // the bar's fill time
  static constexpr float kReadyProgress = 0.9f;     // a held background load is ready to switch here
  static constexpr float kHideAfterSeconds = 2.0f;  // the panel stays this long after the switch

  LoadingManager();

  // Shows the panel and starts LoadAsyncScene(sceneName). Overlapping calls run side by side.
  void Load(const std::string& sceneName);
  // The bar over kFakeSeconds (real time), then the background load held at kReadyProgress, the switch,
  // kHideAfterSeconds of real time, and the panel hidden. A scene the build lacks is reported by the
  // scene manager; the panel is then hidden at once instead of covering the game for good.
  engine::Routine LoadAsyncScene(std::string sceneName);

  void awake() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void setPanel(bool shown);
  void setBar(float value);
  bool duplicate_ = false;
};

}  // namespace frontend
