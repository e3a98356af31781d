/*
 * Creates the screens' tab bar, gun list, purchase window, congratulation panel and slide-in
 * banner entirely in code, then hands the caller pointers to the pieces that get filled in or
 * shown later. Small local helpers wrap the shared widgets so that the builders mostly state
 * places, sizes and colours. Taps leave through two routes: handlers that look up the UI
 * controller at the moment of the tap, and handlers that call the purchase window directly. That
 * window goes into the gun list as a plain pointer, so it has to be built first. The list and the
 * purchase window start at zero scale, while the congratulation panel and the banner start
 * inactive.
 */
#include "guns/ScreenTemplates.h"

#include <functional>
#include <string>
#include <utility>

#include "core/UiController.h"
#include "guns/ChooseGunBT.h"
#include "guns/ChoosePartyModel.h"
#include "guns/UnlockWindow.h"
#include "look/Decorate.h"
#include "look/Look.h"
#include "look/Widgets.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClipMask.h"
#include "platform/ui/FitToContent.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace vk::guns {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;

// Tabs with ids 1 to 4 come from the loop in BuildCategoryTabs; the upgrades tab is added after
// them, at index 4 with id 5.
constexpr int kCategoryTabs = 4;
constexpr int kUpgradeTab = 5;

using look::Box;
using look::Panel;
using look::Place;

// `key` non-empty makes the label follow the language.
ui::Text* Label(const std::string& name, Transform* parent, const Place& place, float fontSize,
                Color color, const std::string& key = "") {
  // The key itself is the first text, so a label built without one starts blank and waits for
  // whoever holds the pointer to fill it.
  ui::Text* label = look::Caption(name, parent, place, fontSize, color);
  label->text = key;
  return look::FollowLanguage(label, key);
}

// Several callers cast the returned button's targetGraphic straight to ui::Image to restyle it.
// The cast is unchecked, so the graphic has to remain the Panel image made here.
ui::Button* MakeButton(const std::string& name, Transform* parent, const Place& place, Color color,
                       std::function<void()> onClick, const std::string& sprite = "") {
  return look::Clickable(Panel(name, parent, place, color, sprite), std::move(onClick));
}

// Windows and buttons are rounded boxes whatever their sprite is called.
template <typename T>
T* Rounded(T* image) {
  image->type = ui::Image::Type::Sliced;
  return image;
}

// A decoration: never in the way of a tap.
ui::Image* Deco(const std::string& name, Transform* parent, const Place& place, Color color,
                const std::string& sprite = "") {
  return look::Decoration(Panel(name, parent, place, color, sprite));
}

using look::Bold;

// The card every window is drawn on.
ui::Image* Card(const std::string& name, Transform* parent, Vector2 size) {
  // A place reads as anchor, offset, size. The offset runs from the anchor to the middle of the
  // box, so this card sits in the centre of its parent.
  return Rounded(Panel(name, parent, {{0.5f, 0.5f}, {}, size}, look::colour::kCard, "panel"));
}

constexpr float kHeaderHeight = 140;
// Header and CloseButton both hang from this height, which keeps the cross level with the title.
constexpr float kHeaderCentre = look::space::kM + kHeaderHeight / 2;  // down from the card's top

// The raised strip across the top of a card with the window's title in it.
ui::Text* Header(Transform* card, float cardWidth, const std::string& key,
                 Color titleColour = look::colour::kText) {
  const float width = cardWidth - 2 * look::space::kM;
  Rounded(Deco("header", card, {{0.5f, 1}, {0, -kHeaderCentre}, {width, kHeaderHeight}},
               look::colour::kCardRaised, "panel"));
  // Room is left on the right for the close button.
  return Bold(Label("title", card, {{0.5f, 1}, {0, -kHeaderCentre}, {width - 260, kHeaderHeight}},
                    look::type::kTitle, titleColour, key));
}

// Meant for a card that already has its Header: being created later, the cross is drawn over the
// strip.
ui::Button* CloseButton(Transform* parent, std::function<void()> onClick) {
  constexpr float kSize = 100;
  // Measured from the card's right edge, the button covers kM + kS to kM + kS + 100. The title is
  // centred and 260 narrower than the strip, so it gives up 130 at each end, and the button takes
  // kS + 100 of the right-hand part.
  const Vector2 at{-(look::space::kM + look::space::kS + kSize / 2), -kHeaderCentre};
  ui::Button* button = MakeButton("close_bt", parent, {{1, 1}, at, {kSize, kSize}},
                                  look::colour::kAlert, std::move(onClick), "bt_close");
  return button;
}

