#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vk::soak {

struct PurchaseSoakOptions {
  std::string binary;
  std::filesystem::path assets;  // the game's calendar is read from there
  int runs = 20;
  uint64_t seed = 0;
  int maxMs = 600;
};

// 0 when every kill left whole purchases; prints what it found.
int RunPurchaseSoak(const PurchaseSoakOptions& options);

}  // namespace vk::soak
