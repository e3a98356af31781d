#include <functional>
#include <string>

#include "core/Notation.h"
#include "core/UiController.h"
#include "localization/LocalizationController.h"
#include "look/Look.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "scenes/MainSceneParts.h"
#include "scenes/RewardsParts.h"
#include "scenes/Widgets.h"

namespace vk::scenes {

namespace {

using engine::Transform;

namespace colour = look::colour;
namespace type = look::type;

constexpr float kRowHeight = 150;
constexpr float kFirstRowY = -250;

// A setting that steps through a short list: its name on the left, the choice and a sample of
// what it does between a step back and a step on.
struct StepRow {
  ui::Text* value = nullptr;
  ui::Text* sample = nullptr;
};

StepRow BuildStepRow(Transform* card, const std::string& name, float y, const std::string& titleKey,
                     std::function<void(int)> step) {
  StepRow row;
  look::Deco(name + "_row", card, {{0.5f, 1}, {0, y}, {880, kRowHeight - 16}}, colour::kWell);
  ui::Text* title = rewardui::Label(name + "_title", card, {{0.5f, 1}, {-300, y}, {240, 110}},
                                    type::kBody, colour::kText, titleKey, ui::FontStyle::Bold);
  title->alignment = ui::TextAlignment::MiddleLeft;
  for (const int dir : {-1, 1}) {
    ui::Button* button = MakeButton(
        name + (dir < 0 ? "_prev_bt" : "_next_bt"), card,
        {{0.5f, 1}, {dir < 0 ? -110.0f : 370.0f, y}, {96, 96}}, colour::kCardRaised,
        [step, dir] { step(dir); }, "", "panel");
    rewardui::Label("text", button->transform, {{0.5f, 0.5f}, {}, {90, 90}}, type::kHeading,
                    colour::kText, "", ui::FontStyle::Bold)
        ->SetText(dir < 0 ? "<" : ">");
  }
  row.value = rewardui::Label(name + "_value", card, {{0.5f, 1}, {130, y + 24}, {370, 60}},
                              type::kBody, colour::kText, "", ui::FontStyle::Bold);
  row.sample = rewardui::Label(name + "_sample", card, {{0.5f, 1}, {130, y - 34}, {370, 50}},
                               type::kSmall, colour::kTextMuted);
  return row;
}

// The number notation: the form's name and two amounts as they now read on screen.
struct NotationRow : engine::Component {
  StepRow row;

  void OnFirstFrame() override { Show(); }
  void Step(int dir) {
    const int next =
        (static_cast<int>(core::CurrentNotation()) + dir + core::kNotations) % core::kNotations;
    core::SetCurrentNotation(static_cast<core::Notation>(next));
    prefs::Prefs::SetInt(core::kNotationKey, next);
    prefs::Prefs::Save();
    Show();
  }
  void Show() {
    shownIn_ = Language();
    row.value->SetText(localization::LocalizationController::GetTranslate(
        core::NotationNameKey(core::CurrentNotation())));
    row.sample->SetText(core::UiController::FormattingNum(12345678.0) + "   " +
                        core::UiController::FormattingNum(1.23e27));
  }
  // The form's name follows a change of language made with the window shut.
  void Tick() override {
    if (Language() != shownIn_) Show();
  }

 private:
  // Read, not CurrentLanguage(): that one writes the default into the store when it is missing.
  static int Language() {
    return prefs::Prefs::GetInt(localization::LocalizationController::kLanguageKey, -1);
  }
  int shownIn_ = -2;
};

}  // namespace

void BuildOptions(MainScreen& s) {
  core::LoadNotation();
  constexpr int kRows = 1;
  const engine::Vector2 size{960, 220 + kRowHeight * kRows};
  auto* notation = s.canvas->gameObject->AddComponent<NotationRow>();
  Transform* canvas = s.canvas;
  const rewardui::WindowParts parts = rewardui::Window(
      "options_window", canvas, size, "options",
      [canvas] {
        if (Transform* window = canvas->Find("options_window"))
          window->gameObject->SetActive(false);
      },
      true, "optionsClose_bt");
  notation->row = BuildStepRow(parts.card, "notation", kFirstRowY, "numbers",
                               [notation](int dir) { notation->Step(dir); });

  // Opened from the settings' header, on the right of the title.
  if (Transform* settings = s.canvas->Find("settings_panel")) {
    constexpr float kSize = 100;
    ui::Image* face = look::Panel(
        "options_bt", settings,
        {{1, 1}, {-(look::space::kL + kSize / 2), -(look::space::kM + 65)}, {kSize, kSize}},
        colour::kWell, "panel");
    face->type = ui::Image::Type::Sliced;
    engine::GameObject* window = parts.root;
    look::Clickable(face, [window] {
      window->transform->SetAsLastSibling();
      window->SetActive(true);
    });
    look::Deco("icon", face->transform, {{0.5f, 0.5f}, {}, {64, 64}}, colour::kText, "ico_options");
  }
}

}  // namespace vk::scenes
