/*
 * Plays sound through SDL_mixer, with music and effects alike decoded to chunks and played on
 * mixer channels. Open brings up SDL audio and the mixer, retrying with the dummy driver, and the
 * destructor takes both down and clears open_ so that Open can succeed again. In between, the base
 * class calls the hooks, which turn a clip into its chunk and skip clips of another backend.
 */
#include "platform/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>

#include "platform/audio/RecordingAudio.h"
#include "platform/log/Log.h"

namespace vk::audio {

namespace {

// Channel 0 carries music and channels 1 to 16 the effects, 17 in total.
constexpr int kMusicChannel = 0;
constexpr int kEffectChannels = 16;
constexpr int kEffectsGroup = 1;

class MixerClip : public Clip {
 public:
  MixerClip(std::string name, std::filesystem::path path, Mix_Chunk* chunk)
      : Clip(std::move(name), std::move(path)), chunk_(chunk) {}
  ~MixerClip() override { Mix_FreeChunk(chunk_); }
  Mix_Chunk* Chunk() const { return chunk_; }

 private:
  Mix_Chunk* chunk_;
};

// A clip loaded by another audio system (one that was current earlier) has no samples here.
Mix_Chunk* ChunkOf(const Clip& clip) {
  const auto* mixerClip = dynamic_cast<const MixerClip*>(&clip);
  return mixerClip ? mixerClip->Chunk() : nullptr;
}

int MixVolume(float volume) {
  // Scales 0..1 to the mixer's integer range, where MIX_MAX_VOLUME is 128: 0.5 becomes 64.
  return int(std::lround(volume * MIX_MAX_VOLUME));
}

bool TryOpen(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    why = Mix_GetError();
    // Undoes the init above so that a second attempt starts afresh and can pick another driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Ogg support may live in a plugin that loads on demand; without it .ogg clips fail to decode
  // and are reported one by one, which is all we could do anyway.
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(1 + kEffectChannels);
  Mix_ReserveChannels(1);
  Mix_GroupChannels(1, kEffectChannels, kEffectsGroup);
  return true;
}

}  // namespace

std::unique_ptr<AudioSystem> MixerAudio::Open() {
  if (open_) {
    log::Warn("audio: the mixer is already open; this one stays silent");
    return std::make_unique<RecordingAudio>();
  }
  std::string why;
  if (!TryOpen(why)) {
    log::Warn("audio: no sound device ({}); trying SDL's dummy driver", why);
    // SDL reads this variable when audio starts, so it must be set before the second TryOpen.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!TryOpen(why)) {
      log::Warn("audio: no audio output at all ({}); the game still runs, silently", why);
      return std::make_unique<RecordingAudio>();
    }
  }
  open_ = true;
  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<MixerAudio> mixer(new MixerAudio());
  log::Info("audio: sound through the \"{}\" driver", mixer->DriverName());
  return mixer;
}

MixerAudio::~MixerAudio() {
  // Channels are halted before the device closes, and SDL's audio goes last, the reverse of
  // TryOpen.
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

std::string MixerAudio::DriverName() const {
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

bool MixerAudio::MusicChannelPlaying() const {
  return Mix_Playing(kMusicChannel) != 0;
}

ClipPtr MixerAudio::Decode(const std::string& name, const std::filesystem::path& path) {
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    log::Warn("audio: {}: {}", path.string(), Mix_GetError());
    return nullptr;
  }
  return std::make_shared<MixerClip>(name, path, chunk);
}

void MixerAudio::StartOneShot(const Clip& clip, float volume) {
  Mix_Chunk* chunk = ChunkOf(clip);
  if (!chunk) return;
  int channel = Mix_GroupAvailable(kEffectsGroup);
  // With all 16 busy no channel is available, so a 17th sound cuts off the one that has played
  // longest.
  if (channel < 0) channel = Mix_GroupOldest(kEffectsGroup);
  if (channel < 0) return;
  // The volume goes first so that the first samples already play at it.
  Mix_Volume(channel, MixVolume(volume));
  if (Mix_PlayChannel(channel, chunk, 0) < 0) {
    log::Warn("audio: {} did not play: {}", clip.Name(), Mix_GetError());
    return;
  }
  ++oneShotsStarted_;
}

void MixerAudio::StartMusic(const Clip& clip, bool loop) {
  Mix_Chunk* chunk = ChunkOf(clip);
  if (!chunk) return;
  Mix_Volume(kMusicChannel, MixVolume(MusicVolume()));
  // The last argument counts extra repeats: 0 plays once, -1 repeats until halted.
  if (Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0) < 0) {
    log::Warn("audio: music {} did not play: {}", clip.Name(), Mix_GetError());
    return;
  }
  ++musicStarts_;
}

void MixerAudio::HaltMusic() {
  Mix_HaltChannel(kMusicChannel);
}

void MixerAudio::ApplyMusicVolume(float volume) {
  Mix_Volume(kMusicChannel, MixVolume(volume));
}

}  // namespace vk::audio
