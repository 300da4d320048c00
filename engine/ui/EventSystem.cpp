/*
 * Turns the frame's input events into handler calls on game objects. process() hands keys and text
 * to the focused field, and sends pointer events through a raycast to the nearest ancestor of the
 * hit graphic that has a matching handler. A Pointer record for each id carries press, drag and
 * hover from one event to the next, and fill() copies these into the event data before handlers
 * see it. Targets are kept as handles because a handler may destroy objects. The class also keeps
 * the canvas list that raycasts walk and the refreshers run at render time.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetFinder.h"

namespace engine::ui {

namespace {

// An object whose destruction was requested can still be present, so that is tested apart from
// being active.
bool takesEvents(const Component* c) {
  return c->isActiveAndEnabled() && !c->isDestroyRequested();
}

// The nearest object from `go` up to the root with a live component implementing I.
template <class I>
GameObject* findHandler(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    GameObject* g = t->gameObject();
    // A disabled handler does not stop the search; the event passes on to the parents.
    for (const auto& c : g->components())
      if (takesEvents(c.get()) && dynamic_cast<I*>(c.get())) return g;
  }
  return nullptr;
}

// Calls f on every live component of `go` implementing I. Handlers may destroy or disable others.
template <class I, class F>
void send(GameObject* go, F&& f) {
  if (!go) return;
  // Collected before the first call, since a handler may change the component list. Each target is
  // then checked again just before its own call.
  std::vector<Handle<Component>> targets;
  for (const auto& c : go->components())
    if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
  for (const auto& h : targets) {
    Component* c = h.get();
    if (c && takesEvents(c)) f(*dynamic_cast<I*>(c));
  }
}

}  // namespace

EventSystem::EventSystem() {
  // Created here so that it is created first and so applies the frame's events before routing.
  if (Engine::exists()) Engine::current().system<InputSystem>();
}

EventSystem& EventSystem::current() {
  return Engine::current().system<EventSystem>();
}

EventSystem* EventSystem::find() {
  return Engine::exists() ? Engine::current().findSystem<EventSystem>() : nullptr;
}

void EventSystem::onFrameStart() {
  // Touches that ended last frame are kept until here so that isPointerOverUI() and pointer()
  // could still answer for them.
  std::erase_if(pointers_, [](const auto& kv) { return kv.second.released; });
  InputSystem& input = Engine::current().system<InputSystem>();
  input.latch();
  const auto& events = input.frameEvents();
  for (std::size_t i = 0; i < events.size(); ++i) process(events[i]);
}

// The walk visits the entries present when it began, in place: one removed meanwhile is only marked
// (and still visited, as a copy of the list would be), one added meanwhile waits for the next walk.
// Owners are components, whose handles peek() answers as get() does.
void EventSystem::refreshOverlays() {
  // Only the outermost walk may erase. A nested one would shift entries under the index of the
  // walk that is still running.
  if (refreshWalks_ == 0)
    std::erase_if(refreshers_, [](const RefresherEntry& r) { return r.removed || !r.owner.peek(); });
  ++refreshWalks_;
  const std::size_t n = refreshers_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Entries are reached by index on every use, because refresh() may add a refresher and make
    // the vector reallocate.
    Refresher* r = refreshers_[i].refresher;
    if (Component* c = refreshers_[i].owner.peek(); c && c->isActiveAndEnabled())
      if (viewsDrawn_ || !r->onlyForDrawing()) r->refresh();
  }
  if (--refreshWalks_ == 0) std::erase_if(refreshers_, [](const RefresherEntry& r) { return r.removed; });
}

void EventSystem::addRefresher(Component* owner, Refresher* r) {
  // Keeps one live entry for each refresher; adding it again moves it to the end under its new
  // owner.
  removeRefresher(r);
  refreshers_.push_back({Handle<Component>(owner), r, false});
}

void EventSystem::removeRefresher(Refresher* r) {
  if (refreshWalks_ > 0) {
    for (RefresherEntry& e : refreshers_)
      if (e.refresher == r) e.removed = true;
    return;
  }
  std::erase_if(refreshers_, [r](const RefresherEntry& e) { return e.refresher == r; });
}

// ---- canvases and raycasts ----

void EventSystem::registerCanvas(Canvas* c) {
  for (const CanvasEntry& e : canvases_)
    if (e.canvas.get() == c) return;
  // The counter only grows, so a canvas that is unregistered and registered again goes above
  // others of equal sort order.
  canvases_.push_back({Handle<Canvas>(c), nextCanvasOrder_++});
}

void EventSystem::unregisterCanvas(Canvas* c) {
  std::erase_if(canvases_, [c](const CanvasEntry& e) { return !e.canvas || e.canvas.get() == c; });
}

std::vector<Canvas*> EventSystem::canvasesInDrawOrder() const {
  std::vector<const CanvasEntry*> live;
  for (const CanvasEntry& e : canvases_) {
    Canvas* c = e.canvas.get();
    if (c && c->isActiveAndEnabled() && !c->isDestroyRequested() && c->isRoot()) live.push_back(&e);
  }
  // Sort order decides first, registration second: canvases registered with orders 0, 5, 0 draw as
  // first, third, second.
  std::stable_sort(live.begin(), live.end(), [](const CanvasEntry* a, const CanvasEntry* b) {
    const int sa = a->canvas->sortOrder(), sb = b->canvas->sortOrder();
    return sa != sb ? sa < sb : a->order < b->order;
  });
  std::vector<Canvas*> out;
  for (const CanvasEntry* e : live) out.push_back(e->canvas.get());
  return out;
}

std::vector<Graphic*> EventSystem::raycastAll(Vec2 screen) {
  std::vector<Graphic*> hits;
  const std::vector<Canvas*> order = canvasesInDrawOrder();
  // Both loops run backwards through draw order, so the first hit is the one drawn last, which
  // raycast() relies on.
  for (auto ci = order.rbegin(); ci != order.rend(); ++ci) {
    Canvas* canvas = *ci;
    if (canvas->renderMode() != Canvas::RenderMode::ScreenSpaceOverlay) continue;
    const std::vector<Canvas::Item> items = canvas->drawList();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      Graphic* g = it->graphic;
      if (!g->raycastTarget() || !it->blocksRaycasts) continue;
      // A graphic cannot be hit where its clip rectangle cuts it away, even if its own rectangle
      // covers the point.
      if (it->clipped && !it->clipRect.contains(screen)) continue;
      if (g->rectTransform()->containsScreenPoint(screen)) hits.push_back(g);
    }
  }
  return hits;
}

Graphic* EventSystem::raycast(Vec2 screen) {
  const std::vector<Graphic*> hits = raycastAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

GameObject* EventSystem::hitObject(Vec2 screen) {
  Graphic* g = raycast(screen);
  return g ? g->gameObject() : nullptr;
}

bool EventSystem::isPointerOverUI(int pointerId) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return false;
  // Casts again at the last known position instead of using the stored hit, so widgets shown or
  // hidden since the last event count.
  return raycast(it->second.data.position) != nullptr;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

// ---- focus ----

InputField* EventSystem::focusedField() const {
  return dynamic_cast<InputField*>(focus_.get());
}

void EventSystem::setFocus(InputField* field) {
  InputField* old = focusedField();
  // The new focus is in place before the old field is deactivated, so a clearFocus() for the old
  // field during that call leaves the new one alone.
  focus_ = Handle<Component>(field);
  if (old && old != field) old->deactivate();
}

void EventSystem::clearFocus(InputField* field) {
  // A field can give up only its own focus, so a late call from one that already lost it does
  // nothing.
  if (focusedField() == field) focus_.reset();
}

void EventSystem::confirm() {
  if (InputField* f = focusedField()) {
    setFocus(nullptr);
    f->deactivate();
    return;
  }
  // At most one button is clicked for each confirm, and none when the confirm ended a field's
  // editing.
  for (Button* b : Engine::current().findObjectsOfType<Button>())
    if (b->defaultButton && WidgetFinder::pressable(b->gameObject())) {
      b->click();
      return;
    }
}

// ---- routing ----

EventSystem::Pointer& EventSystem::pointerState(int id) {
  // Creates the record on first sight of an id. Map references stay valid when other ids are
  // inserted, so process() can hold one while handlers run.
  Pointer& p = pointers_[id];
  p.data.pointerId = id;
  return p;
}

void EventSystem::fill(Pointer& p, GameObject* hit) {
  // The press and drag pointers are read from their handles anew, so a destroyed target shows as
  // null; this is why fill() is repeated after callbacks.
  p.data.hit = hit;
  p.data.pointerPress = p.press.get();
  p.data.pointerDrag = p.drag.get();
}

void EventSystem::process(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::KeyDown:
      if (e.key == Key::GamepadSouth) {
        // Repeats from holding the button are swallowed, so one press confirms once.
        if (!e.repeat) confirm();
        return;
      }
      [[fallthrough]];
    case T::KeyUp:
    case T::Text:
      if (InputField* f = focusedField()) f->handleEvent(e);
      return;
    case T::Stick:
      return;
    default:
      break;
  }
  // Only the primary mouse button and touches operate widgets.
  if (e.pointerId < -1) return;
  Pointer& p = pointerState(e.pointerId);
  if (p.released) {
    // A touch id reused in the frame it ended starts over.
    p = Pointer{};
    p.data.pointerId = e.pointerId;
  }
  switch (e.type) {
    case T::PointerMove:
      pointerMoved(p, e.position);
      break;
    case T::PointerDown:
      pointerDown(p, e.position);
      break;
    case T::PointerUp:
      pointerUp(p, e.position, false);
      break;
    case T::PointerCancel:
      pointerUp(p, e.position, true);
      break;
    case T::Scroll: {
      // Uses the tracked pointer position, not one from the scroll event.
      GameObject* hit = hitObject(p.data.position);
      fill(p, hit);
      p.data.scrollDelta = e.scrollDelta;
      send<IScroll>(findHandler<IScroll>(hit), [&](IScroll& h) { h.onScroll(p.data); });
      // The event data outlives this event, so the delta is cleared to keep later handlers from
      // seeing it.
      p.data.scrollDelta = Vec2(0.0f);
      break;
    }
    default:
      break;
  }
}

// Compares the old and new chains from the hit object to its root and notifies only the
// differences. Moving from button A to button B in one panel sends exit to A and enter to B,
// nothing to the panel. Exits run first, innermost outwards; enters run from the outermost
// inwards.
void EventSystem::updateHover(Pointer& p, GameObject* hit) {
  std::vector<Handle<GameObject>> chain;
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
    chain.emplace_back(t->gameObject());
  auto contains = [](const std::vector<Handle<GameObject>>& list, GameObject* g) {
    for (const auto& h : list)
      if (h.get() == g) return true;
    return false;
  };
  const std::vector<Handle<GameObject>> old = p.hovered;
  // Updated before any callback, so the stored state is already current if a handler looks at or
  // changes the hover again.
  p.hovered = chain;
  for (const auto& h : old)
    if (GameObject* g = h.get(); g && !contains(chain, g))
      send<IPointerExit>(g, [&](IPointerExit& x) { x.onPointerExit(p.data); });
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (GameObject* g = it->get(); g && !contains(old, g))
      send<IPointerEnter>(g, [&](IPointerEnter& x) { x.onPointerEnter(p.data); });
}

void EventSystem::pointerMoved(Pointer& p, Vec2 position) {
  p.data.delta = position - p.data.position;
  p.data.position = position;
  GameObject* hit = hitObject(position);
  fill(p, hit);
  updateHover(p, hit);
  if (!p.down) return;
  GameObject* drag = p.drag.get();
  // With nothing to drag, movement does not cancel the click: the pointer may wander and still
  // click if released over the pressed object.
  if (!drag) return;
  if (!p.data.dragging) {
    // Distance is taken from the press, not from the last move: with a threshold of 10, steps of 4
    // pixels start the drag on the third, at 12.
    if (glm::length(position - p.data.pressPosition) < dragThreshold_) return;
    p.data.dragging = true;
    p.data.eligibleForClick = false;  // a drag is never a click
    fill(p, hit);
    send<IBeginDrag>(drag, [&](IBeginDrag& h) { h.onBeginDrag(p.data); });
    if (GameObject* press = p.press.get(); press && press != drag) {
      send<IPointerUp>(press, [&](IPointerUp& h) { h.onPointerUp(p.data); });
      // Cleared so that pointerUp() does not send this object a second release.
      p.press.reset();
    }
    fill(p, hit);
  }
  // Looked up again because onBeginDrag() may have destroyed the target. The move that starts a
  // drag also delivers its first onDrag().
  if (GameObject* d = p.drag.get()) send<IDrag>(d, [&](IDrag& h) { h.onDrag(p.data); });
}

void EventSystem::pointerDown(Pointer& p, Vec2 position) {
  if (p.down) return;  // a second press of a held pointer changes nothing
  p.data.delta = position - p.data.position;
  p.data.position = position;
  p.data.pressPosition = position;
  p.data.dragging = false;
  p.data.eligibleForClick = true;
  GameObject* hit = hitObject(position);
  fill(p, hit);
  updateHover(p, hit);

  GameObject* downHandler = findHandler<IPointerDown>(hit);
  // An object with only a click handler can still be the pressed one, but just downHandler
  // receives onPointerDown().
  GameObject* press = downHandler ? downHandler : findHandler<IPointerClick>(hit);
  // Runs before onPointerDown(), so a field that takes focus in that call is not ended by the same
  // press.
  if (InputField* f = focusedField(); f && f->gameObject() != press) f->deactivate();
  p.down = true;
  p.press = Handle<GameObject>(press);
  // IDrag alone picks the drag target; begin and end handlers are called only on that same object.
  p.drag = Handle<GameObject>(findHandler<IDrag>(hit));
  fill(p, hit);
  send<IPointerDown>(downHandler, [&](IPointerDown& h) { h.onPointerDown(p.data); });
}

void EventSystem::pointerUp(Pointer& p, Vec2 position, bool canceled) {
  if (!p.down) return;
  // A release at a new position is routed as a move first, so it can still start a drag and
  // thereby rule out the click.
  if (!canceled && position != p.data.position) pointerMoved(p, position);
  GameObject* hit = canceled ? nullptr : hitObject(p.data.position);
  fill(p, hit);
  GameObject* press = p.press.get();
  send<IPointerUp>(press, [&](IPointerUp& h) { h.onPointerUp(p.data); });
  // The click handler is searched again from the object under the release, so a different child of
  // the same button still clicks it.
  if (!canceled && press && p.data.eligibleForClick && findHandler<IPointerClick>(hit) == press)
    send<IPointerClick>(press, [&](IPointerClick& h) { h.onPointerClick(p.data); });
  if (p.data.dragging)
    if (GameObject* d = p.drag.get()) send<IEndDrag>(d, [&](IEndDrag& h) { h.onEndDrag(p.data); });
  // Cleared only after the callbacks, which can therefore still read dragging and the press and
  // drag targets.
  p.down = false;
  p.data.dragging = false;
  p.data.eligibleForClick = false;
  p.press.reset();
  p.drag.reset();
  // The mouse keeps its hover and its record after a normal release. A cancelled mouse loses just
  // the hover, while a touch is also marked for removal.
  if (p.data.pointerId >= 0 || canceled) {
    // A finger lifted is no longer over anything.
    updateHover(p, nullptr);
    p.released = p.data.pointerId >= 0;
  }
}

}  // namespace engine::ui
