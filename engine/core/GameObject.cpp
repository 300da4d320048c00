/*
 * Passes creation, layer changes, new components and activity changes on to the engine that holds
 * the scene. An object is effectively active only when its own flag and those of its ancestors are
 * all set, so flipping one flag can affect a whole subtree. The static look-ups scan the current
 * engine's list in creation order.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(Engine* engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() {
  // Children are separate objects in the engine's list; only unlink here.
  for (Transform* c : transform_.children_)
    if (c) c->parent_ = nullptr;
  // The children no longer point here, so the list, null slots included, can go before this
  // transform leaves its own parent.
  transform_.children_.clear();
  transform_.vacated_ = 0;
  transform_.detachFromParent();
}

GameObject* GameObject::create(const std::string& name, Transform* parent) {
  return Engine::current().newObject(name, parent);
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject()->activeSelf_) return false;
  return true;
}

void GameObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  // Read before the flag flips: under an inactive parent both readings are false, so no refresh
  // follows.
  bool was = activeInHierarchy();
  activeSelf_ = on;
  onHierarchyActiveChanged(was);
}

void GameObject::onHierarchyActiveChanged(bool wasActive) {
  if (activeInHierarchy() != wasActive && !destroyRequested_) engine_->refreshSubtree(this);
}

void GameObject::changeLayer(int layer) {
  // Stored first, so systems read the new layer in their callback.
  layer_ = layer;
  for (std::size_t i = 0; i < engine_->systemOrder_.size(); ++i)
    engine_->systemOrder_[i]->onLayerChanged(*this);
}

void GameObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Owner, transform and list entry are set before the engine is told, so it receives a fully
  // linked component.
  raw->owner_ = this;
  raw->transform_ = &transform_;
  if (raw->shapesSubtree()) ++subtreeShapers_;
  components_.push_back(std::move(c));
  engine_->attached(raw);
}

bool GameObject::sendMessage(const std::string& method, const std::string& arg) {
  bool any = false;
  // Indexing with a fresh size copes with a called method adding components.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // The call stands left of ||, so an earlier success does not skip later components.
    if (!c->destroyed_ && c->hasMethod(method)) any = c->callMethod(method, arg) || any;
  }
  return any;
}

GameObject* GameObject::find(std::string_view name) {
  for (const auto& o : Engine::current().objects())
    if (!o->destroyRequested_ && o->name_ == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
  for (const auto& o : Engine::current().objects())
    if (!o->destroyRequested_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (const auto& o : Engine::current().objects())
    if (!o->destroyRequested_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

}  // namespace engine
