#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "app/CommandLine.h"

namespace engine {
class Engine;
class InputSystem;
struct WindowEvent;
struct RenderStats;
}  // namespace engine

namespace app {

class InputRecorder;
class ScriptPlayer;

// Hands one window event to the game's input.
void feedInput(engine::InputSystem& input, const engine::WindowEvent& event);

// The mean of a stretch of frames for --stats: wall time, and the processor time of the game's
// thread and of the whole process (the software rasteriser's threads included) per frame.
struct FrameTimes {
  double frame = 0.0;
  double gameThreadCpu = 0.0;
  double processCpu = 0.0;
};

// One line of --stats: the frame times, the draw calls of the last frame by pass (interface
// included) and the quality step in use.
std::string frameStatsLine(const FrameTimes& times, const engine::RenderStats& scene, int interfaceDrawCalls,
                           std::string_view quality);
// Processor seconds used so far by the calling thread and by the process.
double threadCpuSeconds();
double processCpuSeconds();

// Opens the window and runs the frame loop on real time until the window closes, Ctrl-C, or a
// requested screenshot is written. A script (when given) is played before each frame; a recorder
// (when given) is told the player's pointer and key events. Returns the process exit status.
int runWindowed(engine::Engine& engine, const Options& options, const std::atomic<bool>& stop,
                ScriptPlayer* script = nullptr, InputRecorder* recorder = nullptr);

}  // namespace app
