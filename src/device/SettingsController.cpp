/*
 * Flips the settings panel and its three switches, and keeps the marks, the stored values, the
 * music volume and the haptics in step with them. The switch states are static, so SoundController
 * reads them without needing a panel. On the first frame the stored values are loaded before the
 * volume and the marks are derived from them; later a click flips its state first, then applies,
 * redraws and saves it.
 */
#include "device/SettingsController.h"

#include "device/SoundController.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Haptics.h"
#include "platform/tween/Tween.h"

namespace vk::device {

namespace {
void ShowMark(engine::GameObject* mark, bool shown) {
  if (mark) mark->SetActive(shown);
}
}  // namespace

void SettingsController::OnFirstFrame() {
  soundController = GetComponent<SoundController>();
  LoadPrefs();
  ApplyMusicVolume();
  RefreshUI();
}

void SettingsController::ClickSettingBt() {
  stateShow = !stateShow;
  if (!settings_panel) return;
  engine::Transform* panel = settings_panel->transform;
  // A click while the panel still moves turns it round from where it is.
  tween::Kill(panel);
  // Only y is animated, 0 folding the panel flat and 1 opening it; x and z keep their present
  // values.
  engine::Vector3 scale = panel->LocalScale();
  scale.y = stateShow ? 1.0f : 0.0f;
  tween::Scale(panel, scale, kPanelSeconds);
}

void SettingsController::ClickSound() {
  stateSound = !stateSound;
  RefreshUI();
  SavePrefs();
}

void SettingsController::ClickMusic() {
  stateMusic = !stateMusic;
  ApplyMusicVolume();
  RefreshUI();
  SavePrefs();
}

void SettingsController::ClickVibro() {
  stateVibro = !stateVibro;
  sdk::Haptics::SetEnabled(!sdk::Haptics::IsEnabled());
  // After the switch: turning vibration on is felt at once, turning it off is silent.
  sdk::Haptics::SelectionImpulse();
  RefreshUI();
  SavePrefs();
}

void SettingsController::RefreshUI() {
  // A mark shows while its switch is off. The vibration flag means "on", so it alone is negated.
  ShowMark(img_lock_Sound, stateSound);
  ShowMark(img_lock_Music, stateMusic);
  ShowMark(img_lock_Vibro, !stateVibro);
}

void SettingsController::SavePrefs() {
  prefs::Prefs::SetInt(kKeySound, stateSound ? 1 : 0);
  prefs::Prefs::SetInt(kKeyMusic, stateMusic ? 1 : 0);
  prefs::Prefs::SetInt(kKeyVibro, stateVibro ? 1 : 0);
  prefs::Prefs::SaveOrRetryLater();
}

void SettingsController::LoadPrefs() {
  // With nothing stored the defaults 0, 0 and 1 leave sound, music and vibration all on. A stored
  // value other than 1 reads as false.
  stateSound = prefs::Prefs::GetInt(kKeySound, 0) == 1;
  stateMusic = prefs::Prefs::GetInt(kKeyMusic, 0) == 1;
  stateVibro = prefs::Prefs::GetInt(kKeyVibro, 1) == 1;
  sdk::Haptics::SetEnabled(stateVibro);
}

void SettingsController::ResetStatics() {
  stateSound = false;
  stateMusic = false;
  stateVibro = true;
}

void SettingsController::ApplyMusicVolume() {
  // MuteMusic reads stateMusic itself, so the flag must be up to date before this call.
  SoundController* sound = soundController ? soundController : SoundController::Instance;
  if (sound) sound->MuteMusic();
}

}  // namespace vk::device
