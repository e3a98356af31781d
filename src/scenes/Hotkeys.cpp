#include <string>
#include <string_view>

#include "look/Look.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Raycast.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Window.h"
#include "scenes/MainSceneParts.h"
#include "scenes/RewardsParts.h"
#include "scenes/Widgets.h"

namespace vk::scenes {

namespace {

using engine::Key;
using engine::Transform;

namespace colour = look::colour;
namespace type = look::type;

// Presses a control as a finger on its centre would, and only if a finger could: the control is
// on screen, pressable, and nothing (a tutorial's cover, a window) lies over its centre. A key is
// then never a way round what the screen allows.
bool PressAsAFingerWould(engine::Engine& engine, std::string_view name) {
  engine::GameObject* object = engine.Find(name);
  auto* control = object ? object->GetComponent<ui::Selectable>() : nullptr;
  if (!control || !control->IsInteractive() || !object->Rect() || !ui::Showing(*object->transform))
    return false;
  const engine::Rect r = ui::WorldRectOf(*object->Rect());
  const ui::Graphic* hit = ui::RaycastUi(engine, {r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  for (const Transform* t = hit ? hit->transform : nullptr; t; t = t->Parent())
    if (t == object->transform) return control->SimulateClick();
  return false;
}

// The keyboard's way to the main screen's controls. Escape (the back key) and F11 are handled
// where they always were; these act only on the bare main screen, so a window on top keeps the
// keyboard away from what lies under it.
struct Hotkeys : engine::Component {
  engine::GameObject* help = nullptr;

  void Tick() override {
    engine::Engine& engine = gameObject->GetEngine();
    const engine::Input& input = engine.input;
    if (input.GetKeyDown(Key::F1) || input.GetKeyDown(Key::Slash)) {
      ToggleHelp(engine);
      return;
    }
    // What the key would press; most frames no key went down, and the windows are not looked at.
    std::string control;
    if (input.GetKeyDown(Key::Space) || input.GetKeyDown(Key::Return)) control = "addMoneyButton";
    for (int tab = 1; tab <= 5; ++tab)
      if (input.GetKeyDown(static_cast<Key>(static_cast<int>(Key::Alpha0) + tab)))
        control = "tab_" + std::to_string(tab);
    if (input.GetKeyDown(Key::B)) control = "secondX_bt";
    if (control.empty() || !ui::OpenWindows(engine).empty()) return;
    PressAsAFingerWould(engine, control);
  }

  // The list opens over the bare screen or over the settings; from over another window it waits,
  // so it never hides a choice the player is making.
  void ToggleHelp(engine::Engine& engine) {
    if (!help) return;
    if (help->ActiveSelf()) {
      help->SetActive(false);
      return;
    }
    for (ui::Window* open : ui::OpenWindows(engine))
      if (open->gameObject->name != "settings_panel") return;
    help->transform->SetAsLastSibling();
    help->SetActive(true);
  }
};

struct Row {
  const char* keysKey;    // the keys, as the keyboard names them in the player's language
  const char* plainKeys;  // or, where every language writes them alike, as they are
  const char* whatKey;
};

constexpr Row kRows[] = {
    {"hotkey_key_tap", "", "hotkey_tap"}, {"", "1 – 5", "hotkey_tabs"},
    {"", "B", "hotkey_buy_step"},         {"", "Esc", "hotkey_back"},
    {"", "F11", "hotkey_full_screen"},    {"", "?  F1", "hotkey_help"},
};

}  // namespace

void BuildHotkeys(MainScreen& s) {
  auto* hotkeys = s.canvas->gameObject->AddComponent<Hotkeys>();
  constexpr float kRowHeight = 120;
  constexpr float kCount = static_cast<float>(std::size(kRows));
  const engine::Vector2 size{960, 280 + kRowHeight * kCount};
  const rewardui::WindowParts parts = rewardui::Window(
      "hotkeys_window", s.canvas, size, "hotkeys", [hotkeys] { hotkeys->help->SetActive(false); },
      true, "hotkeysClose_bt");
  hotkeys->help = parts.root;
  float y = -250;
  int index = 0;
  for (const Row& row : kRows) {
    const std::string suffix = std::to_string(index++);
    look::Deco("hotkey_row" + suffix, parts.card, {{0.5f, 1}, {0, y}, {880, kRowHeight - 16}},
               colour::kWell);
    ui::Text* keys = rewardui::Label("hotkey_keys" + suffix, parts.card,
                                     {{0.5f, 1}, {-255, y}, {330, kRowHeight - 24}}, type::kBody,
                                     colour::kMoney, row.keysKey, ui::FontStyle::Bold);
    if (!*row.keysKey) keys->SetText(row.plainKeys);
    ui::Text* what = rewardui::Label("hotkey_what" + suffix, parts.card,
                                     {{0.5f, 1}, {175, y}, {500, kRowHeight - 24}}, type::kSmall,
                                     colour::kText, row.whatKey);
    what->alignment = ui::TextAlignment::MiddleLeft;
    y -= kRowHeight;
  }

  // The mouse's way to the list: a "?" in the settings' header, beside the title.
  if (Transform* settings = s.canvas->Find("settings_panel")) {
    constexpr float kSize = 100;
    const float headerCentre = look::space::kM + 65;
    ui::Image* face =
        look::Panel("hotkeys_bt", settings,
                    {{0, 1}, {look::space::kL + kSize / 2, -headerCentre}, {kSize, kSize}},
                    colour::kWell, "panel");
    face->type = ui::Image::Type::Sliced;
    engine::Engine* engine = &s.canvas->gameObject->GetEngine();
    look::Clickable(face, [hotkeys, engine] { hotkeys->ToggleHelp(*engine); });
    rewardui::Label("text", face->transform, {{0.5f, 0.5f}, {}, {kSize, kSize}}, type::kHeading,
                    colour::kText, "", ui::FontStyle::Bold)
        ->SetText("?");
  }
}

}  // namespace vk::scenes
