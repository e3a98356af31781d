/*
 * Plays short effects and sets the music volume, reading the player's switches from
 * SettingsController at the time of each call. On the first frame it takes the effects source from
 * its own object, loads the three clips and starts the music. Music goes through the scene's music
 * source when one is set, otherwise through the audio system's own channel.
 */
#include "device/SoundController.h"

#include <string>

#include "device/SettingsController.h"
#include "platform/engine/GameObject.h"

namespace vk::device {

void SoundController::OnCreate() {
  Instance = this;
}

void SoundController::OnFirstFrame() {
  effectsSource = GetComponent<audio::AudioSource>();
  audio::AudioSystem& system = audio::Audio::Current();
  ammo = system.LoadClip(kAmmoClip);
  reward = system.LoadClip(kRewardClip);
  upgrade = system.LoadClip(kUpgradeClip);
  StartMusic();
}

void SoundController::OnDestroy() {
  // A newer controller may have put itself in Instance already, so only this one's own entry is
  // cleared; the effects source below is treated likewise.
  if (Instance == this) Instance = nullptr;
  if (effectsSource && effectsSource->gameObject == gameObject) effectsSource = nullptr;
}

void SoundController::PlaySound(const audio::ClipPtr& _clip) {
  if (SettingsController::stateSound) return;
  if (!effectsSource) return;
  effectsSource->PlayOneShot(_clip);
}

void SoundController::MuteMusic() {
  SetMusicVolume(SettingsController::stateMusic ? 0.0f : defaultVolume);
}

void SoundController::SetVolume(bool _muteState) {
  if (_muteState) {
    SetMusicVolume(0);
    return;
  }
  // The end of a video does not force the music on: MuteMusic gives 0 if the player switched it
  // off, else defaultVolume.
  MuteMusic();
}

void SoundController::ResetStatics() {
  Instance = nullptr;
  effectsSource = nullptr;
  ammo.reset();
  reward.reset();
  upgrade.reset();
  defaultVolume = 0.5f;
}

void SoundController::StartMusic() {
  if (!musicSource) {
    audio::AudioSystem& system = audio::Audio::Current();
    // Music already on the shared channel plays on, so a second controller's start does not begin
    // the track again.
    if (system.MusicPlaying()) return;
    system.SetMusic(system.LoadClip(kMusicClip));
    system.PlayMusic(true);
    return;
  }
  if (musicSource->IsPlaying()) return;
  if (!musicSource->clip) {
    const std::string& name = musicSource->clipName;
    musicSource->clip = audio::Audio::Current().LoadClip(name.empty() ? kMusicClip : name);
  }
  musicSource->loop = true;
  musicSource->Play();
}

void SoundController::SetMusicVolume(float volume) {
  if (musicSource) {
    musicSource->SetVolume(volume);
    return;
  }
  // No music source in the scene: the music channel is still the one the track would play on.
  audio::Audio::Current().SetMusicVolume(volume);
}

}  // namespace vk::device
