#include <string>

#include "device/QualitySettingController.h"
#include "device/SettingsController.h"
#include "device/SoundController.h"
#include "localization/Fonts.h"
#include "localization/LocalizationController.h"
#include "localization/TranslateMe.h"
#include "look/Decorate.h"
#include "look/Look.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/EngineCore.h"
#include "platform/sdk/Haptics.h"
#include "scenes/MainSceneParts.h"
#include "scenes/SaveWindows.h"
#include "scenes/Widgets.h"

namespace vk::scenes {

namespace {

using localization::LocalizationController;
namespace colour = look::colour;
namespace type = look::type;
namespace space = look::space;

constexpr engine::Vector2 kPanel{1000, 1140};
constexpr float kHeaderHeight = 130;
constexpr engine::Vector2 kTile{290, 290};

using look::Bold;
using look::Deco;

// The language in use stands out among the language buttons, and follows a switch at once.
class LanguageMarks : public engine::Component {
 public:
  std::vector<ui::Image*> faces;  // by language index

  void OnFirstFrame() override {
    token_ = LocalizationController::OnLanguageChanged.Add([this] { Refresh(); });
    subscribed_ = true;
    Refresh();
  }
  void OnDestroy() override {
    if (subscribed_) LocalizationController::OnLanguageChanged.Remove(token_);
  }

