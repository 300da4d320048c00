#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace arena {

// Places particle effects on its snake head by name, scaled with the head and set at fixed offsets in
// the head's own axes. Effects come from the object pool; one-shots return themselves.
class FXManager : public engine::Component {
 public:
  // Effect templates from the catalogue (names), loaded at the start-up step or on first use.
  std::string eat_FX, speedUp_FX, magnet_FX, levelUp_FX, wall_FX, shield_FX;
  // The head's own long speed-up effect: its child "SpeedUp_fx_New".
  engine::Handle<engine::GameObject> speedUp_FX_Long;
  engine::Handle<engine::GameObject> eat_TEMP, speedUp_TEMP, speedUp_Long_TEMP, magnet_TEMP, levelUp_TEMP,
      wall_TEMP, shield_TEMP;
  float lastCheckTime = 0.0f;

  // True only for "LevelUp" while game time - lastCheckTime <= 1.5 s.
  bool HasFX(const std::string& name) const;
  // "Eat", "SpeedUp", "Magnet", "LevelUp", "Wall" or "Shield"; null for any other name or a missing
  // template. "SpeedUp" also activates the long effect and returns it.
  engine::GameObject* ShowFX(const std::string& name);

  void start() override;

 private:
  void load();
  engine::GameObject* place(const std::string& templ, bool headRotation, float scale,
                            const engine::Vec3* local);
  bool loaded_ = false;
};

}  // namespace arena
