#pragma once

namespace engine {

// How a tween with several cycles plays them.
//   Restart      every cycle runs from the start value to the target again
//   Incremental  every cycle continues from where the last ended, adding the same change
//                (a value 0 -> 1 reads 1 -> 2 in the second cycle; a 90 degree turn keeps turning)
//   PingPong     odd cycles run back from the target to the start value
enum class LoopType { Restart, Incremental, PingPong };

}  // namespace engine
