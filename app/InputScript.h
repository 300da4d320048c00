#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Key.h"

namespace app {

// One timed player action of an input script. Times are frame time in seconds from the start of the
// run; screen points are fractions of the screen, x from the left and y from the top (as on a
// screenshot).
struct ScriptAction {
  enum class Kind { Press, Key, Drag };
  Kind kind = Kind::Press;
  double at = 0.0;
  int line = 0;
  std::string target;  // Press: a widget's object name or its visible text
  engine::Key key = engine::Key::Unknown;
  double hold = 0.0;  // Key: seconds held (0: pressed and released in one frame)
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  double duration = 0.0;  // Drag: seconds from press to release
};

// An input script, one action a line:
//   <seconds> press <target>
//   <seconds> key <KEYNAME> [<hold seconds>]
//   <seconds> drag <x0> <y0> <x1> <y1> <duration>
// A '#' at the start of a line or after a blank starts a comment; blank lines are skipped. Times never go
// back. Every broken line is an error ("line N: ..."); a script with errors runs no action.
struct InputScript {
  std::vector<ScriptAction> actions;
  std::vector<std::string> errors;

  static InputScript parse(std::string_view text);
  // Reads and parses a file; an unreadable file is one error.
  static InputScript load(const std::string& path);
  // One action as a script line (the recorder writes these; parse reads them back).
  static std::string format(const ScriptAction& action);
};

}  // namespace app
