#pragma once

#include <string>

#include "platform/engine/GameObject.h"

// Short-lived effects and labels by template name. A template that says how to put its fields
// back (Template::reset) is pooled: a destroyed instance is kept, inactive and out of every scene,
// and a later request gets it back as a new one would be built, so a steady frame that shows
// "+N" labels and bursts never reaches the heap. Other templates build a new instance each time.
// Either way an instance in use is never shared: two requests give two instances, and a
// returned one is gone (its id dead, not found by name) until a request brings it back.
namespace vk::util {

class PoolObject : public engine::Component {
 public:
  bool DestroyIs = false;

  // Destroys the object it sits on (keeping it for the next request when its template is
  // pooled); the end of the template's own animation calls it.
  void ReturnToPool();
};

class PoolManager {
 public:
  // An instance of the template `name` as built, at the template's own place with no parent, its
  // animation already playing; nullptr (and a log line) when there is no such template.
  static engine::GameObject* GetObject(const std::string& name);
};

}  // namespace vk::util
