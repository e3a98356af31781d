// The first-run tutorial's objects: the places the hand points at, the hand, its two hints and
// the canvas the player sees the hand on.
#include <string>
#include <string_view>

#include "look/Decorate.h"
#include "look/Look.h"
#include "look/Widgets.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/MainSceneParts.h"
#include "tutorial/TutorHand.h"
#include "tutorial/TutorialNames.h"
#include "tutorial/TutorialOverlay.h"

namespace vk::scenes {

namespace {

namespace colour = look::colour;

using engine::Transform;
using engine::Vector2;
using tutorial::TutorialOverlay;
using tutorial::TutorialPivot;

// Above the game's windows and below the loader and the consent window, which cover the game.
constexpr int kTutorialSortingOrder = 50;
constexpr Vector2 kHandSize{170, 170};
// The fingertip of the "tutor_hand" sprite, as a share of its box from the lower left.
constexpr Vector2 kFingertip{0.34f, 0.98f};
constexpr Vector2 kHintSize{450, 150};
// From the first row's buy button: up past the row's top edge (half the button and its margin,
// 15 more while a purchase punches the button to 1.2 from its top, and a gap for the notch) by
// half a hint, and left so the card stays on the screen with its notch over the button.
constexpr float kFirstUpgradeHintRise = 75 + 20 + 15 + 25 + kHintSize.y / 2;
constexpr float kFirstUpgradeHintShift = 110;
// Light, so a hint never reads as one of the money-coloured buttons it stands beside.
constexpr engine::Color kHintFace = look::colour::kText;

// The screen's own control of that name: a scene loaded again is built while the old one is
// still there, so a search of the whole engine could find the old one's.
Transform* FindUnder(Transform* root, std::string_view name) {
  if (root->gameObject->name == name) return root;
  for (Transform* child : root->Children())
    if (Transform* hit = FindUnder(child, name)) return hit;
  return nullptr;
}

// A place at the centre of `button`, inside it.
TutorialPivot* PivotIn(const char* name, const char* buttonName, Transform* canvas) {
  Transform* button = FindUnder(canvas, buttonName);
  if (!button) return nullptr;
  engine::GameObject* pivot = look::Box(name, button, {{0.5f, 0.5f}, {}, {10, 10}});
  auto* place = pivot->AddComponent<TutorialPivot>();
  place->button = button;
  return place;
}

// Where a hint's notch points from its card: toward the hand.
enum class Notch { Left, Right, Below };

// A hint beside the hand: a card with a short text, and a notch toward the hand (`notchAt`
// along the bottom edge for a notch below).
TutorialOverlay::Hint Hint(const char* name, const char* key, Transform* layer, Transform* pivot,
                           engine::Vector3 offset, Notch notch, float notchAt = 0) {
  engine::GameObject* panel = look::Box(name, layer, {{0.5f, 0.5f}, {}, kHintSize});
  engine::GameObject* card = look::Box("card", panel->transform, {{0.5f, 0.5f}, {}, kHintSize});
  card->Rect()->StretchToParent();
  const Vector2 notchPlace = notch == Notch::Left    ? Vector2{-kHintSize.x / 2 + 6, 0}
                             : notch == Notch::Right ? Vector2{kHintSize.x / 2 - 6, 0}
                                                     : Vector2{notchAt, -kHintSize.y / 2 + 6};
  look::Deco("notch", card->transform, {{0.5f, 0.5f}, notchPlace, {40, 40}}, kHintFace, "")
      ->transform->SetLocalEulerAngles({0, 0, 45});
  ui::Image* face =
      look::Deco("face", card->transform, {{0.5f, 0.5f}, {}, kHintSize}, kHintFace, "panel");
  face->type = ui::Image::Type::Sliced;
  ui::Text* text =
      look::Caption("text", card->transform, {{0.5f, 0.5f}, {}, kHintSize - Vector2{40, 24}},
                    look::type::kBody, colour::kTextOnLight);
  look::Bold(text);
  look::FollowLanguage(text, key);
  return {panel, card, pivot, offset};
}

}  // namespace

void BuildTutorial(MainScreen& s) {
  engine::Engine& engine = s.canvas->gameObject->GetEngine();

  // The places; each sits on what the player must press at that step.
  TutorialPivot* bullet = PivotIn(tutorial::kPivotBullet, "addMoneyButton", s.canvas);
  TutorialPivot* x2Speed = PivotIn(tutorial::kPivotX2Speed, "speedBoost_bt", s.canvas);
  TutorialPivot* x2SpeedBt = PivotIn(tutorial::kPivotX2SpeedButton, "speedBoostGems_bt", s.canvas);
  TutorialPivot* spin = PivotIn(tutorial::kPivotLuckySpin, "luckySpin_bt", s.canvas);
  TutorialPivot* spinBt = PivotIn(tutorial::kPivotLuckySpinButton, "spin_bt", s.canvas);
  TutorialPivot* galleryBt = PivotIn(tutorial::kPivotGallery, "gallery_bt", s.canvas);
  // The first part row is built when the game starts; this place keeps to its buy button.
  engine::GameObject* layer = look::Box("tutorial", s.canvas, {});
  layer->Rect()->StretchToParent();
  engine::GameObject* firstUpgradeGo =
      look::Box(tutorial::kPivotFirstUpgrade, layer->transform, {{0.5f, 0.5f}, {}, {10, 10}});
  auto* firstUpgrade = firstUpgradeGo->AddComponent<TutorialPivot>();
  firstUpgrade->follow = "Row_0_-1/upgrade_bt";

  // The hand starts in the middle of the screen and glides to its first place.
  engine::GameObject* hand =
      look::Box(tutorial::kHand, layer->transform, {{0.5f, 0.5f}, {}, kHandSize, kFingertip});
  hand->AddComponent<tutorial::tutor_hand>();

  engine::GameObject* canvas = ui::CreateCanvas(engine, "TutorCanvas");
  canvas->GetComponent<ui::Canvas>()->sortingOrder = kTutorialSortingOrder;
  auto* overlay = canvas->AddComponent<TutorialOverlay>();
  for (TutorialPivot* p : {bullet, x2Speed, x2SpeedBt, spin, spinBt, galleryBt, firstUpgrade})
    if (p) overlay->pivots.push_back(p);
  overlay->hints.push_back(Hint(tutorial::kHintBullet, "tutor_hint_tap", canvas->transform,
                                bullet ? bullet->transform : nullptr, {375, 95, 0}, Notch::Left));
  // Above the first row, pointing down at its buy button: beside the button it would cover the
  // name, price and income of the very row the player is asked to buy.
  overlay->hints.push_back(Hint(
      tutorial::kHintFirstUpgrade, "tutor_hint_upgrade", canvas->transform, firstUpgrade->transform,
      {-kFirstUpgradeHintShift, kFirstUpgradeHintRise, 0}, Notch::Below, kFirstUpgradeHintShift));
  ui::Image* shown =
      look::Deco(tutorial::kHandShown, canvas->transform, {{0.5f, 0.5f}, {}, kHandSize, kFingertip},
                 engine::Color::White(), "tutor_hand");
  shown->type = ui::Image::Type::Simple;
  shown->gameObject->SetActive(false);
  overlay->shown = shown->gameObject->Rect();
}

}  // namespace vk::scenes
