#pragma once

#include <cstdint>

#include "core/GameState.h"
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace vk::guns {

// A coin (or crystal) of a fly-in: it grows in where it was created, then flies to the money
// (or gem) counter and disappears. It pays nothing; whoever spawns it has paid already.
class CoinController : public engine::Component {
 public:
  static constexpr const char* kCoinTarget = "ico_coin_pivot";
  static constexpr const char* kCrystalTarget = "ico_gems_pivot";

  bool IsCrystal = false;
  // The counter the coins fly to, shared by every coin and crystal of the scene; the last to
  // start sets it. Its object id keeps a coin from following a counter destroyed meanwhile.
  struct Target {
    engine::RectTransform* ico_coin_pivot = nullptr;
    uint64_t targetId_ = 0;
  };
  static Target& State() { return core::Game().Of<Target>(); }

  void OnFirstFrame() override;

 private:
  void FlyToTarget();
  static bool TargetAlive();
};

}  // namespace vk::guns
