#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

// Short-lived effects and labels by template name. Nothing is ever reused: every request builds
// a fresh instance and every return destroys it, so a pooled effect can never show stale state.
namespace vk::util {

class PoolObject : public engine::Component {
 public:
  bool DestroyIs = false;

  // Destroys the object it sits on; the end of the template's own animation calls it.
  void ReturnToPool();
};

class PoolManager {
 public:
  struct PoolPart {
    std::string name;
    PoolObject* prefab = nullptr;
    int count = 0;
  };

  // A new instance of the template `name`, at the template's own place with no parent, its
  // animation already playing; nullptr (and a log line) when there is no such template.
  static engine::GameObject* GetObject(const std::string& name);
  static void Initialize(const std::vector<PoolPart>& newPools);
};

// The scene's list of pooled templates, kept for designers; nothing reads it at run time.
class PoolSetup : public engine::Component {
 public:
  std::vector<PoolManager::PoolPart> pools;

  void Start() override;
  void Initialize();
  // Called by whoever edits the list (scene code), so each entry carries its template's name.
  void OnValidate();
};

}  // namespace vk::util
