/*
 * Carries a hole through a match. Each frame, update steers it, moves the camera for the player,
 * and runs the kill test once the match has started. Objects entering the trigger are marked with
 * the hole's uniqID, and eat turns credited amounts into score, speed, width and camera height. A
 * kill passes from playerDeadController through deadName to playerDead, which feeds the victim's
 * worth to the eater's eat and starts liveWait. The registry ties this together: the number in a
 * hole's name is used as its index in InstanceArray.
 */
#include "city/Hole.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "city/BotHole.h"
#include "city/GameMenu.h"
#include "city/HoleExit.h"
#include "city/Unit.h"
#include "city/control_joystick.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tween.h"
#include "frontend/BoardMenu.h"
#include "frontend/MatchMode.h"
#include "frontend/SaveKeys.h"
#include "frontend/SavedProgress.h"

namespace city {

using engine::Log;
using engine::Tween;
using engine::Vec3;
namespace MathUtil = engine::MathUtil;

std::vector<Hole*> Hole::InstanceArray;

void Hole::MainReset() {
  // Clearing the flags first makes onDestroy leave the registry alone for holes that are destroyed
  // after the reset.
  for (Hole* h : InstanceArray) h->registered_ = false;
  InstanceArray.clear();
}

const std::string& Hole::holeName() const {
  return gameObject()->name();
}

float Hole::triggerRadius() const {
  const engine::SphereCollider* s = sphereCollider.get();
  return s ? s->radius() : 0.0f;
}

// The x scale counts once, not squared: a radius of 1 at scale 2 with factor 0.15 gives about
// 0.94. Without a swallow trigger the radius, and so the worth, is 0.
float Hole::worth() const {
  const float r = triggerRadius();
  const float factor = GameMenu::Instance ? GameMenu::Instance->eatFactor : GameMenu::kDefaultEatFactor;
  return r * r * MathUtil::pi * transform()->localScale().x * factor;
}

void Hole::awake() {
  InstanceArray.push_back(this);
  registered_ = true;
  // Taken after the push, so the first hole gets 0 and the third gets 2 and the name "hole-2".
  // playerDead reads this number back out of the name.
  uniqID = static_cast<int>(InstanceArray.size()) - 1;
  gameObject()->setName(kNamePrefix + std::to_string(uniqID));
  scale = transform()->localScale().x;
  sphereCollider = gameObject()->getComponent<engine::SphereCollider>();
  swallowTriggers.clear();
  for (engine::SphereCollider* s : gameObject()->getComponents<engine::SphereCollider>())
    if (s->isTrigger()) swallowTriggers.emplace_back(s);
  if (!sphereCollider) Log::warning(holeName() + ": no swallow trigger (sphere collider); it eats nothing");
}

void Hole::start() {
  // Rings and arrows of overlapping holes lie on the same ground: each hole's sit a little higher
  // than the one before, so they overlap cleanly instead of flickering into each other.
  for (engine::MeshRenderer* r : {circleImage.get(), arrowImage.get()})
    if (r) {
      // Hole 3 is raised by 0.036. The offset is added to the current position, so this must run
      // only once per hole.
      Vec3 p = r->transform()->localPosition();
      p.y += kRingStep * static_cast<float>(std::max(uniqID, 0));
      r->transform()->setLocalPosition(p);
    }
  holeExitArray.clear();
  for (HoleExit* e : gameObject()->getComponentsInChildren<HoleExit>(true)) holeExitArray.emplace_back(e);
  botHole = gameObject()->getComponent<BotHole>();
  // Comes last so that the bot steering found just above is reset too.
  reStart();
}

void Hole::onDestroy() {
  if (registered_) std::erase(InstanceArray, this);
  registered_ = false;
}

// Called from start, so these values, not the member defaults, are what a hole begins with;
// anything set on these fields before start is overwritten. The transform and isDead are left
// untouched.
void Hole::reStart() {
  dead = 0;
  angleAux = 0.0f;
  kill = 0;
  score = 0.0f;
  speed = 11.0f;
  cameraY = 21.0f;
  scale = 1.0f;
  if (BotHole* b = botHole.get()) b->reStart();
}

void Hole::setColor(int index, const engine::Color& c) {
  colorIndex = index;
  color = c;
  if (engine::MeshRenderer* r = circleImage.get()) r->material().color = c;
  if (engine::MeshRenderer* r = arrowImage.get()) r->material().color = c;
  if (engine::ui::WorldLabel* l = nickText.get()) l->setColor(c);
  // isPlayer must already be set when the colour is given, or the player's skin is not applied.
  if (!isPlayer) return;
  GameMenu* menu = GameMenu::Instance;
  if (!menu || !menu->videoSkinSelected()) return;
  if (engine::MeshRenderer* r = circleImage.get()) {
    const int skin = frontend::SavedProgress::selectSkinIndex();
    engine::Material& m = r->material();
    // White replaces the hole colour set above, so the texture shows untinted; arrow and name keep
    // the colour. Skin indices start at 0 and texture names at 1, so index 0 loads "skins/1".
    m.color = engine::Color::white;
    m.texture = "skins/" + std::to_string(static_cast<long long>(skin) + 1);
    r->setMesh(engine::MeshKind::Disc);
    r->transform()->setLocalScale(Vec3(2.5f, 3.0f, 3.0f));
  }
}

// Adds an amount to the score, updates the shares shown for the mode, then raises the camera and
// widens the hole. Without a GameMenu the score and growth still apply and the displays are
// skipped.
void Hole::eat(float amount) {
  GameMenu* menu = GameMenu::Instance;
  score += amount;
  const float sum = menu ? menu->sumUnitScore : 0.0f;
  // Only solo mode has a total; elsewhere the share stays 0 instead of dividing by nothing.
  percent = sum > 0.0f ? score / sum * 100.0f : 0.0f;

  frontend::BoardMenu* board = menu ? menu->resultsBoard() : nullptr;
  if (menu && menu->gameType == frontend::MatchMode::Team) {
    if (team == menu->team1Index)
      menu->team1Score += score;
    else if (team == menu->team2Index)
      menu->team2Score += score;
    const float s = menu->team1Score + menu->team2Score;
    const float share1 = menu->team1Score / s;
    const std::string text1 = "%" + MathUtil::formatFixed(share1 * 100.0f, 1);
    const std::string text2 = "%" + MathUtil::formatFixed(menu->team2Score / s * 100.0f, 1);
    // The match panel and the results board show the same figures, so both are written here;
    // either may be missing.
    for (engine::ui::Slider* slider : {menu->teamSlider.get(), board ? board->teamSlider.get() : nullptr})
      if (slider) slider->setValue(share1);
    for (engine::ui::Text* t : {menu->team1Text.get(), board ? board->team1Text.get() : nullptr})
      if (t) t->setText(text1);
    for (engine::ui::Text* t : {menu->team2Text.get(), board ? board->team2Text.get() : nullptr})
      if (t) t->setText(text2);
  } else if (menu && menu->gameType == frontend::MatchMode::Solo && isPlayer) {
    // The slider takes a fraction and the text a percentage: a score of 50 out of 200 sets 0.25
    // and "% 25.0".
    const float share = sum > 0.0f ? score / sum : 0.0f;
    const std::string text = "% " + MathUtil::formatFixed(percent, 1);
    for (engine::ui::Slider* slider :
         {menu->percentSlider.get(), board ? board->percentSlider.get() : nullptr})
      if (slider) slider->setValue(share);
    for (engine::ui::Text* t : {menu->percentText.get(), board ? board->percentText.get() : nullptr})
      if (t) t->setText(text);
    // Decided on the text, so the match ends when the player is shown 100.0 and not on an exact
    // float comparison. The end is delayed by kSoloEndDelay.
    if (text == "% 100.0" && menu->gameTime > 1.0f) menu->gameDone(GameMenu::kSoloEndDelay);
  }

  if (cameraY < kCameraCap) cameraY += amount * 1.18f;

  const float x = transform()->localScale().x;
  // Past the cap both width and speed stop rising, while score still counts. Eating 2 at rest with
  // scale 1 and speed 11 gives speed 11.3 and a target scale of 3.
  if (x < kGrowthCap) {
    speed += amount * 0.15f;
    scale = x + amount;
    // A new eat aims the growth at the new target from wherever the running one has got to.
    growX_.cancel();
    growZ_.cancel();
    growX_ = Tween::scaleX(transform(), scale, kGrowSeconds);
    growZ_ = Tween::scaleZ(transform(), scale, kGrowSeconds);
  }
}

// A hole counts as eaten when one and the same other marker name is listed by all its rim markers.
// With lists {hole-1, hole-2} and {hole-2} the eater is hole-2. If several qualify, the first in
// registry order is taken.
bool Hole::playerDeadController() {
  deadName.clear();
  // Without this exit, a hole with no rim markers would pass the loop below for the first hole in
  // the registry.
  if (holeExitArray.empty()) return false;
  // One uncovered rim marker settles it without trying any eater. This pass also proves every
  // handle valid, which the loops below rely on when they dereference without a check.
  for (const auto& e : holeExitArray) {
    const HoleExit* rim = e.get();
    if (!rim || rim->enterPlayerNameList.empty()) return false;
  }
  const GameMenu* menu = GameMenu::Instance;
  for (Hole* eater : InstanceArray) {
    const std::string& name = eater->holeName();
    bool all = true;
    for (const auto& e : holeExitArray)
      if (!e->lists(name)) {
        all = false;
        break;
      }
    if (!all) continue;
    // Emptied so that the same covering is not counted again on the next frame.
    for (const auto& e : holeExitArray) e->enterPlayerNameList.clear();
    // Teammates are recognised by their shared colour, so being covered by one is not a kill.
    if (menu && menu->gameType == frontend::MatchMode::Team && eater->color == color) return false;
    deadName = name;
    return true;
  }
  return false;
}

void Hole::playerDead() {
  if (noKilledSwitch) return;
  // The eater's registry index is the number after the '-' of the name the kill test left.
  const std::size_t dash = deadName.rfind('-');
  int eaterIndex = -1;
  if (dash != std::string::npos) {
    const char* first = deadName.data() + dash + 1;
    const char* last = deadName.data() + deadName.size();
    // The whole rest of the name must be a number: "hole-12" gives 12, while "hole-1x" falls back
    // to -1 and is rejected by the range check below.
    auto [end, ec] = std::from_chars(first, last, eaterIndex);
    if (ec != std::errc() || end != last) eaterIndex = -1;
  }
  if (eaterIndex < 0 || eaterIndex >= static_cast<int>(InstanceArray.size())) {
    Log::warning(holeName() + ": eaten by \"" + deadName + "\", which is no hole of this match; ignored");
    return;
  }
  Hole* eater = InstanceArray[static_cast<std::size_t>(eaterIndex)];
  // Switched off for as long as the hole is dead, so it takes in nothing while it waits. worth
  // still works afterwards, since it reads the collider's radius and not its enabled state.
  setSwallowing(false);
  eater->eat(worth());
  // From here on update skips the kill test for this hole, until liveWait clears the flag.
  isDead = true;
  eater->kill += 1;
  dead += 1;
  GameMenu* menu = GameMenu::Instance;
  if (menu) menu->showIndicator(this, false);
  // Deathmatch has no return: the player's death ends the match, a bot's object is switched off,
  // and liveWait is not started.
  if (menu && menu->gameType == frontend::MatchMode::Deathmatch) {
    if (isPlayer)
      menu->gameDone();
    else
      gameObject()->setActive(false);
    return;
  }
  liveWait_.cancel();
  liveWait_ = startRoutine(liveWait());
}

// Waits out the 5 s, showing 5, 4, 3, 2, 1 to the player, then brings the hole back. The player
// sees the death panel; a bot has its parts hidden instead. Score, size and position are not
// changed here.
engine::Routine Hole::liveWait() {
  int t = static_cast<int>(kRespawnSeconds);
  if (isPlayer) {
    if (GameMenu* menu = GameMenu::Instance)
      if (engine::ui::CanvasGroup* panel = menu->deathPanel.get()) {
        panel->gameObject()->setActive(true);
        // The fade's callbacks hold a handle, so they do nothing harmful if the panel disappears
        // while the tween is running.
        engine::Handle<engine::ui::CanvasGroup> h(panel);
        Tween::to(
            panel, [h] { return h ? h->alpha() : 0.0f; },
            [h](float a) {
              if (h) h->setAlpha(a);
            },
            1.0f, 0.2f);
      }
  } else {
    setChildrenShown(false);
  }
  while (t > 0) {
    if (isPlayer)
      if (GameMenu* menu = GameMenu::Instance)
        if (engine::ui::Text* label = menu->startTimeText.get()) label->setText(std::to_string(t));
    t -= 1;
    co_await engine::waitSeconds(1.0f);
  }
  // Looked up again because the menu may have changed or gone during the waits.
  GameMenu* menu = GameMenu::Instance;
  if (isPlayer) {
    if (menu) {
      if (engine::ui::Text* label = menu->startTimeText.get()) label->setText("");
      if (engine::ui::CanvasGroup* panel = menu->deathPanel.get()) {
        // A fade still running would write its own alpha over the 0 set next.
        Tween::cancel(panel);
        panel->setAlpha(0.0f);
        panel->gameObject()->setActive(false);
      }
    }
  } else {
    if (menu) menu->showIndicator(this, true);
    setChildrenShown(true);
  }
  // Swallowing returns before isDead is cleared, so the hole can eat again by the time it can be
  // eaten.
  setSwallowing(true);
  isDead = false;
}

void Hole::setSwallowing(bool on) {
  for (const auto& s : swallowTriggers)
    if (engine::SphereCollider* c = s.get()) c->setEnabled(on);
}

// Acts on the listed parts only; the hole's own object stays active.
void Hole::setChildrenShown(bool shown) {
  for (const auto& g : childrenObjectArray)
    if (engine::GameObject* o = g.get()) o->setActive(shown);
}

void Hole::onTriggerEnter(engine::Collider& other) {
  engine::GameObject* g = other.gameObject();
  if (!g->compareTag(Unit::kTagName)) return;
  // Objects already below this height are past the rim and keep their layer and their mark.
  if (!(g->transform()->position().y > HoleExit::kIgnoreBelow)) return;
  Unit* u = g->getComponent<Unit>();
  // A rim marker holding the object in this step keeps it on the ground (HoleExit).
  if (!u || !u->heldThisStep()) g->setLayer(LayerOnEnter);
  if (u) {
    // Overwritten by each hole whose trigger the object enters, so it names the latest one. This
    // happens even if a rim marker is holding the object up.
    u->eatHoleUniqID = uniqID;
    if (!u->enabled()) u->setEnabled(true);
  }
}

void Hole::update() {
  const GameMenu* menu = GameMenu::Instance;
  const bool running = menu && menu->isStartGame;
  if (isPlayer) {
    BotHole* steering = botHole.get();
    // Autopilot needs a BotHole on the player's object; without one the stick stays in charge.
    if (autopilot && steering) {
      steering->pilot = true;
      steering->Updated();
    } else
      steerPlayer();
    followCamera();
  } else if (BotHole* b = botHole.get(); b && b->enabled()) {
    b->Updated();
  }
  if (engine::ui::WorldLabel* label = nickText.get())
    if (engine::Camera* cam = engine::Camera::main())
      label->transform()->setRotation(cam->transform()->rotation());
  // Steering and camera run before the start as well; only the kill test waits for it.
  if (running && !isDead && playerDeadController()) playerDead();
}

void Hole::steerPlayer() {
  const GameMenu* menu = GameMenu::Instance;
  const control_joystick* stick = menu ? menu->joystick.get() : nullptr;
  if (!stick) return;
  if (menu->isStartGame)
    transform()->translate(transform()->forward() * (stick->force() * speed * engine::Time::deltaTime()),
                           true);
  // Steering works during the countdown and after game end too: the player can turn, not move.
  const float d = stick->GetAngle(true, true, 3);
  // An angle of 0 or less keeps the last heading. directionAngle turns the stick's angle to match
  // the camera: 30 with a camera yaw of 0 (270) gives heading 300. followCamera sets it after
  // steering, so the value is the one from the previous frame.
  if (d > 0.0f) {
    const float heading = d + directionAngle;
    angleAux = heading;
    transform()->setRotation(MathUtil::euler(0.0f, -heading, 0.0f));
  }
}

void Hole::followCamera() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::Transform* ct = cam->transform();
  const float yaw = ct->eulerAngles().y;
  // The camera yaw is one of 0, 90, 180 and 270; it reads back in [0, 360), so 0 may come as 359.99.
  Vec3 offset;
  // Each case puts the camera behind the hole, as far back as it is high. At yaw 0 with cameraY 21
  // the offset is (0, 21, -21). Directions are matched within 5 degrees; at any other yaw the
  // camera stays where it is.
  if (yaw > 265.0f && yaw < 275.0f) {
    directionAngle = 0.0f;
    offset = Vec3(cameraY, cameraY, 0.0f);
  } else if (yaw > 85.0f && yaw < 95.0f) {
    directionAngle = 180.0f;
    offset = Vec3(-cameraY, cameraY, 0.0f);
  } else if (yaw > 175.0f && yaw < 185.0f) {
    directionAngle = 90.0f;
    offset = Vec3(0.0f, cameraY, cameraY);
  } else if (yaw < 5.0f || yaw > 355.0f) {
    directionAngle = 270.0f;
    offset = Vec3(0.0f, cameraY, -cameraY);
  } else {
    return;
  }
  const Vec3 target = transform()->position() + offset;
  // Wider holes get a slower camera. With a fixed step of 0.02 s, scale 1 gives 4 * 0.02 * 0.22 =
  // 0.0176 s, and from scale 27 on the clamp holds it at 0.132 s.
  const float smoothTime = MathUtil::clamp(transform()->localScale().x + 3.0f, 0.0f, 30.0f) *
                           engine::Time::fixedDeltaTime() * 0.22f;
  // cameraVelocity carries the damping state from frame to frame, so it must not be reset between
  // calls.
  ct->setPosition(
      MathUtil::smoothDamp(ct->position(), target, cameraVelocity, smoothTime, engine::Time::deltaTime()));
}

}  // namespace city
