#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

// Sound output: short clips on an effects channel, where one-shots overlap freely, and one
// track on a music channel with its own volume. Clips come from assets/ by path without extension
// ("Sounds/ammo" is assets/Sounds/ammo.wav or .ogg).
namespace vk::audio {

// A loaded sound. Backends keep their decoded data in a subclass; the base is all that game code
// needs to hold on to one.
class Clip {
 public:
  Clip(std::string name, std::filesystem::path path)
      : name_(std::move(name)), path_(std::move(path)) {}
  virtual ~Clip() = default;
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;

  const std::string& Name() const { return name_; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::string name_;
  std::filesystem::path path_;
};

using ClipPtr = std::shared_ptr<const Clip>;

class AudioSystem {
 public:
  AudioSystem() = default;
  virtual ~AudioSystem() = default;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  virtual std::string_view BackendName() const = 0;

  // The clip of `name` + ".wav" or ".ogg"; the same handle for the same name. A clip that is
  // missing or cannot be decoded gives nullptr, with one log line per name.
  ClipPtr LoadClip(std::string_view name);

  // Plays the clip once over whatever is already playing. A null clip does nothing.
  void PlayOneShot(const ClipPtr& clip, float volume = 1);

  // The music track; setting another one stops the current one.
  void SetMusic(ClipPtr clip);
  const ClipPtr& Music() const { return music_; }
  void PlayMusic(bool loop = true);
  void StopMusic();
  bool MusicPlaying() const { return musicPlaying_; }
  bool MusicLoops() const { return musicLoops_; }
  // Clamped to 0..1; applies at once, also to the track already playing.
  void SetMusicVolume(float volume);
  float MusicVolume() const { return musicVolume_; }

 protected:
  // Decodes the file; nullptr when it cannot (the caller logs).
  virtual ClipPtr Decode(const std::string& name, const std::filesystem::path& path) = 0;
  virtual void StartOneShot(const Clip& clip, float volume) = 0;
  virtual void StartMusic(const Clip& clip, bool loop) = 0;
  virtual void HaltMusic() = 0;
  virtual void ApplyMusicVolume(float volume) = 0;

 private:
  std::unordered_map<std::string, ClipPtr> clips_;
  std::unordered_set<std::string> missing_;
  ClipPtr music_;
  float musicVolume_ = 1;
  bool musicPlaying_ = false;
  bool musicLoops_ = false;
};

// The process-wide audio system that game code reaches. Until something else is set it is a
// RecordingAudio, so headless runs and tests never touch a sound device.
class Audio {
 public:
  static AudioSystem& Current();
  // Installs `system` (nullptr: a fresh RecordingAudio) and returns the one now current.
  static AudioSystem& Set(std::unique_ptr<AudioSystem> system);
};

}  // namespace vk::audio
