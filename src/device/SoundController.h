#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Component.h"

namespace vk::device {

// The one way the game makes sound: short clips on the shared effects channel, dropped while
// sound effects are switched off, and the volume of the music channel.
class SoundController : public engine::Component {
 public:
  static inline SoundController* Instance = nullptr;
  // The effects channel: the audio source on this component's object, taken at OnFirstFrame.
  static inline audio::AudioSource* effectsSource = nullptr;
  static inline audio::ClipPtr ammo;
  static inline audio::ClipPtr reward;
  static inline audio::ClipPtr upgrade;
  static inline float defaultVolume = 0.5f;

  static constexpr const char* kAmmoClip = "Sounds/ammo";
  static constexpr const char* kRewardClip = "Sounds/reward";
  static constexpr const char* kUpgradeClip = "Sounds/upgrade";
  static constexpr const char* kMusicClip = "Sounds/music";

  // --- set in the scene: the music channel. Its track ("Sounds/music" unless the source names
  // another) loops from the scene's start.
  audio::AudioSource* musicSource = nullptr;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

  static void PlaySound(const audio::ClipPtr& _clip);
  static void PlaySoundAmmo() { PlaySound(ammo); }
  static void PlaySoundReward() { PlaySound(reward); }
  static void PlaySoundUpgrade() { PlaySound(upgrade); }

  void MuteMusic();
  // Ads call it with true while a video is on screen and with false when it ends.
  void SetVolume(bool _muteState);

  static void ResetStatics();

 private:
  void StartMusic();
  void SetMusicVolume(float volume);
};

}  // namespace vk::device
