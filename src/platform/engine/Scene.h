#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vk::engine {

class Transform;

// A set of root objects loaded together; the engine owns it (Engine::CreateScene, LoadScene).
class Scene {
 public:
  explicit Scene(std::string n) : name(std::move(n)) {}
  const std::string name;
  const std::vector<Transform*>& Roots() const { return roots_; }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Engine;
  std::vector<Transform*> roots_;
};

}  // namespace vk::engine
