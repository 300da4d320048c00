#pragma once

namespace city {

// The crown over the leading hole as the standings refresh drives it: it follows the hole with this
// registry index (-1: none).
class LeaderCrown {
 public:
  virtual ~LeaderCrown() = default;
  virtual void followHole(int playerUniqID) = 0;
};

}  // namespace city
