#pragma once

#include <array>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace frontend {

// The label announcing the scene being entered: "正在进入场景." with one, two, three dots in turn, a
// step every `animationSpeed` seconds of game time (a paused game holds it).
class LoadingAnimation : public engine::Component {
 public:
  static constexpr std::array<std::string_view, 3> kSteps{"正在进入场景.", "正在进入场景..",
                                                          "正在进入场景..."};

  engine::Handle<engine::ui::Text> loadingText;
  float animationSpeed = 0.15f;

  void start() override;
  // A label on a panel that is hidden between loads loses its routine with every hide; it starts over
  // from one dot when the panel shows again.
  void onEnable() override;
  engine::Routine Animate();

 private:
  bool started_ = false;
};

}  // namespace frontend
