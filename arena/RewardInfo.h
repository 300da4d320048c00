#pragma once

#include <string>

namespace arena {

// One offer of the reward panel, set in the scene. Type is the offer's key.
struct RewardInfo {
  std::string Type;
  std::string Text;
  std::string Image;  // texture name of the picture
  std::string Tip;    // shown once the bonus was granted
};

}  // namespace arena
