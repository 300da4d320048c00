#pragma once

#include <cstdint>

namespace arena {

// Which side a snake plays for. Stored as a 32-bit int so it can be copied onto segments and compared
// cheaply; it labels the snake, the rules tell the player by the head's parent tag.
enum class SnakeType : std::int32_t { Player = 0, Enemy = 1 };

}  // namespace arena
