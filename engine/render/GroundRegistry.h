#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Ground;
class GroundOpening;

// The grounds and ground openings of the running engine's scene; the components join on construction
// and leave on destruction. Created on first use through Engine::system<GroundRegistry>().
class GroundRegistry : public EngineSystem {
 public:
  void add(Ground* g);
  void remove(Ground* g);
  void add(GroundOpening* o);
  void remove(GroundOpening* o);

  // In creation order, active or not.
  const std::vector<Ground*>& grounds() const { return grounds_; }
  const std::vector<GroundOpening*>& openings() const { return openings_; }
  // The first active and enabled ground: its top is the level the openings go down from.
  Ground* mainGround() const;

 private:
  std::vector<Ground*> grounds_;
  std::vector<GroundOpening*> openings_;
};

}  // namespace engine
