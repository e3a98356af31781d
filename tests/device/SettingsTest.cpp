/*
 * Runs the settings switches and the sound player against a recording audio backend, so what would
 * be heard is read back as clip names, counts and volumes. Stored preferences are read in the
 * first frame and set the static switches, which drive the audio, the haptics and the "off" marks.
 * A click flips a switch, applies it and stores it. Preferences and the assets folder must
 * therefore be prepared before Start() is called. Mind the polarity: stateSound and stateMusic are
 * true when off, stateVibro is true when on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "device/SettingsController.h"
#include "device/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Haptics.h"

namespace vk::device {
namespace {

using prefs::Prefs;
using sdk::Haptics;

// The settings object as the main scene has it: effects source, sound and settings components,
// the sliding panel with its three "off" marks, and the music channel beside them.
class SettingsScene : public ::testing::Test {
 protected:
  // The statics are reset before any object exists, so each test starts from the defaults.
  // Audio::Set takes ownership of the recorder and returns it by base reference; the downcast
  // holds because that same object was just installed.
  void SetUp() override {
    Prefs::Bind(nullptr);
    SettingsController::ResetStatics();
    SoundController::ResetStatics();
    Haptics::ResetStatics();
    audio = &static_cast<audio::RecordingAudio&>(
        audio::Audio::Set(std::make_unique<audio::RecordingAudio>()));
  }
  // The fixture's audio pointer does not own the recorder and must not be used after this.
  void TearDown() override { audio::Audio::Set(nullptr); }

  // Builds the objects and runs the first frame, so every OnFirstFrame has run.
  void Start() {
    engine::GameObject* root =
        engine.CreateObject("Settings", nullptr, engine::TransformKind::Rect);
    root->AddComponent<audio::AudioSource>(audio::Channel::Effects);
    sound = root->AddComponent<SoundController>();
    settings = root->AddComponent<SettingsController>();
    engine::GameObject* panel =
        engine.CreateObject("settings_panel", root->transform, engine::TransformKind::Rect);
    // Only y is zero: the panel is shut by its height and opens by growing y to 1.
    panel->transform->SetLocalScale({1, 0, 1});
    settings->settings_panel = panel;
    // The marks start shown, so that hiding them is the controller's doing.
    settings->img_lock_Sound = engine.CreateObject("img_lock_Sound", panel->transform);
    settings->img_lock_Music = engine.CreateObject("img_lock_Musick", panel->transform);
    settings->img_lock_Vibro = engine.CreateObject("img_lock_Vibro", panel->transform);
    engine::GameObject* musick = engine.CreateObject("musick");
    // The music source sits on another object because the settings object already carries the
    // effects source.
    sound->musicSource = musick->AddComponent<audio::AudioSource>(audio::Channel::Music);
    // The fields above are filled in after AddComponent on active objects, so all of them must be
    // set before this frame reads them.
    engine.StepFrames(1);
  }

  // Order is sound, music, vibration; true means the mark is shown, so that feature is off.
  std::vector<bool> Marks() const {
    return {settings->img_lock_Sound->ActiveSelf(), settings->img_lock_Music->ActiveSelf(),
            settings->img_lock_Vibro->ActiveSelf()};
  }
  // Same order as Marks(), with -1 for a key never written. A stored 1 means off for sound and
  // music but on for vibration.
  std::vector<int> StoredKeys() const {
    return {Prefs::GetInt(SettingsController::kKeySound, -1),
            Prefs::GetInt(SettingsController::kKeyMusic, -1),
            Prefs::GetInt(SettingsController::kKeyVibro, -1)};
  }
  float PanelScaleY() const { return settings->settings_panel->transform->LocalScale().y; }
  // Ammo is played twice, by its own method and through the general one, so a full round is four
  // one-shots.
  void PlayEverySound() const {
    SoundController::PlaySoundAmmo();
    SoundController::PlaySoundReward();
    SoundController::PlaySoundUpgrade();
    SoundController::PlaySound(SoundController::ammo);
  }

  engine::Engine engine{7};
  audio::RecordingAudio* audio = nullptr;
  SoundController* sound = nullptr;
  SettingsController* settings = nullptr;
};

TEST_F(SettingsScene, FirstStartHasEverythingOnAndTheMusicLooping) {
  Start();
  EXPECT_FALSE(SettingsController::stateSound);
  EXPECT_FALSE(SettingsController::stateMusic);
  EXPECT_TRUE(SettingsController::stateVibro);
  EXPECT_TRUE(Haptics::IsEnabled());
  EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.5f);
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(Prefs::HasKey(SettingsController::kKeySound)) << "reading writes nothing";

  EXPECT_EQ(SoundController::Instance, sound);
  EXPECT_NE(SoundController::ammo, nullptr);
  EXPECT_NE(SoundController::reward, nullptr);
  EXPECT_NE(SoundController::upgrade, nullptr);
  // ASSERT stops the test here if nothing was started, before the list is indexed.
  ASSERT_EQ(audio->MusicStarts().size(), 1u);
  EXPECT_EQ(audio->MusicStarts()[0].clip, "Sounds/music");
  EXPECT_TRUE(audio->MusicStarts()[0].loop);
  // A second of frames would expose music restarted from a per-frame update.
  engine.StepSeconds(1);
  EXPECT_EQ(audio->MusicStarts().size(), 1u) << "the loop is started once";
}

TEST_F(SettingsScene, StoredSwitchesAreReadBackAtStart) {
  Prefs::SetInt(SettingsController::kKeySound, 1);
  Prefs::SetInt(SettingsController::kKeyMusic, 1);
  // Vibration is stored the other way round, so these three values switch everything off and all
  // three marks show.
  Prefs::SetInt(SettingsController::kKeyVibro, 0);
  Start();
  EXPECT_TRUE(SettingsController::stateSound);
  EXPECT_TRUE(SettingsController::stateMusic);
  EXPECT_FALSE(SettingsController::stateVibro);
  EXPECT_FALSE(Haptics::IsEnabled());
  EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.0f);
  EXPECT_EQ(Marks(), (std::vector<bool>{true, true, true}));
}

TEST_F(SettingsScene, MusicOffSilencesAtOnceAndAnAdEndingKeepsItSilent) {
  Start();
  settings->ClickMusic();
  EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.0f) << "no frame needed";
  EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false}));
  // One click writes all three keys; a key left out would read -1 here.
  EXPECT_EQ(StoredKeys(), (std::vector<int>{0, 1, 1}));

  // This pair stands for a video starting and ending. The end must go back to the player's own
  // switch, not to a fixed 0.5, or an ad would turn the music on again.
  sound->SetVolume(true);
  sound->SetVolume(false);
  EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.0f);

  settings->ClickMusic();
  EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.5f);
  sound->SetVolume(true);
  EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.0f) << "a video silences the music";
  sound->SetVolume(false);
  EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.5f);
  EXPECT_EQ(StoredKeys(), (std::vector<int>{0, 0, 1}));
}

TEST_F(SettingsScene, SoundEffectsOffDropsEveryEffectButNotTheMusic) {
  Start();
  PlayEverySound();
  ASSERT_EQ(audio->OneShotCount(), 4);
  EXPECT_EQ(audio->OneShotCount("Sounds/ammo"), 2);
  EXPECT_EQ(audio->OneShotCount("Sounds/reward"), 1);
  EXPECT_EQ(audio->OneShotCount("Sounds/upgrade"), 1);

  settings->ClickSound();
  EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(StoredKeys(), (std::vector<int>{1, 0, 1}));
  // Later counts start from zero, so the four effects already played do not hide one that slips
  // through while the switch is off.
  audio->ClearRecord();
  PlayEverySound();
  EXPECT_EQ(audio->OneShotCount(), 0);
  EXPECT_TRUE(audio->MusicPlaying());
  EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.5f);
  EXPECT_TRUE(audio->VolumeChanges().empty());

  settings->ClickSound();
  PlayEverySound();
  // Four and not eight: the effects asked for while the switch was off were dropped, not queued.
  EXPECT_EQ(audio->OneShotCount(), 4);
}

TEST_F(SettingsScene, VibrationOffThenOnIsFeltOnlyOnTheTurnOn) {
  Start();
  std::vector<sdk::ImpulseKind> felt;
  // The listener refers to the local vector, so it is removed before the test returns.
  const auto token = Haptics::onImpulse.Add([&](sdk::ImpulseKind k) { felt.push_back(k); });

  settings->ClickVibro();
  EXPECT_FALSE(SettingsController::stateVibro);
  EXPECT_FALSE(Haptics::IsEnabled());
  EXPECT_EQ(Haptics::SelectionCount(), 0);
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(StoredKeys(), (std::vector<int>{0, 0, 0}));

  settings->ClickVibro();
  EXPECT_TRUE(Haptics::IsEnabled());
  // Impulses are dropped while haptics are off, so the click has to enable them before it sends
  // this one.
  EXPECT_EQ(Haptics::SelectionCount(), 1);
  EXPECT_EQ(Haptics::LightCount(), 0);
  EXPECT_EQ(felt, (std::vector<sdk::ImpulseKind>{sdk::ImpulseKind::Selection}));
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(StoredKeys(), (std::vector<int>{0, 0, 1}));
  Haptics::onImpulse.Remove(token);
}

TEST_F(SettingsScene, SettingsButtonOpensAndClosesThePanel) {
  Start();
  settings->ClickSettingBt();
  EXPECT_TRUE(settings->stateShow);
  // Half-way through the movement the scale must lie strictly between the ends, which rules out a
  // panel that jumps open.
  engine.StepSeconds(0.25);
  EXPECT_GT(PanelScaleY(), 0.0f);
  EXPECT_LT(PanelScaleY(), 1.0f);
  engine.StepSeconds(0.25);
  EXPECT_FLOAT_EQ(PanelScaleY(), 1.0f);
  EXPECT_FLOAT_EQ(settings->settings_panel->transform->LocalScale().x, 1.0f);

  settings->ClickSettingBt();
  EXPECT_FALSE(settings->stateShow);
  engine.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(PanelScaleY(), 0.0f);

  // Reversed half-way: it closes from where it was and ends shut.
  settings->ClickSettingBt();
  // If the opening movement kept running beside the closing one, it could pull the panel back
  // towards 1.
  engine.StepSeconds(0.25);
  settings->ClickSettingBt();
  engine.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(PanelScaleY(), 0.0f);
  EXPECT_FALSE(settings->stateShow);
}

TEST_F(SettingsScene, MissingClipsLeaveTheGameSilentNotBroken) {
  // mkdtemp writes the generated name over the six X characters, so it needs a writable string,
  // and the same string then holds the real path.
  std::string empty = (std::filesystem::temp_directory_path() / "voskara-nosound-XXXXXX").string();
  ASSERT_NE(mkdtemp(empty.data()), nullptr);
  // Has to come before Start(), which is when the clips are looked up.
  engine::resources::SetAssetsDir(empty);
  log::ClearRecent();
  Start();
  engine::resources::SetAssetsDir({});
  // This call removes a directory only if it is empty, which holds as long as nothing was written
  // there.
  std::filesystem::remove(empty);
  EXPECT_EQ(SoundController::ammo, nullptr);
  EXPECT_EQ(audio->MusicStarts().size(), 0u);
  // The general PlaySound receives a null clip here and must do nothing with it.
  PlayEverySound();
  EXPECT_EQ(audio->OneShotCount(), 0);
  EXPECT_TRUE(log::RecentContains("Sounds/ammo"));
  EXPECT_TRUE(log::RecentContains("Sounds/music"));
  // The switch has to keep working even though no music was ever started.
  settings->ClickMusic();
  EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.0f);
}

TEST(Haptics, ImpulsesAreCountedByKindAndDroppedWhileOff) {
  // The counters and the enabled flag are shared with the tests above, so this test clears them
  // itself.
  Haptics::ResetStatics();
  int raised = 0;
  const auto token = Haptics::onImpulse.Add([&](sdk::ImpulseKind) { ++raised; });
  Haptics::SetEnabled(false);
  Haptics::LightImpulse();
  Haptics::SelectionImpulse();
  EXPECT_EQ(Haptics::LightCount(), 0);
  EXPECT_EQ(Haptics::SelectionCount(), 0);
  // While haptics are off, listeners are not called either, so nothing can react to a dropped
  // impulse.
  EXPECT_EQ(raised, 0);

  Haptics::SetEnabled(true);
  Haptics::LightImpulse();
  Haptics::LightImpulse();
  Haptics::SelectionImpulse();
  EXPECT_EQ(Haptics::Count(sdk::ImpulseKind::Light), 2);
  EXPECT_EQ(Haptics::Count(sdk::ImpulseKind::Selection), 1);
  EXPECT_EQ(raised, 3);

  // Switched off first, so that the check below shows the reset turning haptics on again.
  Haptics::SetEnabled(false);
  Haptics::ResetStatics();
  EXPECT_TRUE(Haptics::IsEnabled());
  EXPECT_EQ(Haptics::LightCount(), 0);
  Haptics::onImpulse.Remove(token);
}

}  // namespace
}  // namespace vk::device
