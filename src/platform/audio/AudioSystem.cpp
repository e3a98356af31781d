/*
 * Holds the backend-independent half of sound output: clip caching, argument checks and the music
 * state, with the device work left to the virtual hooks. LoadClip yields shared handles, SetMusic
 * selects a track and PlayMusic starts it, so those two are called in that order. Audio keeps one
 * current system in a single slot, filled on first use.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/RecordingAudio.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"

namespace vk::audio {

ClipPtr AudioSystem::LoadClip(std::string_view name) {
  const std::string key(name);
  if (const auto it = clips_.find(key); it != clips_.end()) return it->second;
  if (missing_.count(key)) return nullptr;

  const auto path = engine::resources::Resolve(name, {".wav", ".ogg"});
  ClipPtr clip = path ? Decode(key, *path) : nullptr;
  if (!clip) {
    // Once per name: a missing sound is asked for on every tap, and one line says it all.
    missing_.insert(key);
    if (path)
      log::Warn("audio: sound \"{}\" could not be decoded ({}); it stays silent", key,
                path->string());
    else
      log::Warn("audio: no sound \"{}\" under {}; it stays silent", key,
                engine::resources::AssetsDir().string());
    return nullptr;
  }
  clips_.emplace(key, clip);
  return clip;
}

void AudioSystem::PlayOneShot(const ClipPtr& clip, float volume) {
  if (!clip) return;
  // Written as a negation so that NaN is refused along with zero and negative volumes.
  if (!(volume > 0)) return;
  StartOneShot(*clip, std::min(volume, 1.0f));
}

void AudioSystem::SetMusic(ClipPtr clip) {
  // The same handle leaves a playing track undisturbed; another is stopped first, and nothing
  // starts until PlayMusic.
  if (clip == music_) return;
  StopMusic();
  music_ = std::move(clip);
}

void AudioSystem::PlayMusic(bool loop) {
  if (!music_) return;
  StartMusic(*music_, loop);
  musicPlaying_ = true;
  musicLoops_ = loop;
}

void AudioSystem::StopMusic() {
  if (!musicPlaying_) return;
  HaltMusic();
  musicPlaying_ = false;
}

void AudioSystem::SetMusicVolume(float volume) {
  const float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  musicVolume_ = v;
  ApplyMusicVolume(v);
}

namespace {
std::unique_ptr<AudioSystem>& Slot() {
  static std::unique_ptr<AudioSystem> current;
  return current;
}
}  // namespace

AudioSystem& Audio::Current() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<RecordingAudio>();
  return *slot;
}

AudioSystem& Audio::Set(std::unique_ptr<AudioSystem> system) {
  auto& slot = Slot();
  // The earlier system is destroyed here, so references obtained from Current() before this call
  // no longer hold.
  slot = system ? std::move(system) : std::make_unique<RecordingAudio>();
  return *slot;
}

}  // namespace vk::audio
