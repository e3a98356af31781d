/*
 * Checks clip loading, one-shots, the music channel and the audio source component, mostly on a
 * backend that records calls instead of sounding them. The recorded one-shots, music starts and
 * volume changes are what the tests compare. The mixer tests open the real SDL backend on its
 * dummy driver and look at its counters instead. Three things are shared by the whole process,
 * namely the assets folder, the current audio system and the SDL driver variable, so the tests
 * that change them put them back or reset them afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MixerAudio.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"

namespace vk::audio {
namespace {

namespace fs = std::filesystem;

// Counts lines, not matches, which lets a test tell a failure logged once from one logged at each
// attempt.
int LinesMentioning(std::string_view fragment) {
  int n = 0;
  for (const auto& line : log::Recent())
    if (line.find(fragment) != std::string::npos) ++n;
  return n;
}

// An assets folder of our own, holding a real clip beside broken ones.
class ScratchAssets {
 public:
  ScratchAssets() {
    // mkdtemp writes the final name over the X characters, so it needs a writable buffer, and the
    // path is read back from that buffer afterwards.
    std::string pattern = (fs::temp_directory_path() / "voskara-audio-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    dir_ = pattern;
    fs::create_directories(dir_ / "Sounds");
    // Copied before the assets folder is switched below, while AssetsDir still names the real one.
    fs::copy_file(engine::resources::AssetsDir() / "Sounds/ammo.wav", dir_ / "Sounds/ammo.wav");
    std::ofstream(dir_ / "Sounds/garbage.wav") << "this is no sound at all, only text";
    // Opening and closing the stream at once leaves a file of zero length.
    std::ofstream(dir_ / "Sounds/empty.ogg");
    engine::resources::SetAssetsDir(dir_);
  }
  ~ScratchAssets() {
    engine::resources::SetAssetsDir({});
    // With an error code remove_all reports a failure instead of throwing, which must not happen
    // in a destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

 private:
  fs::path dir_;
};

TEST(RecordingAudio, LoadsCommittedClipsOnceEach) {
  RecordingAudio audio;
  for (const char* name : {"Sounds/ammo", "Sounds/reward", "Sounds/upgrade", "Sounds/music"}) {
    const ClipPtr clip = audio.LoadClip(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->Name(), name);
    // Comparing the pointers shows that both loads share one clip object, not two equal ones.
    EXPECT_EQ(audio.LoadClip(name), clip) << "a second load gives the same clip";
  }
  // Clips are named without an extension; the loader finds the file, be it ogg or wav.
  EXPECT_EQ(audio.LoadClip("Sounds/music")->Path().extension(), ".ogg");
  EXPECT_EQ(audio.LoadClip("Sounds/ammo")->Path().extension(), ".wav");
}

TEST(RecordingAudio, MissingAndBrokenClipsAreNullAndLoggedOnce) {
  const ScratchAssets assets;
  log::ClearRecent();
  RecordingAudio audio;
  // Four ways to fail: no such file, text in place of sound, an empty file, and a path that climbs
  // out of the assets folder.
  for (const char* name : {"Sounds/nothing_here", "Sounds/garbage", "Sounds/empty", "../etc/x"}) {
    EXPECT_EQ(audio.LoadClip(name), nullptr) << name;
    EXPECT_EQ(audio.LoadClip(name), nullptr) << name;
    // Two failed loads but one line, so a clip asked for again and again does not flood the log.
    EXPECT_EQ(LinesMentioning(name), 1) << name;
  }
  EXPECT_NE(audio.LoadClip("Sounds/ammo"), nullptr);

  // A failed load gives null, and callers may pass that on: nothing is played or recorded, and no
  // music starts.
  audio.PlayOneShot(nullptr);
  audio.SetMusic(nullptr);
  audio.PlayMusic(true);
  EXPECT_EQ(audio.OneShotCount(), 0);
  EXPECT_TRUE(audio.MusicStarts().empty());
  EXPECT_FALSE(audio.MusicPlaying());
}

TEST(RecordingAudio, OneShotsOverlapAndMusicHasItsOwnVolume) {
  RecordingAudio audio;
  const ClipPtr ammo = audio.LoadClip("Sounds/ammo");
  const ClipPtr reward = audio.LoadClip("Sounds/reward");
  audio.PlayOneShot(ammo);
  audio.PlayOneShot(ammo, 0.25f);
  audio.PlayOneShot(reward, 3.0f);
  audio.PlayOneShot(reward, 0.0f);  // inaudible: not played at all
  // Four calls but three entries, because the silent one is left out. The volume of 3 is recorded
  // as 1, the upper limit.
  ASSERT_EQ(audio.OneShotCount(), 3);
  EXPECT_EQ(audio.OneShotCount("Sounds/ammo"), 2);
  EXPECT_FLOAT_EQ(audio.OneShots()[1].volume, 0.25f);
  EXPECT_FLOAT_EQ(audio.OneShots()[2].volume, 1.0f);

  EXPECT_FLOAT_EQ(audio.MusicVolume(), 1.0f);
  audio.SetMusic(audio.LoadClip("Sounds/music"));
  audio.PlayMusic(true);
  ASSERT_EQ(audio.MusicStarts().size(), 1u);
  EXPECT_EQ(audio.MusicStarts()[0].clip, "Sounds/music");
  EXPECT_TRUE(audio.MusicStarts()[0].loop);
  EXPECT_TRUE(audio.MusicPlaying());

  audio.SetMusicVolume(0.5f);
  audio.SetMusicVolume(7.0f);
  audio.SetMusicVolume(-1.0f);
  // Volumes are limited to the range 0 to 1 before they are recorded, so 7 becomes 1 and -1
  // becomes 0.
  EXPECT_EQ(audio.VolumeChanges(), (std::vector<float>{0.5f, 1.0f, 0.0f}));
  EXPECT_EQ(audio.OneShotCount(), 3) << "the music channel is not the effects channel";

  audio.SetMusic(reward);
  EXPECT_FALSE(audio.MusicPlaying()) << "a new track stops the old one";
}

TEST(Audio, CurrentDefaultsToRecordingAndCanBeReplaced) {
  // Passing null installs a new default system and returns it.
  AudioSystem& fresh = Audio::Set(nullptr);
  EXPECT_EQ(&Audio::Current(), &fresh);
  EXPECT_EQ(Audio::Current().BackendName(), "recording");
  Audio::Current().SetMusicVolume(0.3f);
  Audio::Set(nullptr);
  EXPECT_FLOAT_EQ(Audio::Current().MusicVolume(), 1.0f) << "nothing leaks into the next system";
}

TEST(AudioSource, EffectsScaleOneShotsAndMusicOwnsTheTrack) {
  engine::Engine engine;
  // Set returns the system it was given, so the cast gets back this very RecordingAudio.
  auto& audio = static_cast<RecordingAudio&>(Audio::Set(std::make_unique<RecordingAudio>()));
  engine::GameObject* obj = engine.CreateObject("sound");
  auto* effects = obj->AddComponent<AudioSource>(Channel::Effects);
  auto* music = obj->AddComponent<AudioSource>(Channel::Music);
  music->clipName = "Sounds/music";
  music->loop = true;
  music->playOnStart = true;
  // The music begins in these frames and not when the component is added, so the fields above are
  // set in time. The second frame would show a repeated start.
  engine.StepFrames(2);

  ASSERT_EQ(audio.MusicStarts().size(), 1u) << "started once, at the scene's start";
  EXPECT_TRUE(music->IsPlaying());
  music->SetVolume(0.5f);
  EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.5f);
  EXPECT_FLOAT_EQ(music->Volume(), 0.5f);

  effects->SetVolume(0.5f);
  effects->PlayOneShot(audio.LoadClip("Sounds/ammo"), 0.5f);
  ASSERT_EQ(audio.OneShotCount(), 1);
  // The source's volume and the shot's own are multiplied: 0.5 times 0.5 is 0.25.
  EXPECT_FLOAT_EQ(audio.OneShots()[0].volume, 0.25f);
  EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.5f) << "an effects source leaves the music alone";

  engine.DestroyImmediate(obj);
  EXPECT_FALSE(audio.MusicPlaying()) << "the track dies with its object";
  // Puts a default system back, so that later tests do not find this one with its recorded calls.
  Audio::Set(nullptr);
}

// The mixer runs on SDL's dummy driver here: no sound card is touched.
class MixerAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Kept as a copy, since the pointer from getenv may not outlast a later setenv.
    if (old) savedDriver_ = old;
    // Tells a variable that was unset from one that was set but empty; TearDown removes the first
    // and restores the second.
    hadDriver_ = old != nullptr;
  }
  void TearDown() override {
    if (hadDriver_)
      setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::string savedDriver_;
  bool hadDriver_ = false;
};

TEST_F(MixerAudioTest, OpensWithTheDummyDriverAndPlaysClips) {
  // SDL reads the variable when its audio starts, so it has to be set before Open.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::unique_ptr<AudioSystem> system = MixerAudio::Open();
  // Guards the cast below: Open can also hand back a recording system, which is no MixerAudio.
  ASSERT_EQ(system->BackendName(), "sdl-mixer");
  auto& mixer = static_cast<MixerAudio&>(*system);
  EXPECT_EQ(mixer.DriverName(), "dummy");

  const ClipPtr ammo = mixer.LoadClip("Sounds/ammo");
  ASSERT_NE(ammo, nullptr);
  mixer.PlayOneShot(ammo);
  mixer.PlayOneShot(ammo, 0.5f);
  EXPECT_EQ(mixer.OneShotsStarted(), 2);

  const ClipPtr music = mixer.LoadClip("Sounds/music");
  ASSERT_NE(music, nullptr) << "the ogg track decodes";
  mixer.SetMusic(music);
  mixer.SetMusicVolume(0.5f);
  mixer.PlayMusic(true);
  EXPECT_EQ(mixer.MusicStarts(), 1);
  EXPECT_TRUE(mixer.MusicChannelPlaying());
  mixer.StopMusic();
  EXPECT_FALSE(mixer.MusicChannelPlaying());

  // A clip of another audio system carries no samples for the mixer: skipped, not crashed.
  RecordingAudio recording;
  mixer.PlayOneShot(recording.LoadClip("Sounds/reward"));
  EXPECT_EQ(mixer.OneShotsStarted(), 2);

  // More one-shots than mixer channels: the oldest are cut, none is refused.
  for (int i = 0; i < 40; ++i) mixer.PlayOneShot(ammo);
  // The 2 shots from before and these 40 all count as started.
  EXPECT_EQ(mixer.OneShotsStarted(), 42);
}

TEST_F(MixerAudioTest, RefusesBrokenFilesAndFallsBackToTheDummyDriver) {
  const ScratchAssets assets;
  log::ClearRecent();
  // An unknown driver makes the first attempt fail, which forces the fallback.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::unique_ptr<AudioSystem> system = MixerAudio::Open();
  ASSERT_EQ(system->BackendName(), "sdl-mixer");
  EXPECT_EQ(static_cast<MixerAudio&>(*system).DriverName(), "dummy");
  EXPECT_TRUE(log::RecentContains("trying SDL's dummy driver"));

  EXPECT_EQ(system->LoadClip("Sounds/garbage"), nullptr);
  EXPECT_EQ(system->LoadClip("Sounds/empty"), nullptr);
  EXPECT_NE(system->LoadClip("Sounds/ammo"), nullptr);

  // Only one mixer at a time: a second open stays silent rather than fight over the device.
  std::unique_ptr<AudioSystem> second = MixerAudio::Open();
  EXPECT_EQ(second->BackendName(), "recording");
}

}  // namespace
}  // namespace vk::audio
