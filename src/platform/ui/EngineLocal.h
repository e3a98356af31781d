#pragma once

#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/engine/EngineCore.h"

namespace vk::ui {

// State kept per engine, owned by a system of that engine: it dies with the engine, so an engine
// built later at the same address starts afresh instead of finding its predecessor's state.
template <typename T>
class EngineLocal {
 public:
  // The engine's state, or nullptr when it has none yet.
  static T* Find(engine::Engine& e) {
    const auto it = Table().find(&e);
    if (it == Table().end()) return nullptr;
    return it->second.lock().get();
  }
  // The engine's state, made on first use together with its system, which calls run(state).
  template <typename Run>
  static T& Get(engine::Engine& e, engine::Phase phase, Run run) {
    if (T* existing = Find(e)) return *existing;
    std::erase_if(Table(), [](const auto& entry) { return entry.second.expired(); });
    auto state = std::make_shared<T>(e);
    Table()[&e] = state;
    e.AddSystem(phase, [state, run] { run(*state); });
    return *state;
  }

 private:
  static std::unordered_map<engine::Engine*, std::weak_ptr<T>>& Table() {
    static std::unordered_map<engine::Engine*, std::weak_ptr<T>> table;
    return table;
  }
};

}  // namespace vk::ui
