/*
 * Builds the prestige, speed boost, time travel and gem shop screens on the main scene, and the
 * loading cover above them. BuildProgression runs the builders in a fixed order, because a later
 * child of the canvas is drawn over an earlier one. Small helpers make the cards, faces and
 * captions; the builders place them and wire the buttons to the UI and ads controllers. The
 * finished windows, labels and images are stored in fields of those controllers, which the button
 * callbacks then call into. The scene's canvas, top bar, gun view and both controllers must
 * therefore be set before the build starts. Windows are left closed, either inactive or at zero
 * scale.
 */
#include <string>
#include <vector>

#include "core/UiController.h"
#include "look/Decorate.h"
#include "look/Look.h"
#include "platform/engine/EngineCore.h"
#include "platform/ui/ClipMask.h"
#include "platform/ui/ColumnLayout.h"
#include "platform/ui/FitToContent.h"
#include "platform/ui/LayoutElement.h"
#include "progression/GemShopConfirm.h"
#include "progression/GemShopItems.h"
#include "progression/GetBoostWithGems.h"
#include "progression/LoaderPanelForPrestige.h"
#include "progression/TimeTravelAnimation.h"
#include "scenes/Layout.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Widgets.h"
#include "services/AdsController.h"
#include "util/ScrollRect_fix.h"

