/*
 * Plays script actions as simulated input and records a player's input as a script. The player is
 * driven by beforeFrame, which moves running holds and drags on and then starts what has come due;
 * an action that takes time stays in running_ until its end. The recorder works the other way: a
 * pointer or key going down opens an entry, going up turns it into an action, and finish sorts and
 * writes the actions.
 */
#include "app/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/KeyNames.h"
#include "engine/ui/Screen.h"
#include "engine/ui/SimulatedInput.h"
#include "engine/ui/WidgetFinder.h"

namespace app {

using engine::SimulatedInput;
using engine::Vec2;
using engine::ui::WidgetFinder;

namespace {

// The pointer scripts drive: the mouse, as a desktop player would.
constexpr int kPointer = engine::InputSystem::kMouseLeft;

std::string seconds(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", t);
  return buf;
}

std::string onScreenList() {
  const std::vector<std::string> names = WidgetFinder::onScreen();
  if (names.empty()) return "nothing can be pressed";
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "\"" : ", \"") + n + "\"";
  return out;
}

// Recorded times to the millisecond: finer than any frame, and short to read.
double roundTime(double t) {
  return std::round(t * 1000.0) / 1000.0;
}

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {}

bool ScriptPlayer::finished() const {
  return next_ >= actions_.size() && running_.empty();
}

// Script y counts from the top and screen y from the bottom, hence 1 - fy. On a 1280 by 720 screen
// (0.25, 0.25) becomes (320, 540).
Vec2 ScriptPlayer::toScreen(float fx, float fy) const {
  return Vec2(fx * static_cast<float>(engine::Screen::width()),
              (1.0f - fy) * static_cast<float>(engine::Screen::height()));
}

// Running actions go first, so a drag started in this frame is not advanced twice. The 1e-9
// absorbs rounding in summed frame times: ten steps of 0.1 add up to just under 1, and an action
// at 1 s still starts on the tenth.
void ScriptPlayer::beforeFrame(double now) {
  for (Running& r : running_) advance(r, now);
  // A negative line marks an ended action; lines from parse count from 1.
  std::erase_if(running_, [](const Running& r) { return r.action.line < 0; });
  while (next_ < actions_.size() && actions_[next_].at <= now + 1e-9) start(actions_[next_++]);
}

void ScriptPlayer::start(const ScriptAction& a) {
  switch (a.kind) {
    case ScriptAction::Kind::Press: {
      WidgetFinder::Found f = WidgetFinder::findPressable(a.target);
      // A press without a target is logged and kept in failures_, and the script goes on with its
      // next action.
      if (!f.widget) {
        std::string message = "script line " + std::to_string(a.line) + " (" + seconds(a.at) +
                              "): cannot press \"" + a.target + "\": " + f.problem +
                              "; on screen: " + onScreenList();
        engine::Log::error(message);
        failures_.push_back(std::move(message));
        return;
      }
      const Vec2 p = WidgetFinder::pressPoint(f.widget);
      engine::Log::info("script: press \"" + a.target + "\"");
      SimulatedInput::tap(p.x, p.y, kPointer);
      return;
    }
    case ScriptAction::Kind::Key:
      SimulatedInput::keyDown(a.key);
      if (a.hold <= 0.0) {
        SimulatedInput::keyUp(a.key);
        return;
      }
      running_.push_back({a, true});
      return;
    case ScriptAction::Kind::Drag: {
      const Vec2 from = toScreen(a.x0, a.y0);
      SimulatedInput::press(from.x, from.y, kPointer);
      Running r{a, false};
      // A zero-length drag ends in the frame it starts: a tap at a point.
      advance(r, a.at);
      if (r.action.line >= 0) running_.push_back(r);
      return;
    }
  }
}

void ScriptPlayer::advance(Running& r, double now) {
  const ScriptAction& a = r.action;
  if (a.line < 0) return;
  if (a.kind == ScriptAction::Kind::Key) {
    if (now + 1e-9 >= a.at + a.hold) {
      SimulatedInput::keyUp(a.key);
      r.action.line = -1;
    }
    return;
  }
  // The clamp makes a late frame end exactly on the last point. A drag from 2 s lasting 0.5 s is
  // at t = 0.2 when now is 2.1; with x0 0.2 and x1 0.8 that is x = 0.32. A duration of 0 goes
  // straight to 1 and avoids dividing by zero.
  const double t = a.duration > 0.0 ? std::clamp((now - a.at) / a.duration, 0.0, 1.0) : 1.0;
  const Vec2 p =
      toScreen(a.x0 + (a.x1 - a.x0) * static_cast<float>(t), a.y0 + (a.y1 - a.y0) * static_cast<float>(t));
  SimulatedInput::drag(p.x, p.y, kPointer);
  if (t >= 1.0) {
    SimulatedInput::release(p.x, p.y, kPointer);
    r.action.line = -1;
  }
}

// ---- recorder ----

bool InputRecorder::open(const std::string& path, std::string& error) {
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error = "cannot write the recording " + path;
    return false;
  }
  path_ = path;
  out_ << "# gobble input recording: <seconds> press <widget> | key <KEY> [hold] | drag x0 y0 x1 y1 "
          "duration\n";
  return true;
}

