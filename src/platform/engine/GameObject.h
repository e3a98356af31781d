#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentCast.h"
#include "platform/engine/Transform.h"

namespace vk::engine {

class Scene;
struct PooledShape;

enum class TransformKind { Plain, Rect };

// A named node of a scene: a transform, children (through the transform), and components.
// Objects are owned by the engine and freed at the end of the frame they are destroyed in.
class GameObject {
 public:
  GameObject(Engine& engine, uint64_t id, std::string name, TransformKind kind);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  Transform* const transform;

 private:
  uint64_t id_;  // before `id`, which refers to it

 public:
  // Unique among the objects an engine ever made; an instance of a pooled template that comes
  // back gets a new one, so whoever kept the old id sees that object as gone.
  const uint64_t& id;

  // Creates an object in the active scene (or under `parent`), active.
  static GameObject* Create(std::string name, Transform* parent = nullptr,
                            TransformKind kind = TransformKind::Plain);
  // Active objects only; a path "a/b/c" finds `a` anywhere, then `b` anywhere below it, then `c`.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  RectTransform* Rect() const { return transform->AsRect(); }
  Engine& GetEngine() const { return engine_; }
  Scene* GetScene() const { return scene_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  bool IsDestroyed() const { return destroyed_; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform->Children())
      if (T* t = c->gameObject->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // The same into a list the caller keeps, so a per-frame walk reuses its room.
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    CollectInChildren<T>(out, includeInactive);
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (Transform* t = transform; t; t = t->Parent())
      if (T* c = t->gameObject->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (Transform* c : transform->Children())
      c->gameObject->CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> c);
  void DetachFromParent();
  void AttachToParent();
  std::vector<Transform*>& SceneRootTransforms();
  void RefreshActiveInHierarchy();

  Engine& engine_;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  std::vector<std::unique_ptr<Component>> components_;
  // Set on the root of an instance of a pooled template (Engine::InstantiatePooled).
  std::unique_ptr<PooledShape> pooled_;
};

// Destroying from game code, with the engine's deferred semantics.
void Destroy(GameObject* obj, float delaySeconds = 0);

template <typename T>
T* Component::GetComponent() const {
  return gameObject->GetComponent<T>();
}

}  // namespace vk::engine