 private:
  void Refresh() {
    // The stored French setting reads the English column, so English is the language in use.
    int current = LocalizationController::CurrentLanguage();
    if (current == LocalizationController::FR) current = LocalizationController::EN;
    for (size_t i = 0; i < faces.size(); ++i)
      faces[i]->color = int(i) == current ? colour::kAction : colour::kWell;
  }
  engine::Event<>::Token token_{};
  bool subscribed_ = false;
};

// One switch: a tile with its icon, its name and a green "on" pill. The "off" mark the
// controller shows and hides lies over all of it: a red slash over the icon and a red pill over
// the green one, so the state reads at a glance.
engine::GameObject* Switch(engine::Transform* parent, const char* name, float x,
                           const char* captionKey, const char* icon, const char* lockName,
                           std::function<void()> click) {
  ui::Button* button = MakeButton(name, parent, {{0.5f, 1}, {x, -335}, kTile}, colour::kCardRaised,
                                  std::move(click), "", "panel");
  static_cast<ui::Image*>(button->targetGraphic)->type = ui::Image::Type::Sliced;
  engine::Transform* tile = button->transform;
  Deco("icon", tile, {{0.5f, 1}, {0, -85}, {110, 110}}, colour::kText, icon);
  Label("caption", tile, {{0.5f, 0}, {0, 108}, {kTile.x - space::kS, 50}}, captionKey, type::kSmall,
        colour::kText, captionKey);

  const Place pill{{0.5f, 0}, {0, 46}, {200, 54}};
  Deco("state_on", tile, pill, colour::kIncome);
  Bold(Label("text", tile, pill, "on", type::kTiny, colour::kTextOnLight, "on"));

  ui::Image* lock =
      Deco(lockName, tile, {{0.5f, 0.5f}, {0, 0}, kTile}, engine::Color{0, 0, 0, 0}, "");
  Deco("slash", lock->transform, {{0.5f, 1}, {0, -85}, {120, 120}}, colour::kAlert, "ico_off");
  Deco("state_off", lock->transform, pill, colour::kAlert);
  Bold(Label("text", lock->transform, pill, "off", type::kTiny, colour::kText, "off"));
  return lock->gameObject;
}

// The language buttons name each language in its own script, whatever language is chosen.
std::string_view OwnFont(LocalizationController::LocalLanguage language) {
  switch (language) {
    case LocalizationController::CH:
      return localization::kChineseFont;
    case LocalizationController::JP:
      return localization::kJapaneseFont;
    case LocalizationController::KO:
      return localization::kKoreanFont;
    default:
      return {};
  }
}

// The graphics quality: its name, the level and a step down and up (round the ends).
void BuildQualityRow(engine::Transform* panel) {
  constexpr float kY = -1040;
  Deco("quality_row", panel, {{0.5f, 1}, {0, kY}, {900, 120}}, colour::kWell);
  ui::Text* title = Bold(Label("quality_title", panel, {{0.5f, 1}, {-220, kY}, {420, 90}},
                               "quality", type::kBody, colour::kText, "quality"));
  title->alignment = ui::TextAlignment::MiddleLeft;
  auto* quality = panel->gameObject->AddComponent<device::QualitySettingController>();
  quality->curLevelSettings =
      Bold(Label("curLevelSettings", panel, {{0.5f, 1}, {260, kY}, {100, 90}}, "", type::kHeading,
                 colour::kText));
  MakeButton(
      "quality_down_bt", panel, {{0.5f, 1}, {130, kY}, {96, 96}}, colour::kCardRaised,
      [quality] { quality->SetSettings(false); }, "", "panel");
  MakeButton(
      "quality_up_bt", panel, {{0.5f, 1}, {390, kY}, {96, 96}}, colour::kCardRaised,
      [quality] { quality->SetSettings(true); }, "", "panel");
  Bold(Label("minus", panel->Find("quality_down_bt"), {{0.5f, 0.5f}, {}, {90, 90}}, "-",
             type::kHeading, colour::kText));
  Bold(Label("plus", panel->Find("quality_up_bt"), {{0.5f, 0.5f}, {}, {90, 90}}, "+",
             type::kHeading, colour::kText));
}

}  // namespace

void BuildSettings(MainScreen& screen) {
  // The panel slides open by its vertical scale; it starts closed.
  ui::Image* panel = Panel("settings_panel", screen.canvas,
                           {{0.5f, 1}, {0, -170}, kPanel, {0.5f, 1}}, colour::kCard, "panel");
  panel->type = ui::Image::Type::Sliced;
  panel->transform->SetLocalScale({1, 0, 1});
  engine::GameObject* panelObject = panel->gameObject;
  panelObject->SetActive(false);
  auto* settings = panelObject->AddComponent<device::SettingsController>();
  panelObject->AddComponent<device::SoundController>();
  panelObject->AddComponent<audio::AudioSource>(audio::Channel::Effects);
  settings->settings_panel = panelObject;

  const float headerCentre = space::kM + kHeaderHeight / 2;
  Deco("header", panel->transform,
       {{0.5f, 1}, {0, -headerCentre}, {kPanel.x - 2 * space::kM, kHeaderHeight}},
       colour::kCardRaised);
  Bold(Label("title", panel->transform,
             {{0.5f, 1}, {0, -headerCentre}, {kPanel.x - 2 * space::kL, kHeaderHeight}}, "settings",
             type::kTitle, colour::kText, "settings"));
  // A switch for a motor the device does not have would change nothing: without one the other
  // two sit centred, as the languages' last row does.
  const bool vibration = sdk::Haptics::HasMotor();
  const float step = vibration ? 310 : 155;
  settings->img_lock_Sound = Switch(panel->transform, "sound_bt", -step, "sound", "ico_sound",
                                    "img_lock_Sound", [settings] { settings->ClickSound(); });
  settings->img_lock_Music =
      Switch(panel->transform, "music_bt", vibration ? 0 : step, "music", "ico_music",
             "img_lock_Musick", [settings] { settings->ClickMusic(); });
  if (vibration)
    settings->img_lock_Vibro = Switch(panel->transform, "vibro_bt", step, "vibration", "ico_vibro",
                                      "img_lock_Vibro", [settings] { settings->ClickVibro(); });

  // Languages, each named in its own language, three to a row. French is not offered: the game
  // shows English for it, and a button that promises French and shows English is a lie. A
  // stored French setting still reads as before.
  Label("language_title", panel->transform, {{0.5f, 1}, {0, -560}, {900, 60}}, "language",
        type::kBody, colour::kTextMuted, "language");
  static const char* const kNames[] = {"english", "russian",  "spanish", "portuguese",
                                       "chinese", "japanese", "korean",  "german"};
  constexpr int kOffered = 8;
  auto* marks = panel->gameObject->AddComponent<LanguageMarks>();
  for (int i = 0; i < kOffered; ++i) {
    // The last row holds two buttons, centred.
    const bool lastRow = i / 3 == (kOffered - 1) / 3;
    const float x = lastRow ? -155.0f + 310.0f * float(i % 3) : -310.0f + 310.0f * float(i % 3);
    const float y = -660.0f - 110.0f * float(i / 3);
    const auto language = static_cast<LocalizationController::LocalLanguage>(i);
    ui::Button* button = MakeButton(
        "lang_" + std::to_string(i), panel->transform, {{0.5f, 1}, {x, y}, {290, 90}},
        colour::kWell, [language] { LocalizationController::SetLanguage(language); }, kNames[i],
        "panel");
    static_cast<ui::Image*>(button->targetGraphic)->type = ui::Image::Type::Sliced;
    marks->faces.push_back(static_cast<ui::Image*>(button->targetGraphic));
    ui::Text* caption = button->transform->Find("text")->gameObject->GetComponent<ui::Text>();
    caption->fontSize = type::kSmall;
    caption->color = colour::kText;
    if (const std::string_view font = OwnFont(language); !font.empty()) {
      caption->font = std::string(font);
      caption->gameObject->GetComponent<localization::TranslateMe>()->_changeFont = false;
    }
  }

  BuildQualityRow(panel->transform);

  engine::GameObject* music = engine::GameObject::Create("music", panel->transform);
  auto* musicSource = music->AddComponent<audio::AudioSource>(audio::Channel::Music);
  panelObject->GetComponent<device::SoundController>()->musicSource = musicSource;

  ui::Button* open = MakeButton(
      "settings_bt", screen.canvas, {{0, 1}, {90, -85}, {120, 120}}, colour::kCardRaised,
      [settings] { settings->ClickSettingBt(); }, "", "panel");
  static_cast<ui::Image*>(open->targetGraphic)->type = ui::Image::Type::Sliced;
  Deco("icon", open->transform, {{0.5f, 0.5f}, {}, {80, 80}}, colour::kText, "ico_settings");

  // The save buttons and their windows.
  BuildSaveWindows(screen, panel->transform);

  // OnCreate and OnFirstFrame must run even though the panel is shut: it is closed by its scale.
  panelObject->SetActive(true);
}

}  // namespace vk::scenes
