#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "engine/math/Types.h"
#include "engine/ui/Key.h"

namespace app {

// Plays an input script into the running engine. Call beforeFrame with the frame time reached so far
// (before each engine step): every action due by then is queued as the player's own input, so the
// next frame sees it. A press goes to the centre of the widget named by the action, and only if a
// press there would reach it at that moment; otherwise the action fails with a message naming the
// target and what could be pressed instead, and the run goes on (the caller exits with status 3).
class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<ScriptAction> actions);

  void beforeFrame(double now);

  bool failed() const { return !failures_.empty(); }
  const std::vector<std::string>& failures() const { return failures_; }
  // Every action has been played (and every drag and key hold has ended).
  bool finished() const;

 private:
  struct Running {
    ScriptAction action;
    bool keyHeld = false;
  };
  void start(const ScriptAction& a);
  void advance(Running& r, double now);
  engine::Vec2 toScreen(float fx, float fy) const;

  std::vector<ScriptAction> actions_;
  std::size_t next_ = 0;
  std::vector<Running> running_;
  std::vector<std::string> failures_;
};

// Writes what the player does in a windowed run as an input script: presses on widgets by name (or
// visible text), other pointer gestures as drags, keys with their hold time. Fed with the window's
// events and the frame time they arrive at; the file is written by finish() (and the destructor).
class InputRecorder {
 public:
  // False, with the reason, when the file cannot be written.
  bool open(const std::string& path, std::string& error);
  bool isOpen() const { return out_.is_open(); }

  void pointerDown(int pointerId, engine::Vec2 position, double now);
  void pointerMove(int pointerId, engine::Vec2 position, double now);
  void pointerUp(int pointerId, engine::Vec2 position, double now);
  void keyDown(engine::Key key, bool repeat, double now);
  void keyUp(engine::Key key, double now);
  // Sorts the actions by time and writes them; later calls do nothing.
  void finish();
  ~InputRecorder();

  const std::vector<ScriptAction>& actions() const { return actions_; }

 private:
  engine::Vec2 toFraction(engine::Vec2 screen) const;

  std::ofstream out_;
  std::string path_;
  std::vector<ScriptAction> actions_;
  struct Gesture {
    int pointerId = 0;
    double at = 0.0;
    engine::Vec2 from{0.0f};
    float farthest = 0.0f;
    std::string target;  // the widget under the press, named for a script; "" for none
  };
  std::optional<Gesture> gesture_;
  struct HeldKey {
    engine::Key key;
    double at;
  };
  std::vector<HeldKey> held_;
};

}  // namespace app
