/*
 * Builds the lucky spin's interface out of plain UI objects and hands the ones that change to one
 * LuckySpinController on the main screen's controller object. Button presses run back the same
 * way: each callback holds the raw controller pointer and calls one of its methods, so the
 * controller has to outlive the buttons. The dark image, the spin window and the result panel are
 * separate children of the canvas, while the prize panel lies inside the spin window.
 * BuildLuckySpin needs the canvas, the gun view and the UI controller already set in MainScreen.
 */
#include <cmath>
#include <string>
#include <vector>

#include "core/UiController.h"
#include "look/Look.h"
#include "platform/engine/EngineCore.h"
#include "platform/ui/Text.h"
#include "rewards/spin/LuckySpinController.h"
#include "rewards/spin/SpinPrizes.h"
#include "scenes/RewardsParts.h"

namespace vk::scenes {

namespace {

using engine::Color;
using engine::Transform;
using look::Place;
using rewards::LuckySpinController;

namespace colour = look::colour;
namespace type = look::type;
namespace space = look::space;

constexpr engine::Vector2 kWindow{940, 1560};
// The wheel's diameter. The sector faces, the rim, the pointer's place and both radii scale with
// it, but the icon and label sizes and the window's height do not.
constexpr float kWheel = 800;

// Sector faces go round the wheel in four colours, so neighbours never match.
constexpr Color kSectorColours[4] = {look::Rgb(0x3D8BFD), look::Rgb(0xA66CFF), look::Rgb(0x2A9DB8),
                                     look::Rgb(0xE07B39)};

// Keeps each sector's number on its sector, upright, as the wheel turns.
struct WheelNumbers : engine::Component {
  // 0.235 × 800 puts the numbers 188 units from the centre, inside the icons, which sit at 0.36 ×
  // 800 = 288.
  static constexpr float kRadius = kWheel * 0.235f;
  struct Number {
    engine::RectTransform* rect;
    float angle;  // of its sector on the wheel, counter-clockwise from the top
  };
  Transform* wheel = nullptr;
  std::vector<Number> numbers;

