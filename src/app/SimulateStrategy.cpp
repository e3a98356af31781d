/*
 * One table ties each strategy to its text, and both lookups and the joined list walk it, so a new
 * row reaches all three.
 */
#include "app/SimulateStrategy.h"

#include <array>
#include <utility>

namespace vk::app {
namespace {

// The size is fixed: a fifth row does not compile until the 4 is raised.
constexpr std::array<std::pair<Strategy, std::string_view>, 4> kNames{{
    {Strategy::Idle, "idle"},
    {Strategy::Tapper, "tapper"},
    {Strategy::Greedy, "greedy"},
    {Strategy::Player, "player"},
}};

}  // namespace

std::optional<Strategy> FindStrategy(std::string_view name) {
  for (const auto& [strategy, n] : kNames)
    if (n == name) return strategy;
  return std::nullopt;
}

std::string_view StrategyName(Strategy strategy) {
  for (const auto& [s, n] : kNames)
    if (s == strategy) return n;
  return "?";
}

std::string StrategyNames() {
  std::string names;
  for (const auto& [s, n] : kNames) {
    if (!names.empty()) names += ", ";
    names += n;
  }
  return names;
}

}  // namespace vk::app
