#pragma once

#include <string>
#include <vector>

#include "city/CityLayers.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace city {

class Hole;

// A rim marker: a trigger on a hole's rim, named "exit". An edible object that overlaps it (above
// y = -2), from the first physics step of the overlap on, is held on LayerOnExit, the layer that rests
// on the ground, so it does not fall while it straddles the rim; one that slides off it before
// falling loses its credit. The marker also keeps the names of the holes whose body marker overlaps
// it, which the kill test reads.
//
// The markers do not see the falling layer (CityLayers): an object switched to it leaves their sight
// at the next step, and that exit puts it back on the ground. The object is marked as held for the
// step, so a swallow trigger touching it in that same step does not switch it again.
class HoleExit : public engine::Component {
 public:
  static constexpr const char* kObjectName = "exit";
  static constexpr float kIgnoreBelow = -2.0f;  // objects lower than this are already falling

  engine::Handle<Hole> hole;  // found on start-up
  int LayerOnExit = CityLayers::Unit;
  std::vector<std::string> enterPlayerNameList;

  bool lists(const std::string& holeName) const;

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

 private:
  static void hold(engine::GameObject& g, int layer);
};

}  // namespace city
