#pragma once

// The names the tutorial finds its objects by; the scene gives them these names.
namespace vk::tutorial {

inline constexpr const char* kHand = "tutorHand";
inline constexpr const char* kPivotBullet = "handForBullet";
inline constexpr const char* kPivotFirstUpgrade = "handForFirstUpgrade_container (1)";
inline constexpr const char* kPivotX2Speed = "handForX2Speed";
inline constexpr const char* kPivotX2SpeedButton = "handForX2Speed_bt";
inline constexpr const char* kPivotLuckySpin = "handForLuckySpin";
inline constexpr const char* kPivotLuckySpinButton = "handForLuckySpin_bt";
inline constexpr const char* kPivotGallery = "handForGallery";
inline constexpr const char* kHintBullet = "UnlockPartyInfoPanel_for_hand_bullet";
inline constexpr const char* kHintFirstUpgrade = "UnlockPartyInfoPanel_for_hand_firstUpgrade";
// What the player sees of the hand, drawn over every window.
inline constexpr const char* kHandShown = "tutorHand_shown";

// Non-zero once the app has been started: the tutorial belongs to the first run only.
inline constexpr const char* kSecondPlayKey = "SecondPlay";

}  // namespace vk::tutorial
