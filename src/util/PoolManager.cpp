/*
 * Hands out template instances through the engine and gives them back by destroying them.
 */
#include "util/PoolManager.h"

#include "platform/anim/Animator.h"
#include "platform/engine/EngineCore.h"

namespace vk::util {

void PoolObject::ReturnToPool() {
  engine::Destroy(gameObject);
}

engine::GameObject* PoolManager::GetObject(const std::string& name) {
  engine::GameObject* obj = engine::Engine::Current().InstantiatePooled(name);
  if (!obj) return nullptr;
  // Started here so the caller need not; an object without an animator is returned as it is.
  if (auto* animator = obj->GetComponent<anim::Animator>()) animator->Play();
  return obj;
}

}  // namespace vk::util
