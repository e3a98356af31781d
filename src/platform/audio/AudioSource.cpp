/*
 * Plays a clip through the shared Audio system in one of two ways. On the Music channel the clip
 * becomes the system's current track, and stopping and volume act on that shared music. Other
 * playback is one-shot: the source keeps only its own effects volume, cannot stop a sound and
 * reports it as not playing.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

namespace vk::audio {

void AudioSource::OnFirstFrame() {
  // A clip assigned beforehand wins over clipName.
  if (!clip && !clipName.empty()) clip = Audio::Current().LoadClip(clipName);
  if (playOnStart && !IsPlaying()) Play();
}

void AudioSource::OnDestroy() {
  // The track dies with the object that plays it.
  if (channel == Channel::Music && clip && Audio::Current().Music() == clip) Stop();
}

void AudioSource::PlayOneShot(const ClipPtr& oneShot, float volumeScale) {
  const float scale = channel == Channel::Effects ? effectsVolume_ : 1.0f;
  Audio::Current().PlayOneShot(oneShot, volumeScale * scale);
}

void AudioSource::Play() {
  if (!clip) return;
  AudioSystem& system = Audio::Current();
  if (channel == Channel::Effects) {
    system.PlayOneShot(clip, effectsVolume_);
    return;
  }
  // PlayMusic takes no clip, so the track has to be set first.
  system.SetMusic(clip);
  system.PlayMusic(loop);
}

void AudioSource::Stop() {
  if (channel == Channel::Music) Audio::Current().StopMusic();
}

bool AudioSource::IsPlaying() const {
  if (channel != Channel::Music) return false;
  const AudioSystem& system = Audio::Current();
  return clip && system.Music() == clip && system.MusicPlaying();
}

float AudioSource::Volume() const {
  return channel == Channel::Music ? Audio::Current().MusicVolume() : effectsVolume_;
}

void AudioSource::SetVolume(float volume) {
  if (channel == Channel::Music) {
    Audio::Current().SetMusicVolume(volume);
    return;
  }
  // NaN is tested separately because clamp would let it through.
  effectsVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace vk::audio