// `index` decides where the tab stands and `categoryId` what it selects; the two differ by one.
void BuildTab(Transform* bar, int index, int categoryId) {
  // Five tabs share 1080 units, 216 apiece. Index 0 is centred at 108 and index 4 at 972, and each
  // face is 202 wide, which leaves a gap of 14 between neighbours.
  const float width = 1080.0f / (kCategoryTabs + 1);
  ui::Button* face =
      MakeButton("tab_" + std::to_string(categoryId), bar,
                 {{0, 0.5f}, {width * (static_cast<float>(index) + 0.5f), 0}, {width - 14, 120}},
                 look::colour::kCard, [categoryId] {
                   // The lambda holds just the id and fetches the controller on each tap, so tabs
                   // can be built before a controller exists; until then a tap does nothing.
                   if (auto* controller = core::Game().ui) controller->ChooseParty(categoryId);
                 });
  Transform* tab = face->transform;
  static_cast<ui::Image*>(face->targetGraphic)->sprite = "panel";
  auto* model = face->gameObject->AddComponent<ChoosePartyModel>();
  model->_categoryId = categoryId;
  ui::Image* marker = Panel("_activePanel", tab, {{0.5f, 0}, {0, 6}, {width - 60, 8}},
                            look::colour::kMoney, "pill");
  // Panel is used here instead of Deco, so the marker and the icon below must give up taps by hand
  // or they would take them from the tab.
  marker->raycastTarget = false;
  marker->gameObject->SetActive(false);
  model->_activePanel = marker->gameObject;
  ui::Image* iconImage =
      Panel("_iconImage", tab, {{0.5f, 0.5f}, {0, 22}, {56, 56}}, look::colour::kText,
            categoryId == kUpgradeTab ? "tab_upgrades" : "tab_" + std::to_string(categoryId));
  iconImage->raycastTarget = false;
  model->_iconImage = iconImage;
  model->_titleLabel = Label("_titleLabel", tab, {{0.5f, 0.5f}, {0, -29}, {width - 20, 40}},
                             look::type::kTiny, look::colour::kTextMuted);
  model->_activeLabelColor = look::colour::kMoney;
  // The title label was made without a key and starts empty; the upgrades tab alone is given a key
  // to fall back on.
  if (categoryId == kUpgradeTab) model->_fallbackTitleKey = "upgrades";
}

// Serves as both the card's own size and the grid's cell size. The children's offsets assume it,
// and so does the side padding of the list.
constexpr Vector2 kGunCard{290, 380};

void BuildGunButton(Transform* list, int index, UnlockWindow* unlockWindow, ChoiceGunPanel& out) {
  namespace colour = look::colour;
  // Ids start one below the position: index 0 is gun -1 and index 3 is gun 2. The id is used here
  // for the object's name and the lock mark, and is not stored in the ChooseGunBT.
  const int gunId = index - 1;
  ui::Button* button = MakeButton("ChoiseGunBT_" + std::to_string(gunId), list,
                                  {{0.5f, 0.5f}, {}, kGunCard}, colour::kWell, nullptr, "card");
  Transform* card = button->transform;
  auto* bt = button->gameObject->AddComponent<ChooseGunBT>();
  bt->back = Rounded(static_cast<ui::Image*>(button->targetGraphic));
  bt->unlockedColor_back = colour::kCardRaised;
  bt->lockedColor_back = colour::kWell;
  bt->nonActiveColor_ico = colour::kText;
  bt->activeColor_ico = colour::kMoney;
  bt->unlockWindow = unlockWindow;

  // Until the catalogue's own icon arrives a gun at least looks like a gun.
  bt->icon = Deco("icon", card, {{0.5f, 1}, {0, -125}, {200, 200}}, Color::White(), "ico_gun");
  bt->icon_block =
      Deco("icon_block", card, {{0.5f, 1}, {0, -125}, {96, 96}}, colour::kMoney, "ico_lock");
  // The first gun is open from the start and nothing ever redraws its lock mark.
  bt->icon_block->gameObject->SetActive(gunId >= 0);

  bt->nameText = Bold(Label("nameText", card, {{0.5f, 0}, {0, 112}, {270, 60}}, look::type::kBody,
                            colour::kTextMuted));

  ui::Image* frame = Rounded(
      Deco("proggresBar_frame", card, {{0.5f, 0}, {0, 48}, {246, 36}}, colour::kBackground));
  // The bar is 8 units smaller than its frame both ways, so a 4-unit dark rim shows all round.
  ui::Image* bar =
      Deco("proggresBar", frame->transform, {{0.5f, 0.5f}, {}, {238, 28}}, colour::kIncome);
  // Filled drawing lets the fill amount cut the bar's width; at 0 it is empty, matching the "0%"
  // text.
  bar->type = ui::Image::Type::Filled;
  bar->fillMethod = ui::Image::FillMethod::Horizontal;
  bar->SetFillAmount(0);
  bt->proggresBar = bar;
  bt->proggresText = Bold(Label("proggresText", frame->transform, {{0.5f, 0.5f}, {}, {246, 36}},
                                look::type::kTiny, colour::kText));
  bt->proggresText->text = "0%";
  // Shown once the gun is unlocked.
  frame->gameObject->SetActive(false);
  // The text is a child of the frame but is switched off separately, so showing the two together
  // means activating both.
  bt->proggresText->gameObject->SetActive(false);

  // Buttons are appended in build order, so buttons[i] belongs to gun i - 1.
  out.buttons.push_back(bt);
}

}  // namespace