namespace vk::scenes {

namespace {

namespace colour = look::colour;
namespace type = look::type;
namespace space = look::space;

using engine::Transform;
using engine::Vector2;

constexpr float kWindowWidth = 900;
constexpr float kInner = kWindowWidth - 2 * space::kM;
constexpr float kHeaderHeight = 140;
// Distance from a card's top edge down to the middle of its title strip, so it is negated wherever
// the anchor is the top edge. The strip then starts kM below the edge.
constexpr float kHeaderCentre = space::kM + kHeaderHeight / 2;

using look::Deco;

// An empty key leaves the label without a translated caption. Callers use that for literals such
// as "x2", written straight after the call, and for labels that a controller keeps.
ui::Text* Text(const std::string& name, Transform* parent, const Place& place, float size,
               engine::Color color, const std::string& key = "", bool bold = false) {
  ui::Text* label = Label(name, parent, place, key, size, color, key);
  if (bold) look::Bold(label);
  return label;
}

// A rounded button face; its caption and icon are added by the caller.
ui::Button* Face(const std::string& name, Transform* parent, const Place& place,
                 engine::Color color, std::function<void()> onClick) {
  ui::Button* button = MakeButton(name, parent, place, color, std::move(onClick), "", "panel");
  // The cast is unchecked: it relies on MakeButton giving the button an Image as its target
  // graphic.
  static_cast<ui::Image*>(button->targetGraphic)->type = ui::Image::Type::Sliced;
  return button;
}

// A window card with a raised title strip, as the other windows of the game.
Transform* Window(const std::string& name, Transform* canvas, float height,
                  const std::string& titleKey) {
  // The card is returned still active and at full scale, so a builder has to finish with Hidden or
  // Shrunk once the contents are in place.
  ui::Image* card =
      Panel(name, canvas, {{0.5f, 0.5f}, {}, {kWindowWidth, height}}, colour::kCard, "panel");
  card->type = ui::Image::Type::Sliced;
  Transform* w = card->transform;
  Deco("header", w, {{0.5f, 1}, {0, -kHeaderCentre}, {kInner, kHeaderHeight}}, colour::kCardRaised);
  // The title is 260 narrower than the strip, 130 on each side. It stays centred on the card while
  // the right-hand gap makes room for the close cross.
  Text("title", w, {{0.5f, 1}, {0, -kHeaderCentre}, {kInner - 260, kHeaderHeight}}, type::kHeading,
       colour::kText, titleKey, true);
  return w;
}

// Reuses Face and then restyles the result. The button is found again by name, so the name has to
// be unique among the window's children.
void CloseCross(const std::string& name, Transform* window, std::function<void()> onClick) {
  // The 50 is half the button's width, which puts its right edge kM + kS inside the card, or kS
  // inside the title strip.
  Face(name, window, {{1, 1}, {-(space::kM + space::kS + 50), -kHeaderCentre}, {100, 100}},
       colour::kAlert, std::move(onClick));
  auto* face = static_cast<ui::Image*>(
      window->Find(name)->gameObject->GetComponent<ui::Button>()->targetGraphic);
  // Face has set the sliced panel look; both the sprite and the type have to be replaced for the
  // cross to be drawn as one plain picture.
  face->sprite = "bt_close";
  face->type = ui::Image::Type::Simple;
}

// A wide button: an optional icon at its left, its caption filling the rest.
ui::Text* WideButton(const std::string& name, Transform* parent, float fromBottom,
                     engine::Color color, const std::string& icon, const std::string& key,
                     engine::Color textColour, std::function<void()> onClick,
                     const std::string& labelName = "text") {
  constexpr Vector2 kSize{760, 130};
  // fromBottom is the height of the button's lower edge, and half of 130 is added to reach its
  // centre. With 50 the button covers 50 to 180 above the bottom, with 210 it covers 210 to 340,
  // so the two stack with a gap of 30.
  ui::Button* button =
      Face(name, parent, {{0.5f, 0}, {0, fromBottom + kSize.y / 2}, kSize}, color, onClick);
  const bool withIcon = !icon.empty();
  // The child exists only when an icon is named, and BuildTimeTravel looks it up as "ico".
  if (withIcon) Deco("ico", button->transform, {{0, 0.5f}, {80, 0}, {76, 76}}, colour::kText, icon);
  // With an icon the caption is 760 - 200 = 560 wide and moved 40 right, so it starts 240 left of
  // the centre, just past the icon, whose right edge is 262 left of it. Without one it is 720 wide
  // and centred, with 20 free on either side.
  return Text(labelName, button->transform,
              {{0.5f, 0.5f}, {withIcon ? 40.0f : 0.0f, 0}, {kSize.x - (withIcon ? 200 : 40), 110}},
              type::kHeading, textColour, key, true);
}

// Closes a window by making it inactive and returns the object for a controller to keep. The owner
// has to activate it again; restoring a scale is not enough.
engine::GameObject* Hidden(Transform* window) {
  window->gameObject->SetActive(false);
  return window->gameObject;
}

// Shown and hidden by its scale.
engine::GameObject* Shrunk(Transform* window) {
  // Zero scale makes the window and its children invisible but leaves the object active, unlike
  // Hidden.
  window->SetLocalScale({0, 0, 0});
  return window->gameObject;
}

// --- prestige

void BuildPrestige(MainScreen& s) {
  // The callbacks copy this pointer instead of holding a reference to the screen struct, so they
  // depend only on the controller outliving the buttons.
  core::UiController* ui = s.ui;
  // The opener sits under the build progress ring; it shows once a point is earned.
  ui::Button* open = Face("prestige_bt", s.gunView, {{1, 1}, {-110, -288}, {180, 80}},
                          colour::kMoney, [ui] { ui->OpenPrestigeWindow(); });
  Deco("ico_star", open->transform, {{0, 0.5f}, {36, 0}, {50, 50}}, colour::kTextOnLight,
       "ico_star");
  ui->labelOnButton = Text("labelOnButton", open->transform, {{0.5f, 0.5f}, {22, 0}, {120, 70}},
                           type::kSmall, colour::kTextOnLight, "", true);
  // Written directly, because the label was made with an empty key.
  ui->labelOnButton->text = "1x";

  Transform* w = Window("prestigeMain_window", s.canvas, 1120, "prestige");
  CloseCross("prestigeClose_bt", w, [ui] { ui->ClosePrestigeWindow(); });
  Deco("ico_star", w, {{0.5f, 1}, {0, -300}, {150, 150}}, colour::kMoney, "ico_star");
  ui->prestigeMain_infoText =
      Text("prestigeMain_infoText", w, {{0.5f, 1}, {0, -530}, {kInner - 80, 280}}, type::kBody,
           colour::kText);
  // This button leads to the warning window, whose confirm button does the reset, while the video
  // button below calls its own reset directly. Both captions start empty and their labels are
  // handed to the controller.
  ui->prestigeBt_label = WideButton(
      "prestigeNow_bt", w, 210, colour::kAction, "", "", colour::kText,
      [ui] { ui->OpenWarningWindow(); }, "prestigeBt_label");
  ui->prestigeWithAdsBt_label = WideButton(
      "prestigeWithAds_bt", w, 50, colour::kVideo, "ico_video", "", colour::kText,
      [ui] { ui->ResetForPrestigeWithVideo(); }, "prestigeWithAdsBt_label");
  ui->prestigeMain_window = Shrunk(w);

  // Built after the main prestige window, so it is drawn over it when both are up.
  Transform* warn = Window("prestigeWarning_window", s.canvas, 760, "prestige_warning_title");
  Text("text", warn, {{0.5f, 1}, {0, -330}, {kInner - 80, 260}}, type::kBody, colour::kTextMuted,
       "prestige_warning_text");
  // Size of one of two buttons side by side. Their centres lie 185 + kS from the middle, which
  // leaves a gap of 2 * kS, and a centre height of 115 puts the lower edges at 50, level with the
  // lowest wide button of other windows.
  constexpr Vector2 kHalf{370, 130};
  ui::Button* cancel =
      Face("prestigeCancel_bt", warn, {{0.5f, 0}, {-(kHalf.x / 2 + space::kS), 115}, kHalf},
           colour::kWell, [ui] { ui->CloseWarningWindow(); });
  Text("text", cancel->transform, {{0.5f, 0.5f}, {}, {kHalf.x - 30, 110}}, type::kHeading,
       colour::kText, "cancel", true);
  ui::Button* confirm =
      Face("prestigeConfirm_bt", warn, {{0.5f, 0}, {kHalf.x / 2 + space::kS, 115}, kHalf},
           colour::kAlert, [ui] { ui->ResetForPrestige(); });
  Text("text", confirm->transform, {{0.5f, 0.5f}, {}, {kHalf.x - 30, 110}}, type::kHeading,
       colour::kText, "prestige_now", true);
  ui->prestigeWarning_window = Hidden(warn);
}

// The cover over everything while the game starts and while a prestige resets it.
void BuildLoaderPanel(MainScreen& s) {
  // It looks as the loader does, so the opening reads as one loading screen.
  const LoadingCover cover = BuildLoadingCover(s.canvas, "LoaderPanelGO", "fillProgress");
  // The component sits on the cover's ground, the same object that is its tap blocker and the
  // panel kept by the UI controller. Turning that object off therefore takes the component and the
  // blocker with it.
  auto* loader = cover.ground->gameObject->AddComponent<progression::LoaderPanelForPrestige>();
  loader->fillProgress = cover.bar;
  loader->tapBlocker = cover.ground;
  s.ui->LoaderPanelGO = cover.ground->gameObject;
}

// --- speed boost and time travel

void BuildSpeedBoost(MainScreen& s) {
  services::AdsController* ads = s.ads;
  // The centre is 50 under kIncomeTop and the button is 80 high, so its top edge is 10 below that
  // line. The time travel opener mirrors it at the right edge.
  ui::Button* open = Face("speedBoost_bt", s.topBar, {{0, 1}, {92, -kIncomeTop - 50}, {150, 80}},
                          colour::kIncome, [ads] { ads->OpenSpeedBoost_window(); });
  Deco("ico_boost", open->transform, {{0, 0.5f}, {38, 0}, {50, 50}}, colour::kTextOnLight,
       "ico_boost");
  Text("text", open->transform, {{0.5f, 0.5f}, {22, 0}, {90, 70}}, type::kSmall,
       colour::kTextOnLight, "", true)
      ->text = "x2";

  ui::Image* dark = Panel("speed_x2_black_screen", s.canvas, {}, colour::kBackdrop);
  dark->gameObject->Rect()->StretchToParent();
  // Both the zero alpha and the disabled image keep the layer unseen, so a caller has to change
  // the two of them to darken the screen. Being built before the window, it lies beneath it.
  dark->color.a = 0;
  dark->SetEnabled(false);
  ads->speed_x2_black_screen = dark;

  Transform* w = Window("speedBoost_window", s.canvas, 980, "speed_boost");
  CloseCross("speedBoostClose_bt", w, [ads] { ads->CloseSpeedBoost_window(); });
  Deco("ico_boost", w, {{0.5f, 1}, {0, -290}, {150, 150}}, colour::kIncome, "ico_boost");
  Text("text", w, {{0.5f, 1}, {0, -430}, {kInner - 80, 90}}, type::kBody, colour::kTextMuted,
       "2x_speed_energy");
  Deco("sliderTrack", w, {{0.5f, 1}, {0, -520}, {760, 56}}, colour::kWell, "pill");
  // Same place and size as the track, and drawn after it. At a fill of 0 only the track shows, and
  // a growing fill covers it horizontally.
  ui::Image* slider =
      Deco("sliderSpeed", w, {{0.5f, 1}, {0, -520}, {760, 56}}, colour::kIncome, "pill");
  slider->type = ui::Image::Type::Filled;
  slider->fillMethod = ui::Image::FillMethod::Horizontal;
  slider->fillAmount = 0;
  ads->sliderSpeed = slider;

  // Anchor and pivot are both at the bottom, so the group's lower edge is the card's and the
  // heights passed to WideButton still count from the card's bottom. The group gives the
  // controller one handle for the duration and both buttons.
  engine::GameObject* group =
      Box("speedBoost_Button", w, {{0.5f, 0}, {0, 0}, {kInner, 420}, {0.5f, 0}});
  Deco("ico_time", group->transform, {{0.5f, 1}, {-150, -40}, {64, 64}}, colour::kText, "ico_time");
  // The duration is formatted from the controller's own constant, so changing the constant changes
  // the label too.
  Text("amount", group->transform, {{0.5f, 1}, {40, -40}, {300, 70}}, type::kHeading,
       colour::kIncome, "", true)
      ->text = "+" + core::UiController::FormatTime(services::AdsController::kSpeedBoostSeconds);
  WideButton("speedBoostVideo_bt", group->transform, 200, colour::kVideo, "ico_video",
             "watch_video", colour::kText, [ads] { ads->GetSpeedBoost(); });
  // Gem prices read in the gem colour on a dark face, as in the gem shop.
  ui::Text* gems = WideButton("speedBoostGems_bt", group->transform, 50, colour::kWell, "ico_gems",
                              "", colour::kGem, [ads] { ads->GetSpeedBoostWithGems(); });
  gems->text = std::to_string(services::AdsController::kSpeedBoostGems);
  ads->speedBoost_Button = group;
  ads->speedBoost_window = Shrunk(w);
}

// Makes three windows for successive steps: the offer, the clock animation and the award. The
// controller gets a handle to each and moves between them. The animation window has no button
// here, and the award window can be left only through its collect button.
void BuildTimeTravel(MainScreen& s) {
  services::AdsController* ads = s.ads;
  core::UiController* ui = s.ui;
  ui::Button* open =
      Face("timeTrevelOpen_bt", s.topBar, {{1, 1}, {-92, -kIncomeTop - 50}, {150, 80}},
           colour::kVideo, [ads] { ads->OpenTimeTravel(300); });
  Deco("ico_time", open->transform, {{0, 0.5f}, {38, 0}, {50, 50}}, colour::kText, "ico_time");
  Deco("ico_video", open->transform, {{0.5f, 0.5f}, {26, 0}, {50, 50}}, colour::kText, "ico_video");

  Transform* w = Window("timeTrevel_window", s.canvas, 980, "time_travel");
  CloseCross("timeTrevel_close_bt", w, [ads] { ads->CloseTimeTravel(); });
  // CloseCross returns nothing, so the button is fetched by name; the two spellings must stay the
  // same.
  ads->timeTravel_close_bt = w->Find("timeTrevel_close_bt")->gameObject;
  Deco("ico_time", w, {{0.5f, 1}, {0, -300}, {170, 170}}, colour::kGem, "ico_time");
  ads->timeTravel_sec_text =
      Text("timeTrevel_sec_text", w, {{0.5f, 1}, {0, -470}, {kInner - 80, 100}}, type::kTitle,
           colour::kText, "", true);
  ui::Button* shop =
      Face("timeTrevel_shop_bt", w, {{0.5f, 0}, {0, 255}, {560, 80}}, colour::kWell, [ads, ui] {
        // The offer is closed before the shop opens, so the two are not up together.
        ads->CloseTimeTravel();
        ui->OpenStoreInNeedPos();
      });
  Deco("ico_gems", shop->transform, {{0, 0.5f}, {50, 0}, {50, 50}}, colour::kGem, "ico_gems");
  Text("text", shop->transform, {{0.5f, 0.5f}, {30, 0}, {440, 70}}, type::kSmall, colour::kText,
       "gem_shop", true);
  ads->timeTravel_shop_bt = shop->gameObject;
  // The face colour is read from the ads controller at this moment, so that field must hold its
  // value before the build.
  WideButton("timeTrevel_bt", w, 50, ads->timeTravel_bt_ads, "ico_video", "get", colour::kText,
             [ads] { ads->GetTimeTravel(0); });
  // WideButton returns the label, not the button, so the button is looked up by name. Its face and
  // video icon are kept apart for the controller to change separately. The icon lookup works
  // because an icon name was passed above; with an empty one there would be no "ico" child to
  // dereference.
  engine::GameObject* take = w->Find("timeTrevel_bt")->gameObject;
  ads->timeTravel_bt = static_cast<ui::Image*>(take->GetComponent<ui::Button>()->targetGraphic);
  ads->timeTravel_bt_videoIcon = take->transform->Find("ico")->gameObject;
  ads->timeTravel_window = Hidden(w);

  // The travel: the clock's hands race while coins stream out of it.
  Transform* anim = Window("timeTrevel_window_anim", s.canvas, 980, "time_travel");
  auto* travel = anim->gameObject->AddComponent<progression::TimeTravelAnimation>();
  // Children of the clock are drawn in the order they are added: coins, dial, sweep, rim, hands,
  // pin. The coins come first so that they start out of sight behind the dial, and the pin comes
  // last to cover the point where the hands meet.
  engine::GameObject* clock = Box("clock", anim, {{0.5f, 0.5f}, {0, -40}, {400, 400}});
  for (int i = 0; i < 10; ++i)
    travel->coins.push_back(
        Deco("coin", clock->transform, {{0.5f, 0.5f}, {}, {64, 64}}, colour::kMoney, "ico_coin"));
  Deco("dial", clock->transform, {{0.5f, 0.5f}, {}, {400, 400}}, colour::kWell, "circle");
  ui::Image* sweep = Deco("sweep", clock->transform, {{0.5f, 0.5f}, {}, {400, 400}},
                          look::Rgb(0x4FD8EB, 0.35f), "circle");
  // A radial fill lets the animation show the circle as a growing sector over the dial.
  sweep->type = ui::Image::Type::Filled;
  sweep->fillMethod = ui::Image::FillMethod::Radial360;
  travel->sweep = sweep;
  Deco("rim", clock->transform, {{0.5f, 0.5f}, {}, {400, 400}}, colour::kGem, "ring");
  // Each hand is a row of dots, six small ones for the minutes and four larger ones for the hours.
  // They all start at the centre, and nothing here spreads them out; the animation component
  // receives their rects for that.
  for (int i = 0; i < 6; ++i)
    travel->minuteHand.push_back(
        Deco("minuteHand", clock->transform, {{0.5f, 0.5f}, {}, {30, 30}}, colour::kText, "dot")
            ->Rect());
  for (int i = 0; i < 4; ++i)
    travel->hourHand.push_back(
        Deco("hourHand", clock->transform, {{0.5f, 0.5f}, {}, {38, 38}}, colour::kMoney, "dot")
            ->Rect());
  Deco("pin", clock->transform, {{0.5f, 0.5f}, {}, {44, 44}}, colour::kText, "circle");
  ads->timeTravel_window_anim = Hidden(anim);

  Transform* get = Window("timeTrevel_window_get", s.canvas, 900, "time_travel");
  ads->timeTravel_window_get_text =
      Text("timeTrevel_window_get_text", get, {{0.5f, 1}, {0, -290}, {kInner - 80, 150}},
           type::kBody, colour::kTextMuted);
  Deco("ico_coin", get, {{0.5f, 1}, {-200, -480}, {110, 110}}, colour::kMoney, "ico_coin");
  ads->timeTravel_window_howMuch_get_text =
      Text("timeTrevel_window_howMuch_get_text", get, {{0.5f, 1}, {60, -480}, {440, 130}},
           type::kHuge, colour::kMoney, "", true);
  WideButton("timeTrevelGet_bt", get, 60, colour::kIncome, "", "collect", colour::kTextOnLight,
             [ads] { ads->GetAward(); });
  ads->timeTravel_window_get = Hidden(get);
}

// --- gem shop

struct ItemLook {
  // Points at a string literal, as titleKey does, so the struct owns nothing and can be copied
  // freely.
  const char* icon;
  engine::Color colour;
  const char* titleKey;
};

ItemLook LookOf(progression::typeBoost type) {
  // There is no default case, so a compiler that checks enum switches can point out a new kind.
  // Until it gets a case of its own, such a kind falls through to the time travel look.
  switch (type) {
    case progression::typeBoost::spin:
      return {"ico_spin", colour::kVideo, "lucky_spin"};
    case progression::typeBoost::earn:
      return {"ico_coin", colour::kMoney, "coin_bag"};
    case progression::typeBoost::timeTravel:
      break;
  }
  return {"ico_time", colour::kGem, "time_travel"};
}

// Used for items without an amountKey. Coins go through the game's number format; other rewards
// are counts.
std::string AmountText(const progression::GemShopItem& item) {
  if (item.type == progression::typeBoost::earn)
    return "+" + core::UiController::FormattingNum(item.valueReward);
  // The cast drops any fraction, so 3.0 reads "+3" and 2.9 would read "+2".
  return "+" + std::to_string(static_cast<int>(item.valueReward));
}

// Builds one card of the shop list. The index is the item's position in GemShopItems and serves
// only to recognise the target card.
void StoreItem(Transform* list, core::UiController* ui, const progression::GemShopItem& item,
               int index) {
  const ItemLook look = LookOf(item.type);
  // The position is left at zero because the column layout of the list places the card.
  ui::Image* card =
      Panel(item.name, list, {{0.5f, 1}, {}, {940, 190}}, colour::kCardRaised, "panel");
  card->type = ui::Image::Type::Sliced;
  // The card takes the finger, so a drag that starts on it scrolls the list.
  auto* layout = card->gameObject->AddComponent<ui::LayoutElement>();
  // The layout controls its children's height, so the card has to state its own here. It repeats
  // the 190 of the panel above, and the two should change together.
  layout->preferredHeight = 190;
  // The component carries this item's price, reward and kind, and the buy button calls it. It
  // lives on the same card as the button, so the pointer captured below stays valid as long as the
  // card does.
  auto* boost = card->gameObject->AddComponent<progression::GetBoostWithGems>();
  boost->costGems = item.costGems;
  boost->valueReward = item.valueReward;
  boost->curType = item.type;
  Deco("well", card->transform, {{0, 0.5f}, {100, 0}, {150, 150}}, colour::kWell, "circle");
  Deco("ico", card->transform, {{0, 0.5f}, {100, 0}, {100, 100}}, look.colour, look.icon);
  Text("title", card->transform, {{0, 0.5f}, {440, 34}, {440, 64}}, type::kBody, colour::kText,
       look.titleKey, true)
      ->alignment = ui::TextAlignment::MiddleLeft;
  ui::Text* amount = Text("amount", card->transform, {{0, 0.5f}, {440, -36}, {440, 60}},
                          type::kSmall, colour::kTextMuted, item.amountKey);
  amount->alignment = ui::TextAlignment::MiddleLeft;
  // An item with a key keeps its translated amount; writing here regardless would overwrite it.
  if (item.amountKey.empty()) amount->text = AmountText(item);
  ui::Button* buy = Face("buy_bt", card->transform, {{1, 0.5f}, {-150, 0}, {240, 110}},
                         colour::kWell, [boost] { boost->Buy(); });
  Deco("ico_gems", buy->transform, {{0, 0.5f}, {52, 0}, {56, 56}}, colour::kGem, "ico_gems");
  Text("price", buy->transform, {{0.5f, 0.5f}, {26, 0}, {150, 90}}, type::kHeading, colour::kGem,
       "", true)
      ->text = std::to_string(item.costGems);
  // The UI controller remembers the rect of one card. The match is by position, so reordering the
  // items moves the target to another card unless kGemShopTargetIndex follows. An index outside
  // the list leaves the field untouched.
  if (index == progression::kGemShopTargetIndex) ui->_tartgetRect = card->gameObject->Rect();
}

// Asked before a big price is spent; it opens over the shop.
void BuildGemConfirm(MainScreen& s) {
  Transform* w = Window("gemConfirm_window", s.canvas, 640, "gem_confirm_title");
  auto* confirm = w->gameObject->AddComponent<progression::GemShopConfirm>();
  // The component controls the very object it sits on. Its fields are filled before the window is
  // shrunk at the end.
  confirm->window = w->gameObject;
  confirm->text = Text("gemConfirm_text", w, {{0.5f, 1}, {0, -290}, {kInner - 80, 160}},
                       type::kBody, colour::kText);
  constexpr Vector2 kHalf{370, 130};
  ui::Button* no = Face("gemConfirmNo_bt", w, {{0.5f, 0}, {-(kHalf.x / 2 + space::kS), 115}, kHalf},
                        colour::kWell, [confirm] { confirm->No(); });
  Text("text", no->transform, {{0.5f, 0.5f}, {}, {kHalf.x - 30, 110}}, type::kHeading,
       colour::kText, "cancel", true);
  ui::Button* yes = Face("gemConfirmYes_bt", w, {{0.5f, 0}, {kHalf.x / 2 + space::kS, 115}, kHalf},
                         colour::kAction, [confirm] { confirm->Yes(); });
  Text("text", yes->transform, {{0.5f, 0.5f}, {}, {kHalf.x - 30, 110}}, type::kHeading,
       colour::kText, "gem_confirm_yes", true);
  // Built awake, so the shop can ask from its first frame; closed by its scale.
  Shrunk(w);
}

// The shop leaves the counters of the top bar in view: the gems are what it is about.
constexpr float kStoreHeight = 1440;

// The shop has two layers: a full-screen root that catches touches, and the card that slides
// inside it. The root is closed by scale and the card is also parked below its place, so opening
// has to undo both.
void BuildStore(MainScreen& s) {
  core::UiController* ui = s.ui;
  // The opener is the plus at the end of the gem counter.
  ui::Button* open = Face("store_bt", s.topBar, {{1, 0.5f}, {-70, 0}, {76, 76}}, colour::kGem,
                          [ui] { ui->OpenStore(); });
  Text("plus", open->transform, {{0.5f, 0.5f}, {0, 2}, {70, 70}}, type::kHeading,
       colour::kTextOnLight, "", true)
      ->text = "+";

  engine::GameObject* root = Box("storePanel", s.canvas, {});
  root->Rect()->StretchToParent();
  // Clear, but it catches every touch beside the shop while the shop is up.
  root->AddComponent<ui::Image>()->color = engine::Color::Clear();
  // The root is shrunk before it has children, which is enough, since everything added beneath it
  // inherits the zero scale.
  ui->storePanel = Shrunk(root->transform);

  ui::Image* body = Panel("storePanelMain", root->transform,
                          {{0.5f, 0.5f}, {}, {1000, kStoreHeight}}, colour::kCard, "panel");
  body->type = ui::Image::Type::Sliced;
  ui->storePanelMain = body->gameObject->Rect();
  // The closed position, lower than the centre by the controller's own constant, so the build and
  // the controller's movement agree on it.
  ui->storePanelMain->anchoredPosition = {0, -core::UiController::kStoreClosedOffset};
  Transform* b = body->transform;
  // This card is 1000 wide, not kWindowWidth, so kInner would be too narrow here.
  const float inner = 1000 - 2 * space::kM;
  Deco("header", b, {{0.5f, 1}, {0, -kHeaderCentre}, {inner, kHeaderHeight}}, colour::kCardRaised);
  Deco("ico_gems", b, {{0, 1}, {space::kM + 80, -kHeaderCentre}, {80, 80}}, colour::kGem,
       "ico_gems");
  // 180 is kept free at each end of the strip: on the left for the gem icon, which ends 120 in,
  // and on the right for the cross.
  Text("title", b, {{0.5f, 1}, {0, -kHeaderCentre}, {inner - 360, kHeaderHeight}}, type::kHeading,
       colour::kText, "gem_shop", true);
  CloseCross("storeClose_bt", b, [ui] { ui->CloseStore(); });
  ui::Button* jump = Face("storeTimeTrevel_bt", b, {{0.5f, 1}, {0, -250}, {520, 80}}, colour::kWell,
                          [ui] { ui->OpenStoreTimeTravel(); });
  Deco("ico_time", jump->transform, {{0, 0.5f}, {50, 0}, {50, 50}}, colour::kGem, "ico_time");
  Text("text", jump->transform, {{0.5f, 0.5f}, {30, 0}, {400, 70}}, type::kSmall, colour::kText,
       "time_travel", true);

  // The list rises from kM above the card's bottom and is 1440 - 340 = 1100 high. That leaves 340
  // - kM at the top for the title strip and the jump button, whose lower edge is 290 down.
  engine::GameObject* scroll =
      Box("storePanelSR", b, {{0.5f, 0}, {0, space::kM}, {inner, kStoreHeight - 340}, {0.5f, 0}});
  engine::GameObject* viewport = Box("viewport", scroll->transform, {});
  viewport->Rect()->StretchToParent();
  // Cuts off the cards that are scrolled beyond the viewport.
  viewport->AddComponent<ui::ClipMask>();
  // The gaps between the cards scroll the list too.
  viewport->AddComponent<ui::Image>()->color = engine::Color::Clear();
  engine::GameObject* content = Box("contentPanel", viewport->transform, {});
  engine::RectTransform* r = content->Rect();
  // Anchored along the viewport's top edge with the pivot there too, so the content takes the
  // viewport's width and grows downwards as its height changes. With a central pivot the first
  // card would move up out of view.
  r->anchorMin = {0, 1};
  r->anchorMax = {1, 1};
  r->pivot = {0.5f, 1};
  // The height is only a starting value, since FitToContent sets it from the cards. The zero width
  // means no difference from the viewport's width.
  r->sizeDelta = {0, kStoreHeight - 340};
  auto* layout = content->AddComponent<ui::ColumnLayout>();
  layout->spacing = space::kS;
  layout->padding = {0, 0, 10, 10};
  layout->childControlWidth = true;
  layout->childControlHeight = true;
  // Without this a short list would have its cards stretched to fill the column instead of keeping
  // their own height.
  layout->childForceExpandHeight = false;
  // The content becomes as tall as its cards with their spacing and padding, which tells the
  // scroll rect how far it can go. Three cards give 570 plus two gaps and the padding.
  content->AddComponent<ui::FitToContent>()->verticalFit = ui::FitToContent::FitMode::PreferredSize;
  auto* scrollRect = scroll->AddComponent<util::ScrollRect_fix>();
  scrollRect->content = r;
  scrollRect->viewport = viewport->Rect();
  ui->storePanelSR = scrollRect;
  ui->contentPanel = r;
  const auto& items = progression::GemShopItems();
  // Cards appear in the order of the item list.
  for (size_t i = 0; i < items.size(); ++i)
    StoreItem(content->transform, ui, items[i], static_cast<int>(i));

  // Comes after the store panel so that the question is drawn over the shop.
  BuildGemConfirm(s);
}

}  // namespace

void BuildProgression(MainScreen& s) {
  BuildPrestige(s);
  BuildSpeedBoost(s);
  BuildTimeTravel(s);
  BuildStore(s);
  // Coins fly over every window; the loading cover hides everything.
  if (engine::GameObject* coins = engine::GameObject::Find("panel_for_coins"))
    coins->transform->SetAsLastSibling();
  // Has to stay after the coin layer is moved to the end; built earlier, the cover would have the
  // coins drawn over it.
  BuildLoaderPanel(s);
}

}  // namespace vk::scenes
