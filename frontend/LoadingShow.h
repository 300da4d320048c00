#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace frontend {

// The loading curtain: a short cover with a random picture and a filling bar, shown whenever a play
// scene (any scene but "Main") other than the one it was last shown for has become active. It
// survives scene loads like the scene loader. The curtain runs on game time, so a paused game holds it.
class LoadingShow : public engine::Component {
 public:
  static LoadingShow* _instance;
  static LoadingShow* Instance() { return _instance; }

  engine::Handle<engine::GameObject> objectToActivate;  // the curtain
  engine::Handle<engine::ui::Slider> progressBar;       // 0 to 1
  engine::Handle<engine::ui::Image> imageToReplace;     // takes one of randomSprites
  std::vector<std::string> randomSprites;               // sprite names, at least one
  // The scene the curtain was last shown for (set to the first scene at start-up, so that one shows
  // none). Only a shown curtain changes it: "Main" and back to the same play scene shows none.
  std::string nowLevel = " ";

  static constexpr const char* kHomeScene = "Main";
  static constexpr float kStepSeconds = 0.03f;
  static constexpr float kStepAmount = 0.04f;
  static constexpr float kHoldSeconds = 0.5f;

  LoadingShow();

  // Logs "loading" and starts the curtain routine.
  void ActivateAndHideWithProgress();
  // Shows the curtain with a random picture, raises the bar by kStepAmount every kStepSeconds (24 steps
  // from 0.04 to 0.96 in 32-bit floats: the 25th passes 1), holds kHoldSeconds, hides it.
  engine::Routine ShowCurtain();

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  bool duplicate_ = false;
};

}  // namespace frontend
