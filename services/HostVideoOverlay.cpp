/*
 * Mirrors the host kit's state on screen by polling it every update. followHost() turns new tip
 * records into labels, then refresh() shows or hides the video panel, writes the countdown,
 * expires old tips and stacks the rest. The two buttons go the other way: they ask the host kit to
 * finish the video and refresh at once. buildHostOverlay() creates the widgets and connects them
 * through handles, so a widget destroyed elsewhere is skipped and not dereferenced.
 */
#include "services/HostVideoOverlay.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/HostKit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/Constant.h"

namespace services {

using engine::GameObject;
using engine::HostKit;
using engine::Log;
using engine::Vec2;
namespace ui = engine::ui;

namespace {

// A video's frame count is normally 1 or 2; this only stops a misconfigured host from hanging a click.
constexpr float kToastHeight = 48.0f;
constexpr float kToastGap = 8.0f;

// Unscaled time keeps tips expiring while the game's time scale is zero.
double realNow() {
  return engine::Engine::current().clock().unscaledTime;
}

// Callers pass equal anchors with a real size for a fixed box, or anchors 0 and 1 with size zero
// to fill the parent.
GameObject* widget(engine::Transform* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                   Vec2 size, Vec2 pos) {
  GameObject* g = GameObject::create(name, parent);
  ui::RectTransform::of(g)->set(anchorMin, anchorMax, Vec2(0.5f), size, pos);
  return g;
}

ui::Text* label(GameObject* g, const std::string& text, int size) {
  ui::Text* t = g->addComponent<ui::Text>();
  t->setText(text);
  t->setFontSize(size);
  t->setAlignment(ui::TextAnchor::MiddleCenter);
  // Captions lie over their buttons, so they must not take the touch meant for the button.
  t->setRaycastTarget(false);
  return t;
}

ui::Button* button(engine::Transform* parent, const std::string& name, const std::string& text, Vec2 pos,
                   const engine::Color& color) {
  GameObject* g = widget(parent, name, Vec2(0.5f), Vec2(0.5f), Vec2(320.0f, 80.0f), pos);
  g->addComponent<ui::Image>()->setColor(color);
  ui::Button* b = g->addComponent<ui::Button>();
  GameObject* caption = widget(g->transform(), "Text", Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f));
  label(caption, text, 30)->setColor(engine::Color::white);
  return b;
}

}  // namespace

void HostVideoOverlay::awake() {
  // Only what the host does from now on is shown; older tips are not replayed.
  const HostKit& host = HostKit::shared();
  // The count doubles as the index of the next record to show.
  seenToasts_ = host.toasts().size();
}

void HostVideoOverlay::update() {
  // This order lets a new tip be placed in the frame it is added; reversed, it would sit at the
  // bottom over the others until the next update.
  followHost();
  refresh();
}

void HostVideoOverlay::followHost() {
  const HostKit& host = HostKit::shared();
  // reset() forgets the records; start counting afresh.
  if (host.toasts().size() < seenToasts_) seenToasts_ = 0;
  // With seenToasts_ at 3 and 5 records, records 3 and 4 are added and the count ends at 5.
  for (; seenToasts_ < host.toasts().size(); ++seenToasts_) addToast(host.toasts()[seenToasts_]);
}

void HostVideoOverlay::refresh() {
  const bool showing = HostKit::shared().videoShowing();
  if (GameObject* p = panel.get()) {
    if (p->activeSelf() != showing) p->setActive(showing);
  }
  // Comparing with the previous state logs once per appearance, not once per frame.
  if (showing && !wasShowing_) Log::info("host video overlay: rewarded video on screen");
  wasShowing_ = showing;
  if (ui::Text* t = countdown.get()) t->setText(std::to_string(secondsLeft()) + " s");

  const double now = realNow();
  for (auto it = toasts_.begin(); it != toasts_.end();) {
    GameObject* g = it->label.get();
    // A null label was destroyed elsewhere, so only its entry is dropped. erase() returns the next
    // element, which is why the iterator advances only in the other branch.
    if (!g || now >= it->until) {
      if (g) engine::Engine::current().destroy(g);
      it = toasts_.erase(it);
    } else {
      ++it;
    }
  }
  // Newest at the bottom, older ones above it.
  for (std::size_t i = 0; i < toasts_.size(); ++i) {
    // Each row is 48 + 8 = 56 high, so three tips get y = 112, 56 and 0 from oldest to newest.
    const float y = static_cast<float>(toasts_.size() - 1 - i) * (kToastHeight + kToastGap);
    if (GameObject* g = toasts_[i].label.get()) ui::RectTransform::of(g)->setAnchoredPosition(Vec2(0.0f, y));
  }

  // Drawn over the scene's own widgets under the same canvas.
  engine::Transform* t = transform();
  // The index test avoids reordering siblings on every frame when the overlay is already last.
  if ((showing || !toasts_.empty()) && t->parent() &&
      t->siblingIndex() != static_cast<int>(t->parent()->childCount()) - 1)
    t->setAsLastSibling();
}

int HostVideoOverlay::secondsLeft() const {
  const double left = HostKit::shared().videoSecondsLeft();
  // The small subtraction absorbs rounding noise: 3.0000000001 gives 3, not 4, while 2.2 still
  // gives 3.
  return left > 0.0 ? static_cast<int>(std::ceil(left - 1e-9)) : 0;
}