Vec2 InputRecorder::toFraction(Vec2 s) const {
  // At least 1, so a window without size does not divide by zero.
  const float w = static_cast<float>(std::max(engine::Screen::width(), 1));
  const float h = static_cast<float>(std::max(engine::Screen::height(), 1));
  // Clamped because parse refuses fractions outside 0 to 1, while a position may lie beyond the
  // screen's edge.
  auto round3 = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 1000.0f) / 1000.0f; };
  return Vec2(round3(s.x / w), round3(1.0f - s.y / h));
}

void InputRecorder::pointerDown(int pointerId, Vec2 position, double now) {
  // One gesture at a time: a second finger while the first is down is not recorded.
  if (gesture_ || pointerId < -1 || !engine::Engine::exists()) return;
  Gesture g;
  g.pointerId = pointerId;
  g.at = roundTime(now);
  g.from = position;
  // The target is looked up at the press, before the click can change what is on screen.
  engine::ui::Graphic* hit = engine::ui::EventSystem::current().raycast(position);
  if (engine::GameObject* w = WidgetFinder::clickTarget(hit ? hit->gameObject() : nullptr))
    g.target = WidgetFinder::scriptName(w);
  gesture_ = g;
}

void InputRecorder::pointerMove(int pointerId, Vec2 position, double) {
  if (!gesture_ || gesture_->pointerId != pointerId) return;
  const Vec2 d = position - gesture_->from;
  // The farthest distance counts, not the last: a pointer that moves off and comes back is still a
  // drag.
  gesture_->farthest = std::max(gesture_->farthest, std::sqrt(d.x * d.x + d.y * d.y));
}

void InputRecorder::pointerUp(int pointerId, Vec2 position, double now) {
  if (!gesture_ || gesture_->pointerId != pointerId) return;
  pointerMove(pointerId, position, now);
  const Gesture g = *gesture_;
  gesture_.reset();
  ScriptAction a;
  a.at = g.at;
  const float threshold =
      engine::Engine::exists() ? engine::ui::EventSystem::current().dragThreshold() : 10.0f;
  // A press needs both a target and a pointer that stayed near its start. A still press on an
  // empty place becomes a drag with nearly equal ends, which replays as a hold at that point.
  if (!g.target.empty() && g.farthest < threshold) {
    a.kind = ScriptAction::Kind::Press;
    a.target = g.target;
  } else {
    a.kind = ScriptAction::Kind::Drag;
    const Vec2 from = toFraction(g.from), to = toFraction(position);
    a.x0 = from.x;
    a.y0 = from.y;
    a.x1 = to.x;
    a.y1 = to.y;
    a.duration = std::max(0.0, roundTime(now - g.at));
  }
  actions_.push_back(std::move(a));
}

void InputRecorder::keyDown(engine::Key key, bool repeat, double now) {
  if (repeat || engine::KeyNames::name(key).empty()) return;
  // F11 (full screen) and F12 (screenshot) belong to the window, not to the game.
  if (key == engine::Key::F11 || key == engine::Key::F12) return;
  for (const HeldKey& h : held_)
    if (h.key == key) return;
  held_.push_back({key, roundTime(now)});
}

void InputRecorder::keyUp(engine::Key key, double now) {
  auto it = std::find_if(held_.begin(), held_.end(), [key](const HeldKey& h) { return h.key == key; });
  if (it == held_.end()) return;
  ScriptAction a;
  a.kind = ScriptAction::Kind::Key;
  a.at = it->at;
  a.key = key;
  a.hold = roundTime(now - it->at);
  // A tap shorter than a frame replays as a press and release in one frame.
  if (a.hold < 1.0 / 30.0) a.hold = 0.0;
  held_.erase(it);
  actions_.push_back(std::move(a));
}

void InputRecorder::finish() {
  if (!out_.is_open()) return;
  // Actions are added when they end but carry their start time: a key held from 1 s to 5 s lands
  // after a press at 2 s. parse refuses times that go back, so they are sorted; equal times keep
  // their order.
  std::stable_sort(actions_.begin(), actions_.end(),
                   [](const ScriptAction& a, const ScriptAction& b) { return a.at < b.at; });
  for (const ScriptAction& a : actions_) out_ << InputScript::format(a) << "\n";
  out_.close();
  engine::Log::info("input recording written to " + path_);
}

InputRecorder::~InputRecorder() {
  // Does nothing after an earlier finish, since that closed out_.
  finish();
}

}  // namespace app
