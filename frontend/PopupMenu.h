#pragma once

#include "frontend/FadePanel.h"

namespace frontend {

// The in-match quit prompt: a fade panel, hidden at start, that reports host state 4 on every open.
// Its buttons are bound in the scene. Scene-bound single instance (`Instance`, cleared on destroy).
class PopupMenu : public FadePanel {
 public:
  static PopupMenu* Instance;

  PopupMenu();
  void awake() override;
  void start() override;
  void onDestroy() override;
};

}  // namespace frontend
