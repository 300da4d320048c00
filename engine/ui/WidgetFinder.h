#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Types.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// Finds widgets the way a player does: by the name of their object or by the text they show, and
// only where a press would reach them. Scripted input, the input recorder and a game controller's
// confirm button go through it, so all three press exactly what a pointer would.
class WidgetFinder {
 public:
  // The nearest object from `hit` up to the root with a live component that takes clicks; null when
  // none does.
  static GameObject* clickTarget(GameObject* hit);
  // What a player reads on a widget: the first non-empty text shown in its subtree ("" when none).
  static std::string visibleText(GameObject* widget);
  // The screen point (pixels, origin bottom left) a press on the widget aims at: its centre.
  static Vec2 pressPoint(GameObject* widget);
  // Whether a press at the widget's centre would click it now: active, interactable, shown (not under
  // a fully faded group), on the screen and not covered by another widget. When not, `why` says so.
  static bool pressable(GameObject* widget, std::string* why = nullptr);

  struct Found {
    GameObject* widget = nullptr;  // set when a matching widget can be pressed now
    std::string problem;           // otherwise why not
  };
  // The first widget, in scene order, whose object name or visible text is `target` and which can be
  // pressed now.
  static Found findPressable(std::string_view target);
  // How the widgets that can be pressed now are named for a player: their visible text when they show
  // one, else their object name; in scene order, without repeats.
  static std::vector<std::string> onScreen();
  // How a script should name a widget so that findPressable finds this one: its object name when no
  // earlier pressable widget shares it, else its visible text on the same terms; "" when neither is.
  static std::string scriptName(GameObject* widget);
};

}  // namespace engine::ui
