#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::ui {

// A list of listeners a widget calls (a button's onClick, a slider's onValueChanged). Listeners are
// called in the order added. A listener may add or remove listeners while the event runs: one removed
// during the call is not called afterwards, one added is called from the next invoke on.
template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id add(Listener fn) {
    const Id id = nextId_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
  }
  // False when no listener has this id (already removed, or never added).
  bool remove(Id id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->first == id) {
        listeners_.erase(it);
        return true;
      }
    return false;
  }
  void clear() { listeners_.clear(); }
  std::size_t count() const { return listeners_.size(); }

  void invoke(Args... args) {
    const auto snapshot = listeners_;
    for (const auto& [id, fn] : snapshot) {
      if (!contains(id) || !fn) continue;
      fn(args...);
    }
  }

 private:
  bool contains(Id id) const {
    for (const auto& l : listeners_)
      if (l.first == id) return true;
    return false;
  }
  std::vector<std::pair<Id, Listener>> listeners_;
  Id nextId_ = 1;
};

// A listener that calls a method registered by name on an object's components, as scene-bound buttons
// do ("OnClickPlay"). A missing object or method is logged when the event fires.
inline std::function<void()> callMethod(GameObject* target, std::string method, std::string arg = {}) {
  Handle<GameObject> h(target);
  return [h, method = std::move(method), arg = std::move(arg)] {
    GameObject* g = h.get();
    if (!g) {
      Log::warning("ui: the target of \"" + method + "\" no longer exists");
      return;
    }
    if (!g->sendMessage(method, arg)) Log::warning("ui: \"" + g->name() + "\" has no method " + method);
  };
}

}  // namespace engine::ui
