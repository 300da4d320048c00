/*
 * Looks widgets up by name or label and judges whether a press at their centre would reach them.
 * pressable() is the core: it goes from checks on the object itself to a raycast, and
 * clickTarget() maps the graphic hit to the widget that takes the click. findPressable(),
 * onScreen() and scriptName() build on it. Nothing is cached, so an answer holds only for the
 * scene as it stands at the call.
 */
#include "engine/ui/WidgetFinder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

bool takesClicks(const GameObject* g) {
  // A component counts by implementing IPointerClick, as Toggle does, whatever its class; disabled
  // ones and those about to be destroyed do not.
  for (const auto& c : g->components())
    if (c->isActiveAndEnabled() && !c->isDestroyRequested() && dynamic_cast<IPointerClick*>(c.get()))
      return true;
  return false;
}

// The product of the canvas-group alphas above (and on) the widget.
float shownAlpha(GameObject* g) {
  // A group at 0.5 inside another at 0.5 shows the widget at 0.25; disabled groups are left out.
  float a = 1.0f;
  for (Transform* t = g->transform(); t; t = t->parent())
    for (CanvasGroup* group : t->gameObject()->getComponents<CanvasGroup>())
      if (group->enabled()) a *= group->alpha();
  return a;
}

// A widget that would take clicks when shown, enabled or not.
bool hasClickComponent(const GameObject* g) {
  for (const auto& c : g->components())
    if (dynamic_cast<IPointerClick*>(c.get())) return true;
  return false;
}

// Whether some text in the widget's subtree, shown or hidden, reads `text`.
bool showsText(GameObject* g, std::string_view text) {
  for (Text* t : g->getComponentsInChildren<Text>(true))
    if (t->text() == text) return true;
  return false;
}

std::string label(GameObject* g) {
  std::string text = WidgetFinder::visibleText(g);
  return text.empty() ? g->name() : text;
}

// Every widget that takes clicks, in scene order.
std::vector<GameObject*> clickables() {
  std::vector<GameObject*> out;
  if (!Engine::exists()) return out;
  for (const auto& o : Engine::current().objects())
    if (!o->isDestroyRequested() && o->activeInHierarchy() && takesClicks(o.get())) out.push_back(o.get());
  return out;
}

}  // namespace

GameObject* WidgetFinder::clickTarget(GameObject* hit) {
  // The graphic hit may be a child, such as a toggle's box, so the search climbs to the nearest
  // object that takes clicks.
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
    if (takesClicks(t->gameObject())) return t->gameObject();
  return nullptr;
}

std::string WidgetFinder::visibleText(GameObject* widget) {
  if (!widget) return {};
  // Only the text's own alpha is tested here; fading by canvas groups is left to pressable().
  for (Text* t : widget->getComponentsInChildren<Text>())
    if (t->isActiveAndEnabled() && !t->text().empty() && t->color().a > 0.0f) return t->text();
  return {};
}

Vec2 WidgetFinder::pressPoint(GameObject* widget) {
  RectTransform* rt = widget ? widget->getComponent<RectTransform>() : nullptr;
  // Without a rectangle the result is (0, 0), itself a point on the screen, so check pressable()
  // first.
  return rt ? rt->screenRect().center() : Vec2(0.0f);
}

// The first test that fails supplies the reason, and `why` is left untouched on success.
bool WidgetFinder::pressable(GameObject* widget, std::string* why) {
  auto no = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  if (!widget || widget->isDestroyRequested()) return no("it does not exist");
  if (!widget->activeInHierarchy()) return no("it is hidden");
  if (!takesClicks(widget)) return no("it takes no presses");
  for (Selectable* s : widget->getComponents<Selectable>())
    if (!s->isInteractable()) return no("it is not interactable");
  if (shownAlpha(widget) < 0.05f) return no("it is faded out");
  RectTransform* rt = widget->getComponent<RectTransform>();
  if (!rt) return no("it has no place on the screen");
  const Rect r = rt->screenRect();
  // Only the centre has to be on the screen, so a widget hanging over the edge still passes.
  const Vec2 c = r.center();
  if (r.width <= 0.0f || r.height <= 0.0f || c.x < 0.0f || c.y < 0.0f ||
      c.x > static_cast<float>(Screen::width()) || c.y > static_cast<float>(Screen::height()))
    return no("it is off the screen");
  Graphic* top = EventSystem::current().raycast(c);
  GameObject* hit = top ? top->gameObject() : nullptr;
  GameObject* target = clickTarget(hit);
  // Comparing click targets rather than hits lets a hit on the widget's own plain child pass,
  // while a child that takes clicks itself counts as covering it.
  if (target != widget) {
    if (!hit) return no("a press at its centre reaches nothing");
    return no("it is covered by \"" + label(target ? target : hit) + "\"");
  }
  return true;
}

WidgetFinder::Found WidgetFinder::findPressable(std::string_view target) {
  Found found;
  bool named = false;
  if (Engine::exists())
    for (const auto& o : Engine::current().objects()) {
      GameObject* g = o.get();
      // The looser test admits disabled and hidden widgets, so the caller learns why a match
      // cannot be pressed.
      if (g->isDestroyRequested() || !hasClickComponent(g)) continue;
      if (g->name() != target && !showsText(g, target)) continue;
      std::string why;
      if (pressable(g, &why)) {
        found.widget = g;
        return found;
      }
      // The first match's reason is kept while the search goes on: a hidden "OK" followed by a
      // pressable one finds the second, and found.problem then still holds the first one's reason.
      if (!named) found.problem = why;
      named = true;
    }
  if (!named) found.problem = "no widget is named or labelled so";
  return found;
}

std::vector<std::string> WidgetFinder::onScreen() {
  std::vector<std::string> out;
  for (GameObject* g : clickables()) {
    if (!pressable(g)) continue;
    std::string name = label(g);
    // Widgets sharing a label are listed once.
    if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(std::move(name));
  }
  return out;
}

std::string WidgetFinder::scriptName(GameObject* widget) {
  if (!widget) return {};
  const std::string text = visibleText(widget);
  for (const std::string& candidate : {widget->name(), text}) {
    if (candidate.empty() || candidate.find_first_of("\r\n") != std::string::npos) continue;
    // A candidate counts only if looking it up leads back to this widget: of two pressable buttons
    // reading "Play", the later one in scene order cannot use that text.
    if (findPressable(candidate).widget == widget) return candidate;
  }
  return {};
}

}  // namespace engine::ui
