/*
 * Turns an effect name into a pooled copy that rides on the snake head. ShowFX chooses the
 * template, offset, scale and rotation rule for the name, and place fetches the copy and attaches
 * it. Template names are read from the resource catalogue once, by whichever comes first of start
 * and ShowFX.
 */
#include "arena/FXManager.h"

#include "arena/PoolMgr.h"
#include "arena/ResourcesManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace arena {

void FXManager::start() {
  load();
}

// Also run on the first ShowFX, because a head's growth may ask for an effect before this start step.
void FXManager::load() {
  if (loaded_) return;
  ResourcesManager* catalogue = ResourcesManager::live();
  if (!catalogue) {
    engine::Log::error("FXManager: no resource catalogue in the scene");
    return;
  }
  // Set only once a catalogue has been found, so a call that came too early is tried again on the
  // next ShowFX.
  loaded_ = true;
  eat_FX = catalogue->GetProp("Eat_fx");
  speedUp_FX = catalogue->GetProp("Upgrade_speedup_fx");
  magnet_FX = catalogue->GetProp("Magnet_fx");
  levelUp_FX = catalogue->GetProp("Upgrade_levelup_fx");
  wall_FX = catalogue->GetProp("Wall_fx");
  shield_FX = catalogue->GetProp("Shield_fx");
  if (engine::Transform* t = transform()->find("SpeedUp_fx_New")) speedUp_FX_Long = t->gameObject();
}

bool FXManager::HasFX(const std::string& name) const {
  return name == "LevelUp" && engine::Time::time() - lastCheckTime <= 1.5f;
}

engine::GameObject* FXManager::place(const std::string& templ, bool headRotation, float scale,
                                     const engine::Vec3* local) {
  // Template names stay empty until load succeeds, so a request without a catalogue ends here and
  // never reaches the pool.
  if (templ.empty()) return nullptr;
  engine::Transform* head = transform();
  PoolMgr& pool = PoolMgr::Instance();
  engine::GameObject* fx = pool.Get(templ, head->position());
  if (!fx) return nullptr;
  // A reused copy keeps whatever rotation it last had, so "the template's" rotation is given anew.
  fx->transform()->setRotation(headRotation ? head->rotation() : pool.TemplateRotation(templ));
  fx->transform()->setParent(head, true);
  // Local scale and position are relative to the parent, so both are written after the head has
  // become the parent.
  fx->transform()->setLocalScale(head->localScale() * scale);
  if (local) fx->transform()->setLocalPosition(*local);
  return fx;
}

engine::GameObject* FXManager::ShowFX(const std::string& name) {
  load();
  if (name == "Eat") {
    const engine::Vec3 at(0.0f, 0.0f, 2.2f);
    return place(eat_FX, false, 1.0f, &at);
  }
  if (name == "SpeedUp") {
    // The burst's own result is dropped. The caller gets the head's long effect, so null here
    // means that child is missing, even if the burst was placed.
    place(speedUp_FX, false, 2.0f, nullptr);
    engine::GameObject* longFx = speedUp_FX_Long.get();
    if (longFx) longFx->setActive(true);
    return longFx;
  }
  if (name == "Magnet") {
    const engine::Vec3 at(0.0f, 0.5f, 0.0f);
    return place(magnet_FX, false, 3.7f, &at);
  }
  if (name == "LevelUp") {
    engine::GameObject* fx = place(levelUp_FX, false, 1.25f, nullptr);
    levelUp_TEMP = fx;
    return fx;
  }
  if (name == "Wall") {
    const engine::Vec3 at(0.0f, 0.2f, 2.7f);
    return place(wall_FX, true, 1.5f, &at);
  }
  if (name == "Shield") {
    const engine::Vec3 at(0.0f, 0.0f, 0.45f);
    return place(shield_FX, false, 3.0f, &at);
  }
  return nullptr;
}

}  // namespace arena
