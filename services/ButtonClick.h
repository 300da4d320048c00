#pragma once

#include "engine/core/Component.h"

namespace services {

// A scene-bound button that reports a screen state to the host: OnClick(Num) sends Num through the
// bridge. Callable by name as "OnClick" with the code as its argument text.
class ButtonClick : public engine::Component {
 public:
  void OnClick(int Num);

  void awake() override;
};

}  // namespace services
