/*
 * Assembles widgets as small object trees: node() creates and places an object, and the builders
 * add components, children and the links between them. The composite widgets reuse panel(),
 * image() and text() for their parts, so a change to one of those shows in them too. Button,
 * slider and toggle derive inner sizes from p.size.y, so they expect a fixed height, not a
 * stretched placement whose size is an inset.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {
namespace {

GameObject* node(Transform* parent, const std::string& name, const Placement& p) {
  GameObject* g = GameObject::create(name, parent);
  RectTransform::of(g)->set(p.anchorMin, p.anchorMax, p.pivot, p.size, p.position);
  return g;
}

}  // namespace

Placement Placement::fill(float margin) {
  // With the anchors at opposite corners, size is added to the parent's size: a margin of 4 gives
  // -8 on each axis, which the central pivot splits into 4 per side.
  return Placement{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-2.0f * margin, -2.0f * margin}, {0.0f, 0.0f}};
}

Placement Placement::at(Vec2 anchor, Vec2 size, Vec2 offset) {
  // The anchor doubles as the pivot, so a box at (1, 1) lies inside the parent's top right corner
  // instead of being centred on it.
  return Placement{anchor, anchor, anchor, size, offset};
}

Canvas* UiFactory::canvas(const std::string& name, int sortOrder) {
  GameObject* g = GameObject::create(name);
  RectTransform::of(g);
  Canvas* c = g->addComponent<Canvas>();
  c->setSortOrder(sortOrder);
  return c;
}

GameObject* UiFactory::panel(Transform* parent, const std::string& name, const Placement& p, Color color) {
  GameObject* g = node(parent, name, p);
  g->addComponent<Image>()->setColor(color);
  return g;
}

Image* UiFactory::image(Transform* parent, const std::string& name, const Placement& p, Color color,
                        const std::string& sprite) {
  Image* img = node(parent, name, p)->addComponent<Image>();
  img->setColor(color);
  if (!sprite.empty()) img->setSprite(sprite);
  return img;
}

Text* UiFactory::text(Transform* parent, const std::string& name, const Placement& p,
                      const std::string& content, int fontSize, Color color, TextAnchor align) {
  Text* t = node(parent, name, p)->addComponent<Text>();
  t->setText(content);
  t->setFontSize(fontSize);
  t->setColor(color);
  t->setAlignment(align);
  // Text lets the pointer through, so a press on a label reaches the widget behind it.
  t->setRaycastTarget(false);
  return t;
}

Button* UiFactory::button(Transform* parent, const std::string& name, const Placement& p,
                          const std::string& label, Color background, Color labelColor,
                          std::function<void()> onClick) {
  GameObject* g = node(parent, name, p);
  Image* bg = g->addComponent<Image>();
  bg->setColor(background);
  Button* b = g->addComponent<Button>();
  b->setTargetGraphic(bg);
  // The font size follows the button's height: 50 units give 22.5, cut to 22 by the cast. An empty
  // label creates no text child.
  if (!label.empty())
    text(g->transform(), "Text", Placement::fill(4.0f), label, static_cast<int>(p.size.y * 0.45f),
         labelColor);
  if (onClick) b->onClick.add([fn = std::move(onClick)] { fn(); });
  return b;
}

Slider* UiFactory::slider(Transform* parent, const std::string& name, const Placement& p, Color background,
                          Color fill, bool withHandle) {
  GameObject* g = node(parent, name, p);
  g->addComponent<Image>()->setColor(background);
  // The slider rewrites the fill's anchors as fractions of its parent, so the fill gets an area
  // spanning the whole widget.
  GameObject* area = node(g->transform(), "Fill Area", Placement::fill(0.0f));
  GameObject* fillObj = panel(area->transform(), "Fill", Placement::fill(0.0f), fill);
  Slider* s = g->addComponent<Slider>();
  // This redraws at once, and as a new slider stands at 0, the fill starts with no width.
  s->setFillRect(RectTransform::of(fillObj));
  if (withHandle) {
    GameObject* handleArea = node(g->transform(), "Handle Slide Area", Placement::fill(0.0f));
    // The anchors span the parent's height, so the second size is an addition to it: for a slider
    // 20 high the handle is 24 wide and 20 + 4 = 24 high, a square.
    Placement hp{{0.0f, 0.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}, {p.size.y * 1.2f, p.size.y * 0.2f}, {0.0f, 0.0f}};
    Image* handle = image(handleArea->transform(), "Handle", hp, Color::white);
    s->setHandleRect(RectTransform::of(handle->gameObject()));
    s->setTargetGraphic(handle);
  }
  return s;
}

Toggle* UiFactory::toggle(Transform* parent, const std::string& name, const Placement& p,
                          const std::string& label, Color box, Color check, Color labelColor) {
  GameObject* g = node(parent, name, p);
  const float side = p.size.y;
  Image* bg =
      image(g->transform(), "Background", Placement::at({0.0f, 0.5f}, {side, side}, {side / 2, 0}), box);
  // The mark is inset by a fifth of the box on each side: a box of 20 leaves it 12 across.
  Image* mark = image(bg->transform(), "Checkmark", Placement::fill(side * 0.2f), check);
  Toggle* t = g->addComponent<Toggle>();
  t->setTargetGraphic(bg);
  // Sets the mark's enabled state from the toggle, which starts off, so the mark is hidden until
  // the first change.
  t->setGraphic(mark);
  if (!label.empty()) {
    // The inset and the shift work together: for a side of 20 the label is 26 narrower than the
    // widget and moved 13 right, so it starts 26 from the left and ends at the right edge.
    Placement lp{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-side * 1.3f, 0.0f}, {side * 0.65f, 0.0f}};
    text(g->transform(), "Label", lp, label, static_cast<int>(side * 0.6f), labelColor,
         TextAnchor::MiddleLeft);
  }
  return t;
}

InputField* UiFactory::inputField(Transform* parent, const std::string& name, const Placement& p,
                                  const std::string& placeholder, int fontSize, Color background,
                                  Color textColor) {
  GameObject* g = node(parent, name, p);
  Image* bg = g->addComponent<Image>();
  bg->setColor(background);
  Color faded = textColor;
  // Halves the alpha on a copy, so the hint is fainter than typed text in the same colour.
  faded.a *= 0.5f;
  Text* hint = text(g->transform(), "Placeholder", Placement::fill(8.0f), placeholder, fontSize, faded,
                    TextAnchor::MiddleLeft);
  // The body uses the hint's placement, size and alignment, so typed text begins where the hint
  // did.
  Text* body =
      text(g->transform(), "Text", Placement::fill(8.0f), "", fontSize, textColor, TextAnchor::MiddleLeft);
  InputField* f = g->addComponent<InputField>();
  f->setTargetGraphic(bg);
  f->setTextComponent(body);
  f->setPlaceholder(hint);
  return f;
}

}  // namespace engine::ui
