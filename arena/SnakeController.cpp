#include "arena/SnakeController.h"

#include <algorithm>
#include <cstring>

#include "arena/ArenaLayers.h"
#include "arena/FXManager.h"
#include "arena/GameManager.h"
#include "arena/MusicManager.h"
#include "arena/PoolMgr.h"
#include "arena/ResourcesManager.h"
#include "arena/SnakeBodyManager.h"
#include "arena/SnakeMoveController.h"
#include "arena/SnakeStateManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/TriggerGroup.h"
#include "engine/render/Animator.h"

namespace arena {

using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;
namespace MathUtil = engine::MathUtil;

namespace {

std::string withoutClone(std::string name) {
  static const std::string clone = "(Clone)";
  for (auto pos = name.find(clone); pos != std::string::npos; pos = name.find(clone))
    name.erase(pos, clone.size());
  return name;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (auto pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
    s.replace(pos, from.size(), to);
  return s;
}

// The rotated +z, from the w and y parts alone for a level turn (the same values).
Vec3 forwardOf(const Quat& q) {
  return MathUtil::isLevelTurn(q) ? MathUtil::levelForward(q) : q * Vec3(0.0f, 0.0f, 1.0f);
}

}  // namespace

// ---- queries ----

bool SnakeController::isPlayer() const {
  const Transform* parent = gameObject() ? gameObject()->transform()->parent() : nullptr;
  return parent && parent->gameObject()->compareTag("Player");
}

Transform* SnakeController::root() const {
  return gameObject()->transform()->parent();
}

// ---- lifecycle ----

void SnakeController::awake() {
  if (isPlayer()) joystick = SnakeMoveController::current();
}

void SnakeController::start() {
  // A head placed under the player's root after it woke up finds the stick here.
  if (!joystick && isPlayer()) joystick = SnakeMoveController::current();
  SnakeInit();
  restartMovement();
}

void SnakeController::onEnable() {
  if (IsInited) restartMovement();
}

void SnakeController::onDisable() {
  snakeRoutine.cancel();
}

void SnakeController::restartMovement() {
  snakeRoutine.cancel();
  snakeRoutine = startRoutine(SnakeStart());
}

// ---- building ----

void SnakeController::SnakeInit() {
  const std::string headName = withoutClone(gameObject()->name());
  if (ResourcesManager* res = ResourcesManager::live()) {
    bodyPartTemplate = res->GetSnakeBody(headName);
    tailPartTemplate = res->GetSnakeTail(headName);
  } else {
    // Without the catalogue the naming rule still names the templates.
    engine::Log::warning("SnakeController: no resource catalogue, body templates of " + headName +
                         " taken by the naming rule");
    bodyPartTemplate = replaceAll(headName, "head", "body");
    tailPartTemplate = replaceAll(headName, "head", "tail");
  }
  snakeStateManager = gameObject()->getComponent<SnakeStateManager>();
  fXManager = gameObject()->getComponent<FXManager>();
  animator = gameObject()->getComponentInChildren<engine::Animator>(true);
  const int length = snakeStateManager ? snakeStateManager->snakeLength : 0;
  SnakeLengthChange(length + 1);
  BodyInit();
  targetPositions.clear();
  targetPositions.reserve(bodyParts.size());
  UpdateTargetPositions();
  IsInited = true;
}

void SnakeController::SnakeLengthChange(int lengthChange) {
  for (int i = 0; i < lengthChange; ++i) IncreaseLength();
}

void SnakeController::BodyInit() {
  // Segments carried by the head itself (a head normally has none) join the body after the built ones.
  for (SnakeBodyManager* part : gameObject()->getComponents<SnakeBodyManager>())
    bodyParts.emplace_back(part->gameObject());
  if (!bodyParts.empty()) tail = bodyParts.back();
}

// ---- movement ----

engine::Routine SnakeController::SnakeStart() {
  for (;;) {
    MoveStep();
    co_await engine::waitSeconds(kStepInterval);
  }
}

// The snake root's pose, taken once per step: segments are direct children of the root, so their
// world poses follow from their local ones without walking the hierarchy for every read and write.
struct SnakeController::RootPose {
  glm::mat4 toWorld{1.0f};
  glm::mat4 toLocal{1.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
  const Transform* root = nullptr;

  RootPose(const Transform* r, SnakeRootInverse& cache) : root(r) {
    if (!r) return;
    const std::uint64_t id = r->gameObject()->instanceId();
    if (cache.valid && cache.rootId == id && cache.rootVersion == r->version()) {
      toWorld = cache.toWorld;
      rotation = cache.rotation;
      toLocal = cache.toLocal;
      inverseRotation = cache.inverseRotation;
      level = cache.level;
      return;
    }
    cache.rootId = id;
    cache.rootVersion = r->version();
    toWorld = r->localToWorldMatrix();
    rotation = r->rotation();
    if (!cache.valid || std::memcmp(&cache.toWorld, &toWorld, sizeof toWorld) != 0 ||
        std::memcmp(&cache.rotation, &rotation, sizeof rotation) != 0) {
      cache.toWorld = toWorld;
      cache.rotation = rotation;
      cache.toLocal = glm::inverse(toWorld);
      cache.inverseRotation = glm::inverse(rotation);
      cache.valid = true;
    }
    toLocal = cache.toLocal;
    inverseRotation = cache.inverseRotation;
    cache.level = MathUtil::isLevelTurn(rotation) && MathUtil::isLevelTurn(inverseRotation);
    level = cache.level;
  }
  // World pose of a direct child of the root, as Transform::position() and rotation() compute it
  // before their normalising (rotation) step.
  Vec3 position(const Transform* t) const { return Vec3(toWorld * glm::vec4(t->localPosition(), 1.0f)); }
  Quat rotationOf(const Transform* t) const { return turned(rotation, t->localRotation()); }
  // The local position Transform::setPosition would store.
  Vec3 localPoint(const Vec3& worldPos) const { return Vec3(toLocal * glm::vec4(worldPos, 1.0f)); }
  void set(Transform* t, const Vec3& worldPos, const Quat& worldRot) const {
    t->setLocalPositionAndRotation(localPoint(worldPos), turned(inverseRotation, worldRot));
  }
  // A level root turning a level rotation: the product from the w and y parts (the same values).
  Quat turned(const Quat& by, const Quat& q) const {
    return level && MathUtil::isLevelTurn(q) ? MathUtil::levelProduct(by, q) : by * q;
  }
  bool level = false;  // the root turns about the vertical alone
};

void SnakeController::MoveStep() {
  const GameManager* gm = GameManager::instance;
  if (!gm || !gm->isGameStart || gm->isOpenedPanel) return;
  const bool over = gm->isGameOver;
  SnakeStateManager* state = snakeStateManager.get();
  if (!state) return;
  if (isPlayer()) {
    SnakeMoveController* stick = joystick.get();
    if (!stick) {
      stick = SnakeMoveController::current();
      joystick = stick;
    }
    if (stick) moveDirection = Vec3(stick->inputDirection.x, stick->inputDirection.y, 0.0f);
  }
  const Vec3 d(moveDirection.x, 0.0f, moveDirection.y);
  Transform* head = transform();
  const Quat facing = MathUtil::levelLookRotation(d.x, d.z);
  const Transform* r = root();
  if (over || !r) {
    head->setRotation(facing);
    if (over) return;
    head->setPosition(head->position() + d * (state->currentmoveSpeed * engine::Time::fixedDeltaTime()));
    UpdateBodyParts();
    return;
  }
  const Vec3 step = d * (state->currentmoveSpeed * engine::Time::fixedDeltaTime());
  // The root's pose serves the head's move (its inverse is kept, not worked out again) and the body.
  // The head turns and moves as one change: each change is passed down its whole subtree of looks.
  // The local rotation is the one setRotation would store (the root's inverse times the facing).
  const RootPose pose(r, rootInverse_);
  head->setLocalPositionAndRotation(pose.localPoint(pose.position(head) + step),
                                    pose.inverseRotation * facing);
  updateBody(pose);
}

// The segments' world poses, then the targets: each a spacing behind the segment before it (the first
// is the head's position). A segment that is not a direct child of the root reads its own pose.
void SnakeController::fillTargets(const RootPose& pose) {
  const Transform* r = pose.root;
  targetPositions.resize(bodyParts.size());
  partPositions_.resize(bodyParts.size());
  partRotations_.resize(bodyParts.size());
  const float spacing = snakeStateManager ? snakeStateManager->bodyPartDistance : 0.0f;
  const Transform* previous = nullptr;
  for (std::size_t i = 0; i < bodyParts.size(); ++i) {
    if (i == 0) {
      const Transform* head = transform();
      targetPositions[i] = r && head->parent() == r ? pose.position(head) : head->position();
    } else if (previous && previous->parent() == r) {
      targetPositions[i] = partPositions_[i - 1] - partRotations_[i - 1] * Vec3(0.0f, 0.0f, 1.0f) * spacing;
    } else if (previous) {
      targetPositions[i] = previous->position() - previous->forward() * spacing;
    } else {
      targetPositions[i] = targetPositions[i - 1];
    }
    GameObject* part = bodyParts[i].peek();
    previous = part ? part->transform() : nullptr;
    if (previous && previous->parent() == r) {
      partPositions_[i] = pose.position(previous);
      partRotations_[i] = pose.rotationOf(previous);
    }
  }
}

void SnakeController::UpdateTargetPositions() {
  fillTargets(RootPose(root(), rootInverse_));
}

void SnakeController::UpdateBodyParts() {
  updateBody(RootPose(root(), rootInverse_));
}

void SnakeController::updateBody(const RootPose& pose) {
  const Transform* r = pose.root;
  if (moveDirectBody(pose)) return;
  // The targets and poses are taken before any segment moves, so one reading serves both passes.
  fillTargets(pose);
  const SnakeStateManager* state = snakeStateManager.get();
  if (!state) return;
  const float dt = engine::Time::fixedDeltaTime();
  const float turn = MathUtil::clamp01(state->currentnodeRotationSpeed * dt);
  const float reach = state->currentnodeMoveSpeed * dt;
  for (std::size_t i = 0; i < bodyParts.size() && i < targetPositions.size(); ++i) {
    GameObject* part = bodyParts[i].peek();
    if (!part) continue;
    Transform* t = part->transform();
    const bool direct = t->parent() == r;
    const Vec3 pos = direct ? partPositions_[i] : t->position();
    const Quat current = direct ? partRotations_[i] : t->rotation();
    const Vec3 target = targetPositions[i];
    const Quat rot = MathUtil::slerp(current, MathUtil::lookRotation(target - pos), turn);
    const Vec3 next = MathUtil::moveTowards(pos, target, reach);
    if (direct)
      pose.set(t, next, rot);
    else
      t->setPositionAndRotation(next, rot);
  }
}

// The usual body: the head and every segment are direct children of the root. Moving a segment then
// changes no other part's pose, so one pass can take each segment's pose, its target (from the pose
// the segment before it had before it moved) and its move, with the arithmetic of the two passes.
bool SnakeController::moveDirectBody(const RootPose& pose) {
  const Transform* r = pose.root;
  const SnakeStateManager* state = snakeStateManager.get();
  const Transform* head = transform();
  if (!r || !state || head->parent() != r) return false;
  partTransforms_.clear();
  for (const auto& h : bodyParts) {
    GameObject* part = h.peek();
    if (!part || part->transform()->parent() != r) return false;
    partTransforms_.push_back(part->transform());
  }
  const std::size_t n = bodyParts.size();
  targetPositions.resize(n);
  const float spacing = state->bodyPartDistance;
  const float dt = engine::Time::fixedDeltaTime();
  const float turn = MathUtil::clamp01(state->currentnodeRotationSpeed * dt);
  const float reach = state->currentnodeMoveSpeed * dt;
  Vec3 previousPos(0.0f);
  Quat previousRot(1.0f, 0.0f, 0.0f, 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    Transform* t = partTransforms_[i];
    const Vec3 pos = pose.position(t);
    const Quat current = pose.rotationOf(t);
    const Vec3 target = i == 0 ? pose.position(head) : previousPos - forwardOf(previousRot) * spacing;
    targetPositions[i] = target;
    // On level ground a segment turns about the vertical alone, and the level forms of the look and
    // the blend serve (the general ones handle a snake tipped off the level).
    const Vec3 heading = target - pos;
    const Quat rot =
        heading.y == 0.0f && MathUtil::isLevelTurn(current)
            ? MathUtil::levelSlerp(current, MathUtil::levelLookRotation(heading.x, heading.z), turn)
            : MathUtil::slerp(current, MathUtil::lookRotation(heading), turn);
    pose.set(t, MathUtil::moveTowards(pos, target, reach), rot);
    previousPos = pos;
    previousRot = current;
  }
  return true;
}

void SnakeController::UpdateBodyPartsAndTargets() {
  UpdateBodyParts();
  UpdateTargetPositions();
}

// ---- growth and shrink ----

GameObject* SnakeController::takePart(const std::string& templ, const Vec3& pos, const Quat& rot) {
  GameObject* part = PoolMgr::Instance().Get(templ, pos, rot);
  if (!part) {
    engine::Log::error("SnakeController: the template \"" + templ + "\" gave no segment");
    return nullptr;
  }
  Transform* r = root();
  // The segments' volumes share one broadphase entry on the root: every step moves every segment,
  // and one entry costs one update instead of one per segment. The head keeps its own, and never
  // meets its own body (a touch of one's own body does nothing).
  if (r && !r->gameObject()->getComponent<engine::TriggerGroup>())
    r->gameObject()->addComponent<engine::TriggerGroup>(
        engine::PhysicsLayers::maskOf(ArenaLayers::SnakeSegment), true, false);
  part->transform()->setParent(r, true);
  return part;
}

void SnakeController::popBack() {
  GameObject* last = bodyParts.back().get();
  bodyParts.pop_back();
  if (!targetPositions.empty()) targetPositions.pop_back();
  if (last) PoolMgr::Instance().Push(last);
}

void SnakeController::ReconnectTail() {
  if (!bodyParts.empty()) tail = bodyParts.back();
}

void SnakeController::IncreaseLength() {
  increaseLengthRoutine = startRoutine(IncreaseLengthRoutine());
}

engine::Routine SnakeController::IncreaseLengthRoutine() {
  // Step 1: effects, then one segment more and a fresh tail.
  {
    bool ready = true;
    FXManager* fx = fXManager.get();
    if (!fx) {
      ready = false;
    } else if (!fx->HasFX("LevelUp")) {
      fx->ShowFX("LevelUp");
    }
    if (isPlayer()) {
      if (MusicManager* music = MusicManager::instance)
        music->PlayOneShot(music->levelUp);
      else
        ready = false;
    }
    if (!ready) engine::Log::warning("Start函数顺序BUG!");
  }
  SnakeStateManager* state = snakeStateManager.get();
  const float spacing = state ? state->bodyPartDistance : 0.0f;
  const engine::Templates& templates = engine::Engine::current().templates();
  if (!templates.has(bodyPartTemplate) || !templates.has(tailPartTemplate)) {
    engine::Log::error("SnakeController: no segment or tail template for " + gameObject()->name() + " (\"" +
                       bodyPartTemplate + "\", \"" + tailPartTemplate + "\")");
    co_return;
  }
  if (!bodyParts.empty()) popBack();
  const Transform* p = transform();
  if (!bodyParts.empty())
    if (GameObject* last = bodyParts.back().get()) p = last->transform();
  GameObject* segment = takePart(bodyPartTemplate, p->position() - p->forward() * spacing, p->rotation());
  if (!segment) co_return;
  bodyParts.emplace_back(segment);
  targetPositions.push_back(segment->transform()->position());
  const Transform* l = segment->transform();
  GameObject* newTail = takePart(tailPartTemplate, l->position() - l->forward() * spacing, l->rotation());
  if (newTail) {
    bodyParts.emplace_back(newTail);
    targetPositions.push_back(newTail->transform()->position());
  }
  ReconnectTail();
  co_await engine::nextFrame();

  // Step 2.
  UpdateTargetPositions();
  co_await engine::nextFrame();

  // Step 3: the head grows and the segments pulse up to its new scale, one after another.
  {
    Transform* head = transform();
    head->setLocalScale(head->localScale() + Vec3(kGrowthScale));
    const Vec3 target = head->localScale();
    for (std::size_t k = 0; k < bodyParts.size(); ++k) {
      GameObject* part = bodyParts[k].get();
      SnakeBodyManager* body = part ? part->getComponent<SnakeBodyManager>() : nullptr;
      if (!body) continue;
      if (body->isActiveAndEnabled())
        body->eatRoutine = body->startRoutine(
            body->SmoothScale(target, kPulseDuration, kPulseStagger * static_cast<float>(k)));
      if (state) body->snakeType = state->snakeType;
    }
  }
  co_await engine::nextFrame();

  // Step 4: growing during the match makes the snake faster and looser.
  if (const GameManager* gm = GameManager::instance; gm && gm->isGameStart)
    if (SnakeStateManager* s = snakeStateManager.get()) {
      s->currentmoveSpeed += kGrowthSpeed;
      s->currentnodeMoveSpeed = s->currentmoveSpeed;
      s->bodyPartDistance += kGrowthSpacing;
    }
  co_await engine::nextFrame();

  // Step 5: ends the newest growth routine (this one, unless another started since).
  increaseLengthRoutine.cancel();
}

void SnakeController::DecreaseLength() {
  if (bodyParts.size() < 3) return;
  if (GameObject* last = bodyParts.back().get())
    if (auto* body = last->getComponent<SnakeBodyManager>()) body->Beeaten();
  popBack();  // the tail
  popBack();  // the segment before it
  SnakeStateManager* state = snakeStateManager.get();
  const float spacing = state ? state->bodyPartDistance : 0.0f;
  GameObject* pObj = bodyParts.back().get();
  const Transform* p = pObj ? pObj->transform() : transform();
  GameObject* newTail = takePart(tailPartTemplate, p->position() - p->forward() * spacing, p->rotation());
  if (newTail) {
    newTail->transform()->setLocalScale(transform()->localScale());
    if (auto* body = newTail->getComponent<SnakeBodyManager>(); body && state)
      body->snakeType = state->snakeType;
    bodyParts.emplace_back(newTail);
    targetPositions.push_back(newTail->transform()->position());
  }
  ReconnectTail();
  UpdateTargetPositions();
}

void SnakeController::Eat() {
  if (engine::Animator* a = animator.get()) a->setTrigger("Eat");
}

}  // namespace arena
