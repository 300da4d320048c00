#pragma once

#include <atomic>

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

namespace app {

// Opens the window and runs the frame loop on real time until the window closes, Ctrl-C, or a
// requested screenshot is written. Returns the process exit status.
int runWindowed(engine::Engine& engine, const Options& options, const std::atomic<bool>& stop);

}  // namespace app
