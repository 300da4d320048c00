#pragma once

#include <atomic>

#include "app/CommandLine.h"

namespace engine {
class Engine;
class InputSystem;
struct WindowEvent;
}  // namespace engine

namespace app {

class InputRecorder;
class ScriptPlayer;

// Opens the window and runs the frame loop on real time until the window closes, Ctrl-C, or a
// requested screenshot is written. A script (when given) is played before each frame; a recorder
// (when given) is told the player's pointer and key events. Returns the process exit status.
// Hands one window event to the game's input.
void feedInput(engine::InputSystem& input, const engine::WindowEvent& event);

int runWindowed(engine::Engine& engine, const Options& options, const std::atomic<bool>& stop,
                ScriptPlayer* script = nullptr, InputRecorder* recorder = nullptr);

}  // namespace app
