/*
 * Lists the plain mesh, skinned mesh and particle system of an object and its descendants with the
 * VisibilityManager, and takes them off again on destruction. awake() tries first, and start()
 * tries again only if no manager was found then. Both directions walk the hierarchy as it stands
 * at that moment. An object covered by two controllers is listed twice, and each controller
 * removes one entry.
 */
#include "arena/VisibilityController.h"

#include <typeinfo>

#include "arena/VisibilityManager.h"
#include "engine/core/GameObject.h"

namespace arena {

namespace {
// A skinned renderer is also a MeshRenderer; each list holds its own kind only.
engine::MeshRenderer* plainMesh(engine::GameObject* obj) {
  // The first renderer settles it unless it is a skinned one (the common cases: none, or one).
  engine::MeshRenderer* first = obj->getComponent<engine::MeshRenderer>();
  if (!first || !dynamic_cast<engine::SkinnedMeshRenderer*>(first)) return first;
  for (engine::MeshRenderer* r : obj->getComponents<engine::MeshRenderer>())
    if (!dynamic_cast<engine::SkinnedMeshRenderer*>(r)) return r;
  return nullptr;
}
}  // namespace

void VisibilityController::awake() {
  registerAll();
}

void VisibilityController::start() {
  if (!registered_) registerAll();
}

void VisibilityController::registerAll() {
  if (!visibilityManager) visibilityManager = VisibilityManager::Find();
  if (!visibilityManager) return;
  // Set only once a manager is found: until then start() may retry and onDestroy() has nothing to
  // undo.
  registered_ = true;
  engine::GameObject* own = gameObject();
  // Kept in fields so that onDestroy() removes the same components without looking them up again.
  meshRenderer = plainMesh(own);
  skinnedMeshRenderer = own->getComponent<engine::SkinnedMeshRenderer>();
  particleSystem = own->getComponent<engine::ParticleSystem>();
  AddRenderer(meshRenderer.get());
  AddSkinnedMeshRenderer(skinnedMeshRenderer.get());
  AddParticleSystem(particleSystem.get());
  // The walk leaves out its starting transform, so the object's own components are added
  // separately above.
  AddRenderersRecursively(transform());
}

void VisibilityController::onDestroy() {
  if (!registered_) return;
  RemoveRenderer(meshRenderer.get());
  RemoveSkinnedMeshRenderer(skinnedMeshRenderer.get());
  RemoveParticleSystem(particleSystem.get());
  RemoveRenderersRecursively(transform());
}

// A null component or a manager that is gone makes the call do nothing, so getComponent results
// can be passed in unchecked.
void VisibilityController::AddRenderer(engine::MeshRenderer* r) {
  if (VisibilityManager* m = visibilityManager.get(); m && r) m->AddMeshRenderer(r);
}
void VisibilityController::AddSkinnedMeshRenderer(engine::SkinnedMeshRenderer* r) {
  if (VisibilityManager* m = visibilityManager.get(); m && r) m->AddSkinnedMeshRenderer(r);
}
void VisibilityController::AddParticleSystem(engine::ParticleSystem* p) {
  if (VisibilityManager* m = visibilityManager.get(); m && p) m->AddParticleSystem(p);
}
void VisibilityController::RemoveRenderer(engine::MeshRenderer* r) {
  if (VisibilityManager* m = visibilityManager.get(); m && r) m->RemoveMeshRenderer(r);
}
void VisibilityController::RemoveSkinnedMeshRenderer(engine::SkinnedMeshRenderer* r) {
  if (VisibilityManager* m = visibilityManager.get(); m && r) m->RemoveSkinnedMeshRenderer(r);
}
void VisibilityController::RemoveParticleSystem(engine::ParticleSystem* p) {
  if (VisibilityManager* m = visibilityManager.get(); m && p) m->RemoveParticleSystem(p);
}

void VisibilityController::AddRenderersRecursively(engine::Transform* parent) {
  if (!parent) return;
  for (engine::Transform* child : parent->children()) {
    engine::GameObject* obj = child->gameObject();
    AddRenderer(plainMesh(obj));
    AddSkinnedMeshRenderer(obj->getComponent<engine::SkinnedMeshRenderer>());
    AddParticleSystem(obj->getComponent<engine::ParticleSystem>());
    AddRenderersRecursively(child);
  }
}

// Looks the components up afresh; one that was never added matches no entry and changes nothing.
void VisibilityController::RemoveRenderersRecursively(engine::Transform* parent) {
  if (!parent) return;
  for (engine::Transform* child : parent->children()) {
    engine::GameObject* obj = child->gameObject();
    RemoveRenderer(plainMesh(obj));
    RemoveSkinnedMeshRenderer(obj->getComponent<engine::SkinnedMeshRenderer>());
    RemoveParticleSystem(obj->getComponent<engine::ParticleSystem>());
    RemoveRenderersRecursively(child);
  }
}

}  // namespace arena
