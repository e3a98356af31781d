#include <functional>
#include <string>

#include "core/Notation.h"
#include "core/UiController.h"
#include "localization/LocalizationController.h"
#include "localization/TranslateMe.h"
#include "look/Look.h"
#include "platform/engine/EngineCore.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"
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
// Stored as 1 when the player asked for less motion; kept by a prestige with the other settings.
constexpr const char* kReducedMotionKey = "ReducedMotion";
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
  // Its key is the choice's; the row sets it, and the label then follows the language itself.
  row.value = rewardui::Label(name + "_value", card, {{0.5f, 1}, {130, y + 24}, {370, 60}},
                              type::kBody, colour::kText, "off", ui::FontStyle::Bold);
  row.sample = rewardui::Label(name + "_sample", card, {{0.5f, 1}, {130, y - 34}, {370, 50}},
                               type::kSmall, colour::kTextMuted);
  return row;
}

// A setting with a few choices: its value's name follows the language by itself (a translated
// label whose key changes with the choice), and a sample shows what the choice does.
struct ChoiceRow : engine::Component {
  StepRow row;
  int count = 0;
  std::function<int()> current;
  std::function<void(int)> choose;  // applies and stores the choice
  std::function<const char*(int)> nameKey;
  std::function<std::string()> sample;  // may be empty
  float y = 0;

  void OnFirstFrame() override {
    // Without a sample the choice's name stands in the middle of its row.
    if (!sample)
      if (auto* rect = row.value->gameObject->Rect()) rect->anchoredPosition.y = y;
    Show();
  }
  void Step(int dir) {
    choose((current() + dir + count) % count);
    prefs::Prefs::SaveOrRetryLater();
    Show();
  }
  void Show() {
    if (auto* name = row.value->gameObject->GetComponent<localization::TranslateMe>()) {
      name->_key = nameKey(current());
      name->Translate();
    }
    if (sample) row.sample->SetText(sample());
  }
};

ChoiceRow* AddChoiceRow(Transform* canvas, Transform* card, const std::string& name, float y,
                        const std::string& titleKey) {
  auto* choice = canvas->gameObject->AddComponent<ChoiceRow>();
  choice->row = BuildStepRow(card, name, y, titleKey, [choice](int dir) { choice->Step(dir); });
  choice->y = y;
  return choice;
}

}  // namespace

void BuildOptions(MainScreen& s) {
  core::LoadNotation();
  tween::SetReducedMotion(prefs::Prefs::GetInt(kReducedMotionKey, 0) == 1);
  constexpr int kRows = 2;
  const engine::Vector2 size{960, 220 + kRowHeight * kRows};
  Transform* canvas = s.canvas;
  const rewardui::WindowParts parts = rewardui::Window(
      "options_window", canvas, size, "options",
      [canvas] {
        if (Transform* window = canvas->Find("options_window"))
          window->gameObject->SetActive(false);
      },
      true, "optionsClose_bt");

  ChoiceRow* notation = AddChoiceRow(canvas, parts.card, "notation", kFirstRowY, "numbers");
  notation->count = core::kNotations;
  notation->current = [] { return static_cast<int>(core::CurrentNotation()); };
  notation->choose = [](int form) {
    core::SetCurrentNotation(static_cast<core::Notation>(form));
    prefs::Prefs::SetInt(core::kNotationKey, form);
  };
  notation->nameKey = [](int form) {
    return core::NotationNameKey(static_cast<core::Notation>(form));
  };
  notation->sample = [] {
    return core::UiController::FormattingNum(12345678.0) + "   " +
           core::UiController::FormattingNum(1.23e27);
  };

  ChoiceRow* motion =
      AddChoiceRow(canvas, parts.card, "motion", kFirstRowY - kRowHeight, "reduced_motion");
  motion->count = 2;
  motion->current = [] { return tween::ReducedMotion() ? 1 : 0; };
  motion->choose = [](int reduced) {
    tween::SetReducedMotion(reduced == 1);
    prefs::Prefs::SetInt(kReducedMotionKey, reduced);
  };
  motion->nameKey = [](int reduced) { return reduced == 1 ? "on" : "off"; };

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
