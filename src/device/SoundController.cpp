#include "device/SoundController.h"

#include <string>

#include "device/SettingsController.h"
#include "platform/engine/GameObject.h"

namespace vk::device {

void SoundController::OnCreate() {
  Instance = this;
}

void SoundController::OnFirstFrame() {
  _AudioSource = GetComponent<audio::AudioSource>();
  audio::AudioSystem& system = audio::Audio::Current();
  ammo = system.LoadClip(kAmmoClip);
  reward = system.LoadClip(kRewardClip);
  upgrade = system.LoadClip(kUpgradeClip);
  StartMusick();
}

void SoundController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  if (_AudioSource && _AudioSource->gameObject == gameObject) _AudioSource = nullptr;
}

void SoundController::PlaySound(const audio::ClipPtr& _clip) {
  if (SettingsController::stateSound) return;
  if (!_AudioSource) return;
  _AudioSource->PlayOneShot(_clip);
}

void SoundController::MuteMusick() {
  SetMusickVolume(SettingsController::stateMusick ? 0.0f : defaultVolume);
}

void SoundController::SetVolume(bool _muteState) {
  if (_muteState) {
    SetMusickVolume(0);
    return;
  }
  MuteMusick();
}

void SoundController::ResetStatics() {
  Instance = nullptr;
  _AudioSource = nullptr;
  ammo.reset();
  reward.reset();
  upgrade.reset();
  defaultVolume = 0.5f;
}

void SoundController::StartMusick() {
  if (!_AudioSourceMusick) {
    audio::AudioSystem& system = audio::Audio::Current();
    if (system.MusicPlaying()) return;
    system.SetMusic(system.LoadClip(kMusicClip));
    system.PlayMusic(true);
    return;
  }
  if (_AudioSourceMusick->IsPlaying()) return;
  if (!_AudioSourceMusick->clip) {
    const std::string& name = _AudioSourceMusick->clipName;
    _AudioSourceMusick->clip = audio::Audio::Current().LoadClip(name.empty() ? kMusicClip : name);
  }
  _AudioSourceMusick->loop = true;
  _AudioSourceMusick->Play();
}

void SoundController::SetMusickVolume(float volume) {
  if (_AudioSourceMusick) {
    _AudioSourceMusick->SetVolume(volume);
    return;
  }
  // No music source in the scene: the music channel is still the one the track would play on.
  audio::Audio::Current().SetMusicVolume(volume);
}

}  // namespace vk::device
