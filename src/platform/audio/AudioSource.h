#pragma once

#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Component.h"

namespace vk::audio {

enum class Channel { Effects, Music };

// A scene object's way to the current audio system: an effects source plays one-shots, a music
// source owns the music track. Calls go to Audio::Current() at the moment they are made, so a
// source keeps working when the window swaps the audio system in.
class AudioSource : public engine::Component {
 public:
  explicit AudioSource(Channel ch = Channel::Effects) : channel(ch) {}

  Channel channel;
  // The source's own clip (the music track). When only a name is given it is loaded at
  // OnFirstFrame.
  ClipPtr clip;
  std::string clipName;
  bool loop = false;
  bool playOnStart = false;

  void OnFirstFrame() override;
  void OnDestroy() override;

  // On either channel: the clip once on the effects channel, scaled by this source's volume.
  void PlayOneShot(const ClipPtr& oneShot, float volumeScale = 1);
  // A music source makes its clip the music track and plays it; an effects source plays its clip
  // as a one-shot.
  void Play();
  void Stop();
  bool IsPlaying() const;

  // A music source's volume is the music channel's; an effects source's scales its one-shots.
  float Volume() const;
  void SetVolume(float volume);

 private:
  float effectsVolume_ = 1;
};

}  // namespace vk::audio
