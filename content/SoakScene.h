#pragma once

namespace content {

// An engine soak: a field of resting bodies with wandering triggers that knock them over, and many
// components driven by routines and delayed calls. Headless runs of it measure the engine's hot paths.
void buildSoakScene();

}  // namespace content
