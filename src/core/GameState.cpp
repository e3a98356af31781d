#include "core/GameState.h"

namespace vk::core {

namespace {
// Kept while no newer scene replaces it: a quit saves the wallet after the scene's objects are
// gone, and must save what the player had, not a fresh start.
std::shared_ptr<GameState>& Current() {
  static std::shared_ptr<GameState> current;
  return current;
}
}  // namespace

// Asked many times a frame: no copy of the shared pointer, whose count is atomic.
GameState& Game() {
  auto& current = Current();
  if (!current) current = std::make_shared<GameState>();
  return *current;
}

std::shared_ptr<GameState> SharedGame() {
  auto& current = Current();
  if (!current) current = std::make_shared<GameState>();
  return current;
}

std::shared_ptr<GameState> StartNewGame() {
  Current() = std::make_shared<GameState>();
  return Current();
}

}  // namespace vk::core
