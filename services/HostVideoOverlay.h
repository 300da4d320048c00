#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace services {

// What a player sees of the Android host stand-in: while the host kit shows a rewarded video, a
// full-screen panel with a countdown and two buttons, "watch to the end" (the host ends the video as
// watched and pays through its usual callback) and "skip" (no reward); the host's tips appear as
// short-lived labels. It only reads the host kit's records, so it works the same whoever called it.
class HostVideoOverlay : public engine::Component {
 public:
  static constexpr const char* kWatchLabel = "watch to the end";
  static constexpr const char* kSkipLabel = "skip";

  // Widgets, set by buildHostOverlay (or a scene).
  engine::Handle<engine::GameObject> panel;
  engine::Handle<engine::ui::Text> countdown;
  engine::Handle<engine::ui::Button> watchButton;
  engine::Handle<engine::ui::Button> skipButton;
  engine::Handle<engine::GameObject> toastRoot;
  // Real seconds a tip stays on screen (tips show while the game is paused too).
  float toastSeconds = 2.0f;
  // The oldest tips give way beyond this many.
  std::size_t maxToasts = 4;

  // The player's two choices while a video shows; nothing happens when none does.
  void watchToEnd();
  void skip();

  // Whole seconds the countdown shows (rounded up), 0 when no video shows.
  int secondsLeft() const;
  // Texts of the tips on screen, oldest first.
  std::vector<std::string> visibleToasts() const;

  void awake() override;
  void update() override;

 private:
  struct Toast {
    engine::Handle<engine::GameObject> label;
    double until = 0.0;
    std::string text;
  };
  void followHost();
  void refresh();
  void addToast(const std::string& text);

  std::size_t seenToasts_ = 0;
  bool wasShowing_ = false;
  std::vector<Toast> toasts_;
};

// Creates the overlay's widgets under a canvas (its root Transform, or any widget below it) and keeps
// them drawn above their siblings. With no parent it makes its own overlay canvas on top of every other
// canvas. Returns the overlay's object; the caller may mark it to survive scene loads.
engine::GameObject* buildHostOverlay(engine::Transform* canvasRoot = nullptr);

}  // namespace services
