/*
 * Keeps an object's place in the scene tree and its effective active state in step, and forwards
 * the static lookups to the current engine. Attaching to a parent, or toggling the object's own
 * flag, ends in one refresh that recomputes the cached state, wakes or stops the components, then
 * descends to the children. An object needs its scene set before it is linked as a root.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/EngineCore.h"
#include "platform/engine/Scene.h"

namespace vk::engine {

GameObject::GameObject(Engine& engine, uint64_t objectId, std::string objectName,
                       TransformKind kind)
    : name(std::move(objectName)),
      transform(kind == TransformKind::Rect ? new RectTransform(this) : new Transform(this)),
      id_(objectId),
      id(id_),
      engine_(engine) {}

GameObject::~GameObject() {
  // Components go first, while the transform they point to still exists; left to member
  // destruction, they would outlive it.
  components_.clear();
  delete transform;
}

GameObject* GameObject::Create(std::string name, Transform* parent, TransformKind kind) {
  return Engine::Current().CreateObject(std::move(name), parent, kind);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  return Engine::Current().Find(nameOrPath);
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  return Engine::Current().FindWithTag(t);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  return Engine::Current().FindGameObjectsWithTag(t);
}

void Destroy(GameObject* obj, float delaySeconds) {
  if (obj) Engine::Current().Destroy(obj, delaySeconds);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform->Parent();
  // The parent's cached flag stands for all its ancestors, so a parent must be refreshed before
  // its children.
  const bool now =
      activeSelf_ && !destroyed_ && (!parent || parent->gameObject->activeInHierarchy_);
  // An unchanged result ends the descent here, since the children depend on this object through
  // this flag alone.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Indexes, not iterators: a waking component may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (now)
      engine_.ActivateComponent(c);
    else
      engine_.DeactivateComponent(c, /*stopRoutines=*/true);
    if (activeInHierarchy_ != now) return;  // a callback flipped us again; it has done the rest
  }
  // Over the children as they were, as a callback may reparent some; in the engine's scratch
  // room rather than a copy, each nested refresh above the part its callers hold.
  std::vector<Transform*>& scratch = engine_.childScratch_;
  // Positions rather than iterators, as a nested refresh may grow the vector and move it. With
  // base 0 and three children, a child with two of its own uses slots 3 and 4, then shrinks back
  // to 3.
  const size_t base = scratch.size();
  scratch.insert(scratch.end(), transform->children_.begin(), transform->children_.end());
  const size_t end = scratch.size();
  for (size_t i = base; i < end; ++i) scratch[i]->gameObject->RefreshActiveInHierarchy();
  scratch.resize(base);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Both back pointers are set before the engine sees the component, since activation may run its
  // code.
  raw->gameObject = this;
  raw->transform = transform;
  components_.push_back(std::move(c));
  engine_.RegisterComponent(raw);
  if (activeInHierarchy_) engine_.ActivateComponent(raw);
}

std::vector<Transform*>& GameObject::SceneRootTransforms() {
  return scene_->roots_;
}

void GameObject::DetachFromParent() {
  // Reads the present parent, so it must run before parent_ is changed.
  auto& list = transform->parent_ ? transform->parent_->children_ : scene_->roots_;
  std::erase(list, transform);
}

namespace {
void SetSceneRecursive(GameObject* obj, Scene* scene, void (*set)(GameObject*, Scene*)) {
  set(obj, scene);
  for (Transform* c : obj->transform->Children()) SetSceneRecursive(c->gameObject, scene, set);
}
}  // namespace

void GameObject::AttachToParent() {
  Transform* parent = transform->parent_;
  if (parent) {
    parent->children_.push_back(transform);
    // Crossing into another scene retags the whole subtree, as each object stores its own scene.
    if (parent->gameObject->scene_ != scene_) {
      SetSceneRecursive(this, parent->gameObject->scene_,
                        [](GameObject* o, Scene* s) { o->scene_ = s; });
    }
  } else {
    scene_->roots_.push_back(transform);
  }
  RefreshActiveInHierarchy();
}

}  // namespace vk::engine