std::vector<std::string> HostVideoOverlay::visibleToasts() const {
  std::vector<std::string> out;
  for (const Toast& t : toasts_)
    if (t.label) out.push_back(t.text);
  return out;
}

void HostVideoOverlay::addToast(const std::string& text) {
  // Room is made before the new tip is added: at a limit of 4 with 4 shown, the oldest goes. A
  // limit of 0 empties the list, and the return below then adds nothing.
  while (!toasts_.empty() && toasts_.size() >= maxToasts) {
    if (GameObject* g = toasts_.front().label.get()) engine::Engine::current().destroy(g);
    toasts_.erase(toasts_.begin());
  }
  if (maxToasts == 0) return;
  GameObject* rootObj = toastRoot.get();
  engine::Transform* parent = rootObj ? rootObj->transform() : transform();
  GameObject* g =
      widget(parent, "Toast", Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(640.0f, kToastHeight), Vec2(0.0f));
  // A bottom pivot makes the y that refresh() computes the tip's lower edge.
  ui::RectTransform::of(g)->setPivot(Vec2(0.5f, 0.0f));
  ui::Image* bg = g->addComponent<ui::Image>();
  bg->setColor({0.0f, 0.0f, 0.0f, 0.75f});
  bg->setRaycastTarget(false);
  GameObject* caption = widget(g->transform(), "Text", Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f));
  label(caption, text, 26)->setColor(engine::Color::white);
  toasts_.push_back({engine::Handle<GameObject>(g), realNow() + toastSeconds, text});
}

void HostVideoOverlay::watchToEnd() {
  // When finishVideo() refuses, nothing is logged or redrawn. Otherwise the refresh below updates
  // the panel now instead of at the next update.
  if (!HostKit::shared().finishVideo(engine::HostKitConfig::VideoEnd::Watched)) return;
  Log::info("host video overlay: watched to the end");
  refresh();
}

void HostVideoOverlay::skip() {
  if (!HostKit::shared().finishVideo(engine::HostKitConfig::VideoEnd::Skipped)) return;
  Log::info("host video overlay: skipped, no reward");
  refresh();
}

GameObject* buildHostOverlay(engine::Transform* canvasRoot) {
  if (!canvasRoot) {
    GameObject* c = GameObject::create("HostOverlayCanvas");
    ui::Canvas* canvas = c->addComponent<ui::Canvas>();
    canvas->setSortOrder(30000);
    canvasRoot = c->transform();
  }
  GameObject* root = widget(canvasRoot, "HostOverlay", Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f));
  HostVideoOverlay* overlay = root->addComponent<HostVideoOverlay>();

  GameObject* panel = widget(root->transform(), "VideoPanel", Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f));
  // Opaque enough to read as a video playing, and it takes every touch meant for the game beneath.
  panel->addComponent<ui::Image>()->setColor({0.05f, 0.05f, 0.08f, 0.94f});
  GameObject* title =
      widget(panel->transform(), "Title", Vec2(0.5f), Vec2(0.5f), Vec2(800.0f, 60.0f), Vec2(0.0f, 180.0f));
  label(title, "Rewarded video", 40)->setColor(engine::Color::white);
  GameObject* count = widget(panel->transform(), "Countdown", Vec2(0.5f), Vec2(0.5f), Vec2(400.0f, 120.0f),
                             Vec2(0.0f, 60.0f));
  ui::Text* countText = label(count, "", 96);
  countText->setColor(engine::Color::white);
  // Buttons are 320 wide and centred at -180 and 180, so they span -340 to -20 and 20 to 340,
  // leaving a gap of 40.
  ui::Button* watch = button(panel->transform(), "WatchButton", HostVideoOverlay::kWatchLabel,
                             Vec2(-180.0f, -120.0f), {0.16f, 0.62f, 0.30f, 1.0f});
  ui::Button* skip = button(panel->transform(), "SkipButton", HostVideoOverlay::kSkipLabel,
                            Vec2(180.0f, -120.0f), {0.45f, 0.45f, 0.50f, 1.0f});
  // Starts hidden; refresh() activates it once a video shows.
  panel->setActive(false);

  // Created after the video panel, so as the later sibling it draws tips over it.
  GameObject* toasts = widget(root->transform(), "Toasts", Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f),
                              Vec2(640.0f, 300.0f), Vec2(0.0f, 120.0f));
  ui::RectTransform::of(toasts)->setPivot(Vec2(0.5f, 0.0f));

  overlay->panel = panel;
  overlay->countdown = countText;
  overlay->watchButton = watch;
  overlay->skipButton = skip;
  overlay->toastRoot = toasts;
  // The callbacks hold a handle, not the raw pointer, so a click after the overlay is destroyed
  // does nothing.
  engine::Handle<HostVideoOverlay> h(overlay);
  watch->onClick.add([h] {
    if (HostVideoOverlay* o = h.get()) o->watchToEnd();
  });
  skip->onClick.add([h] {
    if (HostVideoOverlay* o = h.get()) o->skip();
  });
  return root;
}

}  // namespace services
