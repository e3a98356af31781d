#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"

namespace vk::audio {

// An audio system with no device: it checks that clips exist and keeps a record of everything it
// was asked to play, for headless runs and tests.
class RecordingAudio : public AudioSystem {
 public:
  struct OneShot {
    std::string clip;
    float volume;
  };
  struct MusicStart {
    std::string clip;
    bool loop;
  };

  std::string_view BackendName() const override { return "recording"; }

  const std::vector<OneShot>& OneShots() const { return oneShots_; }
  int OneShotCount() const { return int(oneShots_.size()); }
  int OneShotCount(std::string_view clipName) const;
  // Every music volume set, in order, including repeats of the same value.
  const std::vector<float>& VolumeChanges() const { return volumeChanges_; }
  const std::vector<MusicStart>& MusicStarts() const { return musicStarts_; }
  void ClearRecord();

 protected:
  ClipPtr Decode(const std::string& name, const std::filesystem::path& path) override;
  void StartOneShot(const Clip& clip, float volume) override;
  void StartMusic(const Clip& clip, bool loop) override;
  void HaltMusic() override {}
  void ApplyMusicVolume(float volume) override { volumeChanges_.push_back(volume); }

 private:
  std::vector<OneShot> oneShots_;
  std::vector<float> volumeChanges_;
  std::vector<MusicStart> musicStarts_;
};

}  // namespace vk::audio
