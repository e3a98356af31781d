#include "util/PoolManager.h"

#include "platform/anim/Animator.h"

namespace vk::util {

void PoolObject::ReturnToPool() {
  engine::Destroy(gameObject);
}

engine::GameObject* PoolManager::GetObject(const std::string& name) {
  engine::GameObject* obj = engine::Engine::Current().InstantiatePooled(name);
  if (!obj) return nullptr;
  if (auto* animator = obj->GetComponent<anim::Animator>()) animator->Play();
  return obj;
}

void PoolManager::Initialize(const std::vector<PoolPart>&) {}

void PoolSetup::OnFirstFrame() {}

void PoolSetup::Initialize() {}

void PoolSetup::OnValidate() {
  for (auto& part : pools)
    if (part.prefab) part.name = part.prefab->gameObject->name;
}

}  // namespace vk::util