CategoryTabs BuildCategoryTabs(Transform* parent) {
  CategoryTabs out;
  out.tabBar = Panel("tabBar", parent, {{0.5f, 0.5f}, {}, {1080, 140}}, look::colour::kBackground)
                   ->gameObject;
  // The bar's children are the tabs alone: a tab's position picks its preset.
  for (int i = 0; i < kCategoryTabs; ++i) BuildTab(out.tabBar->transform, i, i + 1);
  BuildTab(out.tabBar->transform, kCategoryTabs, kUpgradeTab);
  // Tabs are read back in child order: tabs[0] is category 1 and tabs[4] the upgrades tab.
  for (Transform* child : out.tabBar->transform->Children())
    out.tabs.push_back(child->gameObject->GetComponent<ChoosePartyModel>());
  return out;
}

// `catalogueSize` counts the first gun too: 10 gives ids -1 to 8, and zero gives an empty list.
// Every button keeps the `unlockWindow` pointer as passed, without taking ownership.
ChoiceGunPanel BuildChoiceGunPanel(Transform* parent, int catalogueSize,
                                   UnlockWindow* unlockWindow) {
  constexpr Vector2 kSize{1000, 1560};
  constexpr float kColumns = 3;
  constexpr Vector2 kSpacing{20, 24};
  ChoiceGunPanel out;
  ui::Image* panel = Card("choiseGunPanel", parent, kSize);
  out.chooseGunPanel = panel->gameObject;
  Transform* root = panel->transform;
  Header(root, kSize.x, "choose_build");
  CloseButton(root, [] {
    if (auto* controller = core::Game().ui) controller->OpenChooseGunPanel(false);
  });

  // The list fills the card under the header.
  const float top = 2 * look::space::kM + kHeaderHeight;
  // The area runs from `top` to kM above the card's bottom edge, so its centre moves down by half
  // the difference. If kM were 20, `top` would be 180, the height 1360 and the shift 80 down.
  const Vector2 scrollSize{kSize.x - 2 * look::space::kM, kSize.y - top - look::space::kM};
  GameObject* scroll =
      Box("gun_scroll", root, {{0.5f, 0.5f}, {0, (look::space::kM - top) / 2}, scrollSize});
  GameObject* viewport = Box("viewport", scroll->transform, {});
  viewport->Rect()->StretchToParent();
  viewport->AddComponent<ui::ClipMask>();
  // An image with zero alpha draws nothing, but gives the spaces between the cards a surface where
  // a drag can start.
  viewport->AddComponent<ui::Image>()->color = Color(0, 0, 0, 0);

  GameObject* list = Box("gun_list", viewport->transform, {});
  engine::RectTransform* r = list->Rect();
  // Stretched across the viewport and pinned by its top edge, the list keeps its first row in
  // place and grows downward as its height changes.
  r->anchorMin = {0, 1};
  r->anchorMax = {1, 1};
  r->pivot = {0.5f, 1};
  r->sizeDelta = {0, scrollSize.y};
  auto* grid = list->AddComponent<ui::GridLayout>();
  grid->cellSize = kGunCard;
  grid->spacing = kSpacing;
  grid->constraint = ui::GridLayout::Constraint::FixedColumnCount;
  grid->constraintCount = static_cast<int>(kColumns);
  // Centres the three columns: cards and gaps take 910 units, so each side gets 45 - kM. Wider
  // cards or a larger kM can push this below zero.
  const float side = (scrollSize.x - kColumns * kGunCard.x - (kColumns - 1) * kSpacing.x) / 2;
  grid->padding = {side, side, look::space::kXs, look::space::kL};
  // Takes the list's height from the grid's rows, replacing the starting height above, so the
  // scroll range follows the number of guns.
  auto* fitter = list->AddComponent<ui::FitToContent>();
  fitter->verticalFit = ui::FitToContent::FitMode::PreferredSize;
  auto* scrollRect = scroll->AddComponent<ui::ScrollRect>();
  scrollRect->content = r;
  scrollRect->viewport = viewport->Rect();
  out.buttonParent = list->transform;

  for (int i = 0; i < catalogueSize; ++i) BuildGunButton(list->transform, i, unlockWindow, out);

  // Zero scale hides the panel while its objects stay active; showing it means scaling it up, not
  // activating it.
  root->SetLocalScale({0, 0, 0});
  return out;
}

