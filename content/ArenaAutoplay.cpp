/*
 * Turns the time panels have been showing into button clicks, and refreshes the stick's heading at
 * a slower pace. The offer is checked first because an open one holds back the start press, and
 * steering waits for that press. Panels are timed on unscaled time and steering on scaled time, so
 * a paused game still gets its presses but no steady stream of new headings.
 */
#include "content/ArenaAutoplay.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "arena/ArenaLayers.h"
#include "arena/SnakeMoveController.h"
#include "arena/SnakeStateManager.h"
#include "content/ArenaPlayOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"

namespace content {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// A negative since means hidden, so the first visible call returns 0 and a hidden widget returns
// -1. With since at 12.0, a call at 12.5 returns 0.5.
float ArenaAutoplay::shownFor(GameObject* g, float& since, float now) {
  if (!g || !g->activeInHierarchy()) {
    since = -1.0f;
    return -1.0f;
  }
  if (since < 0.0f) since = now;
  return now - since;
}

GameObject* ArenaAutoplay::playerHead() {
  // A live but inactive head gives null without a new search; the tag lookup runs again only once
  // the handle is empty.
  if (GameObject* h = head_.get()) return h->activeInHierarchy() ? h : nullptr;
  GameObject* root = GameObject::findWithTag("Player");
  if (!root || root->transform()->childCount() == 0) return nullptr;
  head_ = root->transform()->child(0)->gameObject();
  return head_.get();
}

namespace {

// The level of the snake a contact volume belongs to: a head carries its level state, a segment's
// snake keeps it on the head, the first child of the segment's root.
const arena::SnakeStateManager* ownerState(GameObject* g) {
  if (auto* s = g->getComponent<arena::SnakeStateManager>()) return s;
  engine::Transform* root = g->transform()->parent();
  if (!root || root->childCount() == 0) return nullptr;
  return root->child(0)->gameObject()->getComponent<arena::SnakeStateManager>();
}

bool isFeed(const GameObject* g) {
  return std::string_view(g->tag()).substr(0, 4) == "Feed";
}

}  // namespace

Vec2 ArenaAutoplay::chooseHeading() {
  GameObject* head = playerHead();
  if (!head) return {0.0f, 0.0f};
  const Vec3 at = head->transform()->position();
  const float full = arena::SnakeMoveController::kFullDeflection;

  // Rivals at least as big nearby push the heading away from them.
  const auto* mine = head->getComponent<arena::SnakeStateManager>();
  const float myLevel = mine ? mine->getCurrentSnakeLevel() : 0.0f;
  engine::Transform* myRoot = head->transform()->parent();
  Vec2 away{0.0f, 0.0f};
  for (engine::Collider* c : engine::Physics::overlapSphere(
           at, kDangerRadius,
           engine::PhysicsLayers::maskOf({arena::ArenaLayers::Snake, arena::ArenaLayers::SnakeSegment}))) {
    GameObject* g = c->gameObject();
    if (g->transform()->parent() == myRoot) continue;
    const arena::SnakeStateManager* s = ownerState(g);
    // An equal level counts as a threat; a volume with no level state is ignored.
    if (!s || s->getCurrentSnakeLevel() < myLevel) continue;
    const Vec3 d = at - g->transform()->position();
    const float len = std::sqrt(d.x * d.x + d.z * d.z);
    // Dividing by the squared length leaves a push of 1/len, so a rival at 2 units pushes 0.5 and
    // one at 5 pushes 0.2. The check avoids dividing by zero.
    if (len > 1e-3f) away += Vec2{d.x, d.z} / (len * len);
  }
  // Opposite pushes can cancel out, and then the search for feed decides.
  if (glm::length(away) > 1e-6f) return glm::normalize(away) * full;

  // Smallest radius first, so the wider queries run only when the nearer ones give no heading.
  for (float r : kSearchRadii) {
    GameObject* best = nullptr;
    float bestSq = std::numeric_limits<float>::max();
    for (engine::Collider* c :
         engine::Physics::overlapSphere(at, r, engine::PhysicsLayers::maskOf(arena::ArenaLayers::Prop))) {
      GameObject* g = c->gameObject();
      if (!isFeed(g)) continue;
      const Vec3 d = g->transform()->position() - at;
      const float sq = d.x * d.x + d.z * d.z;
      if (sq < bestSq) {
        bestSq = sq;
        best = g;
      }
    }
    if (best) {
      const Vec3 d = best->transform()->position() - at;
      const Vec2 flat{d.x, d.z};
      if (glm::length(flat) > 1e-3f) return glm::normalize(flat) * full;
    }
  }
  // The centre is the world origin: from (30, 40) the direction is (-0.6, -0.8). Within 1 unit of
  // it a fixed +z heading is used instead.
  const Vec2 home{-at.x, -at.z};
  return glm::length(home) > 1.0f ? glm::normalize(home) * full : Vec2{0.0f, full};
}

void ArenaAutoplay::update() {
  const ArenaPlayOptions& o = ArenaPlayOptions::current();
  if (!o.autoplay) return;
  const float now = engine::Time::unscaledTime();

  const bool offerOpen = shownFor(offerPanel.get(), offerSince_, now) >= 0.0f;
  // Closing the offer rearms the press, giving one attempt per showing.
  if (!offerOpen) offerPressed_ = false;
  if (offerOpen && !offerPressed_ && now - offerSince_ >= o.offerSeconds) {
    offerPressed_ = true;
    if (engine::ui::Button* b = offerYesButton.get(); b && b->click()) {
      ++offersAccepted_;
      engine::Log::info("autoplay: reward accepted");
    }
  }

  const float menuShown = shownFor(mainCanvas.get(), menuSince_, now);
  if (!pressedStart_ && !offerOpen && menuShown >= o.menuSeconds) {
    pressedStart_ = true;
    engine::Log::info("autoplay: start");
    if (engine::ui::Button* b = startButton.get()) b->click();
  }

  if (!revived_ && shownFor(resurrectionPanel.get(), reviveSince_, now) >= o.reviveSeconds) {
    revived_ = true;
    engine::Log::info("autoplay: revive");
    if (engine::ui::Button* b = resurrectionButton.get()) b->click();
  }

  if (pressedStart_ && engine::Time::time() >= nextSteer_) {
    nextSteer_ = engine::Time::time() + kSteerInterval;
    // A stick being dragged keeps its own heading.
    if (arena::SnakeMoveController* s = stick.get(); s && !s->isDragging) {
      const Vec2 heading = chooseHeading();
      // A zero heading means no active head, so the last direction stays.
      if (glm::length(heading) > 0.0f) s->inputDirection = heading;
    }
  }
}

}  // namespace content
