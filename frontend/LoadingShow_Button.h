#pragma once

#include "engine/core/Component.h"

namespace frontend {

// A button's way to the loading curtain: "OpenLoding" shows it on the single curtain.
class LoadingShow_Button : public engine::Component {
 public:
  LoadingShow_Button();
  // LoadingShow::ActivateAndHideWithProgress on the single curtain; logged when the run has none.
  void OpenLoding();
};

}  // namespace frontend
