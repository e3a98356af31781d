#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vk::app {

// The player models of `voskara simulate`.
enum class Strategy {
  Idle,    // never touches anything
  Tapper,  // taps five times a second, nothing else
  Greedy,  // buys the best income per price, closes windows, collects, takes the prestige
  Player,  // greedy in daily sessions: 20 minutes of play, 3 hours away, videos now and then
};

std::optional<Strategy> FindStrategy(std::string_view name);
std::string_view StrategyName(Strategy strategy);
// "idle, tapper, greedy, player", for messages and --help.
std::string StrategyNames();

}  // namespace vk::app