UnlockWindow* BuildUnlockWindow(Transform* parent) {
  namespace colour = look::colour;
  namespace type = look::type;
  constexpr Vector2 kSize{900, 1180};
  constexpr float kButtonWidth = 760;
  ui::Image* face = Card("UnlockWindow", parent, kSize);
  Transform* root = face->transform;
  // Added before the buttons because their handlers capture this pointer. The buttons are children
  // of the same object, so they do not outlive it in normal teardown.
  auto* window = face->gameObject->AddComponent<UnlockWindow>();

  Header(root, kSize.x, "unlock");
  CloseButton(root, [window] { window->CloseMe(); });

  window->bgIcoImage =
      Deco("bgIcoImage", root, {{0.5f, 1}, {0, -384}, {340, 340}}, colour::kWell, "dot");
  window->icon =
      Deco("icon", window->bgIcoImage->transform, {{0.5f, 0.5f}, {}, {270, 270}}, Color::White());
  window->nameGun = Bold(
      Label("nameGun", root, {{0.5f, 1}, {0, -610}, {760, 80}}, type::kHeading, colour::kText));

  // Money is the way the game means a gun to be bought: the big bright button.
  ui::Button* money = MakeButton(
      "btUnlock", root, {{0.5f, 0}, {0, 370}, {kButtonWidth, 160}}, colour::kMoney,
      [window] { window->BuyGun(); }, "button");
  window->btUnlock = money->gameObject;
  window->unlockBt = Rounded(static_cast<ui::Image*>(money->targetGraphic));
  Deco("ico_coin", money->transform, {{0, 0.5f}, {90, 0}, {96, 96}}, colour::kMoney, "ico_coin");
  // Shifted 50 to the right to clear the coin: the coin covers 42 to 138 from the button's left
  // edge and the text box 150 to 710. The gems button below uses the same offsets.
  window->cost = Bold(Label("cost", money->transform, {{0.5f, 0.5f}, {50, 0}, {560, 150}},
                            type::kTitle, colour::kTextOnLight));

  Label("or", root, {{0.5f, 0}, {0, 240}, {200, 60}}, type::kSmall, colour::kTextMuted, "or");
  // One line on each side of the word, covering 120 to 340 from the centre. The label reaches 100,
  // so 20 units stay free between them.
  for (const float side : {-1.0f, 1.0f})
    Deco("or_line", root, {{0.5f, 0}, {side * 230, 240}, {220, 4}}, colour::kCardRaised);

  ui::Button* gems = MakeButton(
      "btUnlockWithGems", root, {{0.5f, 0}, {0, 112}, {kButtonWidth, 128}}, colour::kCardRaised,
      [window] { window->BuyGunWithGems(); }, "button");
  Rounded(static_cast<ui::Image*>(gems->targetGraphic));
  window->btUnlockWithGems = gems->gameObject;
  window->gemsFaceColor = colour::kCardRaised;
  Deco("ico_gems", gems->transform, {{0, 0.5f}, {90, 0}, {76, 76}}, colour::kGem, "ico_gems");
  window->costGems = Bold(Label("costGems", gems->transform, {{0.5f, 0.5f}, {50, 0}, {560, 120}},
                                type::kHeading, colour::kGem));
  window->nuclearTextColor = colour::kMoney;

  root->SetLocalScale({0, 0, 0});
  return window;
}

