#pragma once

#include <cstdint>

#include "platform/engine/Engine.h"

namespace vk::guns {

// A coin (or crystal) of a fly-in: it grows in where it was created, then flies to the money
// (or gem) counter and disappears. It pays nothing; whoever spawns it has paid already.
class CoinController : public engine::Component {
 public:
  static constexpr const char* kCoinTarget = "ico_coin_pivot";
  static constexpr const char* kCrystalTarget = "ico_gems_pivot";

  bool IsCrystal = false;
  // The counter the coins fly to, shared by every coin and crystal; the last to start sets it.
  static inline engine::RectTransform* ico_coin_pivot = nullptr;

  void OnFirstFrame() override;

  static void ResetStatics();

 private:
  void FlyToTarget();
  static bool TargetAlive();

  // The target's object id, so a coin never follows a counter that was destroyed meanwhile.
  static inline uint64_t targetId_ = 0;
};

}  // namespace vk::guns
