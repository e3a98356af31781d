#include <string>

#include "device/SettingsController.h"
#include "device/SoundController.h"
#include "localization/LocalizationController.h"
#include "platform/audio/AudioSource.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Widgets.h"

namespace vk::scenes {

namespace {

using localization::LocalizationController;

// One switch: a round button with an icon and, over it, the red "off" mark.
engine::GameObject* Switch(engine::Transform* parent, const char* name, float x,
                           const char* captionKey, const char* icon, const char* lockName,
                           std::function<void()> click) {
  ui::Button* button = MakeButton(name, parent, {{0.5f, 1}, {x, -190}, {180, 180}},
                                  Hex(palette::kButton), std::move(click), "", icon);
  Label("caption", button->transform, {{0.5f, 0}, {0, -40}, {260, 60}}, captionKey, 36,
        Hex(palette::kText), captionKey);
  ui::Image* lock = Panel(lockName, button->transform, {{0.5f, 0.5f}, {0, 0}, {180, 180}},
                          Hex(palette::kOff), "ico_off");
  lock->raycastTarget = false;
  return lock->gameObject;
}

}  // namespace

void BuildSettings(MainScreen& screen) {
  // The panel slides open by its vertical scale; it starts closed.
  ui::Image* panel = Panel("settings_panel", screen.canvas,
                           {{0.5f, 1}, {0, -190}, {1000, 900}, {0.5f, 1}}, Hex(palette::kPanel));
  panel->transform->SetLocalScale({1, 0, 1});
  engine::GameObject* panelObject = panel->gameObject;
  panelObject->SetActive(false);
  auto* settings = panelObject->AddComponent<device::SettingsController>();
  panelObject->AddComponent<device::SoundController>();
  panelObject->AddComponent<audio::AudioSource>(audio::Channel::Effects);
  settings->settings_panel = panelObject;

  Label("title", panel->transform, {{0.5f, 1}, {0, -60}, {900, 80}}, "settings", 56,
        Hex(palette::kText), "settings");
  settings->img_lock_Sound = Switch(panel->transform, "sound_bt", -300, "sound", "ico_sound",
                                    "img_lock_Sound", [settings] { settings->ClickSound(); });
  settings->img_lock_Musick = Switch(panel->transform, "music_bt", 0, "music", "ico_music",
                                     "img_lock_Musick", [settings] { settings->ClickMusick(); });
  settings->img_lock_Vibro = Switch(panel->transform, "vibro_bt", 300, "vibration", "ico_vibro",
                                    "img_lock_Vibro", [settings] { settings->ClickVibro(); });

  // Languages, each named in its own language, three to a row.
  Label("language_title", panel->transform, {{0.5f, 1}, {0, -500}, {900, 60}}, "language", 44,
        Hex(palette::kMuted), "language");
  static const char* const kNames[] = {"english",  "russian", "spanish", "portuguese", "chinese",
                                       "japanese", "korean",  "german",  "french"};
  for (int i = 0; i < 9; ++i) {
    const float x = -310.0f + 310.0f * float(i % 3);
    const float y = -590.0f - 95.0f * float(i / 3);
    const auto language = static_cast<LocalizationController::LocalLanguage>(i);
    MakeButton(
        "lang_" + std::to_string(i), panel->transform, {{0.5f, 1}, {x, y}, {290, 80}},
        Hex(palette::kButton), [language] { LocalizationController::SetLanguage(language); },
        kNames[i]);
  }

  engine::GameObject* music = engine::GameObject::Create("music", panel->transform);
  auto* musicSource = music->AddComponent<audio::AudioSource>(audio::Channel::Music);
  panelObject->GetComponent<device::SoundController>()->_AudioSourceMusick = musicSource;

  MakeButton(
      "settings_bt", screen.canvas, {{0, 1}, {90, -85}, {120, 120}}, Hex(palette::kButton),
      [settings] { settings->ClickSettingBt(); }, "", "ico_settings");

  // Awake and Start must run even though the panel is shut: it is closed by its scale.
  panelObject->SetActive(true);
}

}  // namespace vk::scenes
