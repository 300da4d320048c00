#pragma once

namespace content {

// What every game scene brings so that it runs on its own as well as after the others: the host
// bridge (services::Constant, scene-bound), the host's receiver object "RewardNode", the host's
// video overlay, the scene loader and its curtain. The last four survive scene loads; a scene that
// finds them alive already does not build them again (the receiver and loaders also remove late
// copies themselves).
void addHostServices();

}  // namespace content
