#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioSystem.h"

namespace vk::audio {

// Sound through SDL2_mixer: the effects channel is a set of mixer channels that one-shots take in
// turn (the oldest is cut when all are busy), the music channel is one reserved mixer channel.
// Only the window opens it; headless runs never touch SDL.
class MixerAudio : public AudioSystem {
 public:
  // The device's audio, else SDL's dummy driver, else a RecordingAudio (and one log line): the
  // game runs with or without sound. At most one MixerAudio is open at a time.
  static std::unique_ptr<AudioSystem> Open();
  ~MixerAudio() override;

  std::string_view BackendName() const override { return "sdl-mixer"; }
  // The SDL driver in use ("pulseaudio", "alsa", "dummy", ...).
  std::string DriverName() const;
  int OneShotsStarted() const { return oneShotsStarted_; }
  int MusicStarts() const { return musicStarts_; }
  bool MusicChannelPlaying() const;

 protected:
  ClipPtr Decode(const std::string& name, const std::filesystem::path& path) override;
  void StartOneShot(const Clip& clip, float volume) override;
  void StartMusic(const Clip& clip, bool loop) override;
  void HaltMusic() override;
  void ApplyMusicVolume(float volume) override;

 private:
  MixerAudio() = default;

  int oneShotsStarted_ = 0;
  int musicStarts_ = 0;
  static inline bool open_ = false;
};

}  // namespace vk::audio