  // Works out each position afresh from the wheel's present angle, so no error builds up over many
  // turns. Only the position changes, never the label's rotation, which keeps the digits upright.
  // A sector at 90 with the wheel at 0 gives (-188, 0), the left side; once the wheel has turned
  // by another 90, the same number is at (0, -188), the bottom.
  void AfterTick() override {
    if (!wheel) return;
    const float turn = wheel->LocalEulerAngles().z;
    for (const Number& n : numbers) {
      const float a = (n.angle + turn) * 3.14159265f / 180.0f;
      n.rect->anchoredPosition = {-std::sin(a) * kRadius, std::cos(a) * kRadius};
    }
  }
  // The labels are built at the wheel's centre, so they are spread out on the first frame too.
  void OnFirstFrame() override { AfterTick(); }
};

// The wheel: twelve sectors, each turned to the angle at which it stops under the pointer,
// carrying its prize's icon and number.
void BuildWheel(Transform* parent, LuckySpinController* spin, float fromTop) {
  Transform* wheel =
      look::Box("spinGO", parent, {{0.5f, 1}, {0, -fromTop}, {kWheel, kWheel}})->transform;
  spin->spinGO = wheel;
  // Text is drawn upright, so the numbers sit on a layer of their own that follows the turn.
  Transform* numbers =
      look::Box("numbers", parent, {{0.5f, 1}, {0, -fromTop}, {kWheel, kWheel}})->transform;
  auto* follow = numbers->gameObject->AddComponent<WheelNumbers>();
  follow->wheel = wheel;
  for (size_t i = 0; i < rewards::kSectorsAngles.size(); ++i) {
    const float angle = rewards::kSectorsAngles[i];
    // The prize is looked up from the angle at which this sector comes to rest, not from its
    // index, so the face shows what the prize table gives for that stop.
    const int resting = rewards::RestingAngle(rewards::FinalAngleFor(angle));
    const auto prize = rewards::PrizeAt(resting);
    // With twelve sectors the last one takes colour 3 and meets colour 0 at the top; a count such
    // as 13 would put two sectors of colour 0 side by side.
    ui::Image* sector =
        rewardui::Icon("sector_" + std::to_string(static_cast<int>(angle)), wheel,
                       {{0.5f, 0.5f}, {}, {kWheel, kWheel}}, "wheel_sector", kSectorColours[i % 4]);
    sector->transform->SetLocalEulerAngles({0, 0, angle});
    // A sector without a prize keeps its bare face and adds no number to follow.
    if (!prize) continue;
    rewardui::Icon("icon", sector->transform, {{0.5f, 0.5f}, {0, kWheel * 0.36f}, {92, 92}},
                   prize->icon);
    ui::Text* number = rewardui::Label("number_" + std::to_string(static_cast<int>(angle)), numbers,
                                       {{0.5f, 0.5f}, {}, {150, 60}}, type::kBody, colour::kText,
                                       "", ui::FontStyle::Bold);
    number->text = std::to_string(prize->amount);
    follow->numbers.push_back({number->gameObject->Rect(), angle});
  }
  // The rim is a child of the wheel and turns with it. The hub and the pointer hang on the parent,
  // so they stay still, and being made later they draw over the wheel.
  rewardui::Icon("wheel_rim", wheel, {{0.5f, 0.5f}, {}, {kWheel + 24, kWheel + 24}}, "wheel_rim");
  rewardui::Icon("wheel_hub", parent, {{0.5f, 1}, {0, -fromTop}, {150, 150}}, "wheel_hub");
  rewardui::Icon("wheel_pointer", parent, {{0.5f, 1}, {0, -(fromTop - kWheel / 2 - 10)}, {90, 100}},
                 "wheel_pointer");
}

// What the wheel stopped on: take it, or double it with a video.
void BuildPrizePanel(Transform* window, LuckySpinController* spin, float wheelCentre) {
  // Centred on the wheel and built after it, so at 780 by 620 it covers most of the 800-unit wheel
  // when shown.
  ui::Image* panel =
      look::Panel("x2RewardPanel", window, {{0.5f, 1}, {0, -wheelCentre}, {780, 620}},
                  colour::kCardRaised, "panel");
  panel->type = ui::Image::Type::Sliced;
  Transform* p = panel->transform;
  spin->x2RewardPanel = panel->gameObject;
  rewardui::Icon("plate", p, {{0.5f, 1}, {0, -175}, {700, 290}}, "panel", colour::kText);
  spin->icoLink =
      rewardui::Icon("icoLink", p, {{0.5f, 1}, {-230, -175}, {170, 170}}, "ico_diamond");
  spin->howMuchlabel =
      rewardui::Label("howMuchlabel", p, {{0.5f, 1}, {90, -175}, {460, 260}}, type::kHeading,
                      colour::kTextOnLight, "", ui::FontStyle::Bold);
  rewardui::Button(
      "GetRewardX2_bt", p, {{0.5f, 0}, {0, 200}, {640, 130}}, colour::kVideo,
      [spin] { spin->GetRewardX2(); }, "collect_x2", colour::kText, "ico_video");
  rewardui::Button(
      "GetReward_bt", p, {{0.5f, 0}, {0, 75}, {640, 100}}, colour::kWell,
      [spin] { spin->GetReward(); }, "collect", colour::kTextMuted);
  // Starts hidden, so the wheel is what the window first shows.
  panel->gameObject->SetActive(false);
}

// After the grant: what was won, over the main screen.
void BuildResultPanel(Transform* canvas, LuckySpinController* spin) {
  // A child of the canvas, not of the spin window, so it can be seen while that window is scaled
  // to nothing. Its contents go on the card, but the controller gets the root, which holds the
  // whole panel.
  const rewardui::WindowParts panel =
      rewardui::Window("luckySpin_youwin_Panel", canvas, {820, 620}, "lucky_spin", nullptr);
  Transform* w = panel.card;
  rewardui::Icon("plate", w, {{0.5f, 1}, {0, -300}, {720, 220}}, "panel", colour::kText);
  spin->luckySpin_youwin_Text =
      rewardui::Label("luckySpin_youwin_Text", w, {{0.5f, 1}, {0, -300}, {680, 200}},
                      type::kHeading, colour::kTextOnLight, "", ui::FontStyle::Bold);
  rewardui::Button(
      "CloseYouWinPanel_bt", w, {{0.5f, 0}, {0, 100}, {480, 110}}, colour::kAction,
      [spin] { spin->CloseYouWinPanel(); }, "ok", colour::kText);
  spin->luckySpin_youwin_Panel = panel.root;
}

}  // namespace

void BuildLuckySpin(MainScreen& s) {
  auto* spin = s.ui->gameObject->AddComponent<LuckySpinController>();

  // Covers the whole canvas, so it starts both fully transparent and disabled. Made before the
  // window, it lies beneath it.
  ui::Image* bg =
      look::Panel("black_bg", s.canvas, {}, Color{10 / 255.0f, 10 / 255.0f, 10 / 255.0f, 0});
  bg->gameObject->Rect()->StretchToParent();
  bg->SetEnabled(false);
  spin->black_bg = bg;

  // It slides in over its own dark image.
  Transform* w =
      rewardui::Window(
          "window_main", s.canvas, kWindow, "lucky_spin", [spin] { spin->CloseWindow(); }, false)
          .card;
  // The window is hidden by its zero scale, not by being inactive, so its active flag does not
  // tell whether it is open.
  w->gameObject->SetActive(true);
  w->SetLocalScale({0, 0, 0});
  spin->window_main = w->gameObject;
  spin->window_main_rt = w->gameObject->Rect();

  // Distance from the card's top to the wheel's centre, shared by the wheel and the prize panel so
  // that they stay aligned. It comes to 580 plus two margins, which puts the wheel's lower edge at
  // 980 plus two margins; the spin button begins at 1560 - 320 = 1240.
  const float wheelCentre = 2 * space::kM + 140 + 40 + kWheel / 2;
  BuildWheel(w, spin, wheelCentre);
  BuildPrizePanel(w, spin, wheelCentre);

  ui::Button* turn = rewardui::Button(
      "spin_bt", w, {{0.5f, 0}, {0, 250}, {640, 140}}, colour::kMoney,
      [spin] { spin->TurnWheel(); }, "", colour::kTextOnLight);
  spin->spin_bt = turn->gameObject;
  spin->spin_bt_text =
      rewardui::Label("spin_bt_text", turn->transform, {{0.5f, 0.5f}, {30, 0}, {480, 120}},
                      type::kTitle, colour::kTextOnLight, "", ui::FontStyle::Bold);
  spin->AdIcon =
      rewardui::Icon("AdIcon", turn->transform, {{0, 0.5f}, {90, 0}, {84, 84}}, "ico_video")
          ->gameObject;

  ui::Button* gems = rewardui::Button(
      "spin_diamonds_bt", w, {{0.5f, 0}, {0, 95}, {640, 110}}, colour::kCardRaised,
      [spin] { spin->GetSpinWithGems(); }, "", colour::kGem, "ico_gems");
  // The price is a plain number, so it is written straight into the button's child named "text";
  // if there is no such child, the button shows no price.
  if (Transform* text = gems->transform->Find("text"))
    text->gameObject->GetComponent<ui::Text>()->text =
        std::to_string(LuckySpinController::kSpinGemPrice);
  spin->spin_diamonds_bt = gems->gameObject;

  BuildResultPanel(s.canvas, spin);

  // The opener, with the number of spins held on its badge.
  ui::Button* opener =
      rewardui::Opener("luckySpin_bt", s.gunView, {{0, 1}, {100, -225}, {104, 104}}, "ico_spin",
                       colour::kMoneyDeep, [spin] { spin->OpenWinow(); });
  ui::Image* badge = rewardui::Icon("counterSpin_badge", opener->transform,
                                    {{1, 1}, {-10, -10}, {48, 48}}, "circle", colour::kAlert);
  spin->counterSpin_text =
      rewardui::Label("counterSpin_text", badge->transform, {{0.5f, 0.5f}, {}, {48, 44}},
                      type::kTiny, colour::kText, "", ui::FontStyle::Bold);
  // Texts filled in by the controller carry no translation key of their own, so they are refreshed
  // when the language changes.
  rewardui::OnLanguage(w->gameObject, [spin] { spin->RefreshInfo(); });

  // The result panel's pointer is read here, so BuildResultPanel has to run first.
  for (Transform* t : {bg->transform, w, spin->luckySpin_youwin_Panel->transform})
    rewardui::PutBelow(t, "noInternet_window");
}

}  // namespace vk::scenes
