/*
 * Builds the loading screens in code. Small helpers make rects, bars and labels; the panel and
 * curtain builders combine them into a cover that starts hidden; the manager builders put a
 * component on a root canvas and hand it the parts. The manager sits on the root and the cover is
 * its child, so hiding the cover leaves the manager's routine running.
 */
#include "frontend/LoadingWidgets.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "frontend/GameLoader.h"
#include "frontend/LoadingAnimation.h"
#include "frontend/LoadingManager.h"
#include "frontend/LoadingShow.h"

namespace frontend {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
namespace ui = engine::ui;

namespace {

// The pivot is the centre, so `position` places the middle of the rect relative to its anchors.
GameObject* rectObject(Transform* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 size,
                       Vec2 position) {
  GameObject* g = GameObject::create(name, parent);
  ui::RectTransform::of(g)->set(anchorMin, anchorMax, Vec2(0.5f), size, position);
  return g;
}

GameObject* fullScreen(Transform* parent, const std::string& name) {
  // Anchors at 0 and 1 stretch the rect over its parent, so a size of zero means no margin, not an
  // empty rect.
  return rectObject(parent, name, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f));
}

// A root object with an overlay canvas, for the loaders that outlive the scene they came with.
GameObject* rootCanvas(const std::string& name, int sortOrder) {
  GameObject* root = GameObject::create(name);
  root->addComponent<ui::Canvas>()->setSortOrder(sortOrder);
  return root;
}

}  // namespace

// The bar is three nested objects: a dark background that also carries the slider, a fill area
// stretched over it, and the coloured fill, whose rect the slider sizes by its value.
ui::Slider* buildProgressBar(Transform* parent, Vec2 size, Vec2 position, const std::string& name) {
  engine::Engine::BuildScope scope(engine::Engine::current());
  GameObject* root = rectObject(parent, name, Vec2(0.5f), Vec2(0.5f), size, position);
  root->addComponent<ui::Image>()->setColor({0.1f, 0.1f, 0.12f, 0.85f});
  ui::Slider* slider = root->addComponent<ui::Slider>();
  // The bar shows progress; it is not for the player to drag.
  slider->setInteractable(false);
  slider->setTransition(ui::Selectable::Transition::None);
  GameObject* area = fullScreen(root->transform(), "Fill Area");
  GameObject* fill = fullScreen(area->transform(), "Fill");
  ui::Image* fillImage = fill->addComponent<ui::Image>();
  fillImage->setColor({0.27f, 0.62f, 0.96f, 1.0f});
  fillImage->setRaycastTarget(false);
  slider->setFillRect(ui::RectTransform::of(fill));
  // Set last, once the slider has a fill rect to apply the value to.
  slider->setValue(0.0f);
  return slider;
}

ui::Text* buildLabel(Transform* parent, const std::string& text, int fontSize, Vec2 size, Vec2 position,
                     const std::string& name) {
  GameObject* g = rectObject(parent, name, Vec2(0.5f), Vec2(0.5f), size, position);
  ui::Text* label = g->addComponent<ui::Text>();
  label->setText(text);
  label->setFontSize(fontSize);
  label->setAlignment(ui::TextAnchor::MiddleCenter);
  // A text wider than `size` runs past the rect instead of wrapping, so a long value stays on one
  // line.
  label->setHorizontalOverflow(ui::HorizontalWrapMode::Overflow);
  label->setRaycastTarget(false);
  return label;
}

LoadingAnimation* buildLoadingLabel(Transform* parent, Vec2 position) {
  engine::Engine::BuildScope scope(engine::Engine::current());
  ui::Text* label = buildLabel(parent, std::string(LoadingAnimation::kSteps[0]), 32, Vec2(480.0f, 48.0f),
                               position, "LoadingText");
  // The animation sits on the label's own object, so hiding the panel above it ends the routine
  // and showing the panel restarts it through onEnable().
  LoadingAnimation* anim = label->gameObject()->addComponent<LoadingAnimation>();
  anim->loadingText = label;
  return anim;
}

LoadingPanel buildLoadingPanel(Transform* canvas) {
  engine::Engine::BuildScope scope(engine::Engine::current());
  LoadingPanel parts;
  parts.panel = fullScreen(canvas, "loadingPanel");
  // The backdrop takes the pointer, so nothing beneath is pressed while a scene loads.
  parts.panel->addComponent<ui::Image>()->setColor({0.05f, 0.07f, 0.12f, 1.0f});
  // Offsets count from the panel's centre: the bar lies 220 units below it and the label 160,
  // which puts the label 60 units above the bar.
  parts.slider =
      buildProgressBar(parts.panel->transform(), Vec2(800.0f, 28.0f), Vec2(0.0f, -220.0f), "loadingSlider");
  parts.label = buildLoadingLabel(parts.panel->transform(), Vec2(0.0f, -160.0f));
  parts.panel->setActive(false);
  return parts;
}

LoadingCurtain buildLoadingCurtain(Transform* canvas) {
  engine::Engine::BuildScope scope(engine::Engine::current());
  LoadingCurtain parts;
  parts.curtain = fullScreen(canvas, "loadingCurtain");
  // No sprite is chosen here; ShowCurtain() picks one each time the curtain is shown.
  parts.picture = parts.curtain->addComponent<ui::Image>();
  parts.bar =
      buildProgressBar(parts.curtain->transform(), Vec2(900.0f, 20.0f), Vec2(0.0f, -320.0f), "progressBar");
  parts.curtain->setActive(false);
  return parts;
}

LoadingManager* buildLoadingManager(int sortOrder) {
  engine::Engine::BuildScope scope(engine::Engine::current());
  GameObject* root = rootCanvas("LoadingManager", sortOrder);
  LoadingPanel parts = buildLoadingPanel(root->transform());
  // The loader belongs on the root: its awake() keeps its own object across scene loads, and the
  // panel and slider survive with it as children.
  LoadingManager* loader = root->addComponent<LoadingManager>();
  loader->loadingPanel = parts.panel;
  loader->loadingSlider = parts.slider;
  return loader;
}

LoadingShow* buildLoadingShow(std::vector<std::string> sprites, int sortOrder) {
  engine::Engine::BuildScope scope(engine::Engine::current());
  GameObject* root = rootCanvas("LoadingShow", sortOrder);
  LoadingCurtain parts = buildLoadingCurtain(root->transform());
  LoadingShow* show = root->addComponent<LoadingShow>();
  show->objectToActivate = parts.curtain;
  show->imageToReplace = parts.picture;
  show->progressBar = parts.bar;
  // An empty list is accepted; the curtain then keeps its picture and logs a warning each time it
  // is shown.
  show->randomSprites = std::move(sprites);
  return show;
}

GameLoader* buildGameLoader(Transform* canvas) {
  engine::Engine::BuildScope scope(engine::Engine::current());
  ui::Slider* bar = buildProgressBar(canvas, Vec2(800.0f, 28.0f), Vec2(0.0f, -220.0f), "slider");
  // The loader shares the bar's object, so hiding or destroying the bar also ends the progress
  // updates. Unlike the two managers it has no root canvas of its own and lives under the canvas
  // it is given.
  GameLoader* loader = bar->gameObject()->addComponent<GameLoader>();
  loader->slider = bar;
  return loader;
}

}  // namespace frontend
