#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace city {

class Car;

// A car's front sensor: a trigger child ahead of its bonnet. Another car (an object tagged "Unit" under
// the object named "car") entering it halts the car; once no car is left ahead, the car drives on
// 0.5 to 0.8 s later.
class CarEnterAccident : public engine::Component {
 public:
  static constexpr const char* kCarGroupName = "car";
  engine::Handle<Car> car;

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

 private:
  bool isOtherCar(engine::GameObject* g) const;
  std::vector<engine::Handle<engine::GameObject>> ahead_;
};

}  // namespace city
