#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace vk::core {

// The main-screen controller. This header holds its shared statics with their class defaults and
// the two number notations; the screen's own operations live with the features they belong to.
class UiController : public engine::Component {
 public:
  static inline UiController* Instance = nullptr;

  // --- economy statics (loaded by the wallet)
  static inline float maxTimeOffline = 3600;
  static inline int curGear = 10;
  static inline float cellProduction = 100;
  static inline int GlobalSecondX = 1;
  static inline float curPrestigeLvl = 0;
  static inline float x2_speed = 1.0f;

  // --- fly-ins
  static inline std::string pathToPrefabCoin = "Coin";
  static inline std::string pathToPrefabCrystall = "Crystall";
  static inline engine::RectTransform* panelForCoin = nullptr;
  // 5 to 9 crystals appear around the middle of the coin layer and fly to the gem counter.
  static void CreateCrystall();

  // --- number and time notation
  // Short-scale notation of an amount: whole numbers below 1000, else two decimals and a suffix
  // (K, M, B, T, Qa, Qi, Sx), always with a point as the decimal separator.
  static std::string FormattingNum(float num);
  static std::string FormattingNum(double num);
  // A duration in seconds as hours:minutes:seconds, hours without an upper bound.
  static std::string FormatTime(float time);

  static void ResetStatics();
};

}  // namespace vk::core