CongratulationPanel BuildCongratulationPanel(Transform* parent) {
  namespace colour = look::colour;
  namespace type = look::type;
  constexpr Vector2 kSize{900, 1040};
  CongratulationPanel out;

  // The confetti rains over the turning gun before the panel comes, and stays behind the panel
  // once it is there, so the title is never covered.
  GameObject* confetti = Box("confiti_ps", parent, {{0.5f, 1}, {0, -300}, {10, 10}});
  // The emitter hangs from `parent` and not from the card, so it can play while the card is still
  // inactive.
  auto* ps = confetti->AddComponent<anim::ParticleSystem>();
  ps->playOnCreate = false;
  ps->looping = false;
  ps->duration = 2;
  // With no steady emission, all the confetti comes from the single burst of 160, which fits under
  // the limit of 240.
  ps->emissionRate = 0;
  ps->burstCount = 160;
  ps->maxParticles = 240;
  ps->shape = anim::EmitShape::Circle;
  ps->startSpeed = {300, 1000};
  ps->startSize = {12, 26};
  ps->startLifetime = {1.6f, 3.0f};
  ps->startColor = colour::kMoney;
  ps->fadeOut = true;
  ps->gravity = {0, -900, 0};
  out.confetti_ps = ps;
  confetti->SetActive(false);

  ui::Image* face = Card("congratulation_panel", parent, kSize);
  Transform* root = face->transform;
  out.congratulation_panel = face->gameObject;
  Header(root, kSize.x, "congratulations", colour::kMoney);
  Deco("ico_star", root, {{0.5f, 1}, {0, -270}, {150, 150}}, colour::kMoney, "ico_star");

  // The gun's name comes in the game's dark highlight colour, so it is read on a light plate.
  Rounded(Deco("plate", root, {{0.5f, 1}, {0, -470}, {kSize.x - 2 * look::space::kL, 200}},
               colour::kText, "panel"));
  // Created after the plate and centred on the same point, so the dark text is drawn on top of it.
  out.Congratulation_text =
      Bold(Label("Congratulation_text", root, {{0.5f, 1}, {0, -470}, {760, 190}}, type::kHeading,
                 colour::kTextOnLight));
  out.congratulationReward =
      Bold(Label("congratulationReward", root, {{0.5f, 1}, {0, -630}, {760, 80}}, type::kHeading,
                 colour::kGem));
  out.congratulationReward->richText = true;
  out.congratulationNext = Label("congratulationNext", root, {{0.5f, 1}, {0, -715}, {760, 70}},
                                 type::kBody, colour::kText);
  // The one button of this panel, which has no cross in its header; closing goes through the
  // controller.
  ui::Button* collect = MakeButton(
      "close_bt", root, {{0.5f, 0}, {0, 130}, {560, 140}}, colour::kMoney,
      [] {
        if (auto* controller = core::Game().ui) controller->CloseCongratulation_panel();
      },
      "button");
  Rounded(static_cast<ui::Image*>(collect->targetGraphic));
  Bold(Label("text", collect->transform, {{0.5f, 0.5f}, {}, {540, 130}}, type::kHeading,
             colour::kTextOnLight, "ok"));

  // Hidden by deactivation, unlike the two windows above, so it has to be activated to appear.
  face->gameObject->SetActive(false);
  return out;
}

UnlockBanner BuildUnlockBanner(Transform* parent) {
  namespace colour = look::colour;
  UnlockBanner out;
  // Parked 1000 units right of centre: at 820 wide its left edge is at 590, past the 540 where a
  // 1080-wide parent ends.
  ui::Image* face = Rounded(Panel("UnlockPartyInfo_panel", parent,
                                  {{0.5f, 0.5f}, {1000, 0}, {820, 120}}, colour::kMoney, "banner"));
  // The banner passes over other controls, so it must let taps through to them.
  face->raycastTarget = false;
  // Handed out as a rect because sliding the banner means changing its position.
  out.UnlockPartyInfo_panel = face->gameObject->Rect();
  Deco("ico_check", face->transform, {{0, 0.5f}, {70, 0}, {64, 64}}, colour::kTextOnLight,
       "ico_check");
  out.UnlockPartyInfo_text =
      Bold(Label("UnlockPartyInfo_text", face->transform, {{0.5f, 0.5f}, {40, 0}, {680, 110}},
                 look::type::kBody, colour::kTextOnLight));
  face->gameObject->SetActive(false);  // shown only while it slides in, holds and slides out
  return out;
}

}  // namespace vk::guns
