#include "guns/ScreenTemplates.h"

#include <functional>
#include <string>
#include <utility>

#include "core/UiController.h"
#include "guns/ChoiseGunBT.h"
#include "guns/ChoisePartyModel.h"
#include "guns/UnlockWindow.h"
#include "localization/TranslateMe.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace vk::guns {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;

constexpr int kCategoryTabs = 4;
constexpr int kUpgradeTab = 5;

// The main screen's dark blue palette.
constexpr Color kBackdrop{0.106f, 0.157f, 0.220f, 1};   // #1B2838
constexpr Color kBar{0.133f, 0.227f, 0.322f, 1};        // #223A52
constexpr Color kPanel{0.180f, 0.290f, 0.400f, 1};      // #2E4A66
constexpr Color kAccent{0.949f, 0.698f, 0.200f, 1};     // #F2B233
constexpr Color kButton{0.239f, 0.494f, 0.749f, 1};     // #3D7EBF
constexpr Color kGemButton{0.482f, 0.302f, 0.749f, 1};  // #7B4DBF
constexpr Color kText{0.957f, 0.969f, 0.980f, 1};       // #F4F7FA
constexpr Color kMuted{0.624f, 0.702f, 0.784f, 1};      // #9FB3C8
constexpr Color kClose{0.839f, 0.271f, 0.271f, 1};      // #D64545

struct Place {
  Vector2 anchor{0.5f, 0.5f};
  Vector2 position{};
  Vector2 size{100, 100};
};

GameObject* Box(const std::string& name, Transform* parent, const Place& place) {
  GameObject* obj = GameObject::Create(name, parent, engine::TransformKind::Rect);
  engine::RectTransform* r = obj->Rect();
  r->anchorMin = r->anchorMax = place.anchor;
  r->sizeDelta = place.size;
  r->anchoredPosition = place.position;
  return obj;
}

ui::Image* Panel(const std::string& name, Transform* parent, const Place& place, Color color,
                 const std::string& sprite = "") {
  auto* image = Box(name, parent, place)->AddComponent<ui::Image>();
  image->color = color;
  image->sprite = sprite;
  return image;
}

// `key` non-empty makes the label follow the language.
ui::Text* Label(const std::string& name, Transform* parent, const Place& place, float fontSize,
                Color color, const std::string& key = "") {
  GameObject* obj = Box(name, parent, place);
  auto* label = obj->AddComponent<ui::Text>();
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = ui::TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  if (!key.empty()) {
    label->text = key;
    auto* translate = obj->AddComponent<localization::TranslateMe>();
    translate->_key = key;
    translate->_tmproLabel = label->richText;
  }
  return label;
}

ui::Button* MakeButton(const std::string& name, Transform* parent, const Place& place, Color color,
                       std::function<void()> onClick, const std::string& sprite = "") {
  ui::Image* face = Panel(name, parent, place, color, sprite);
  auto* button = face->gameObject->AddComponent<ui::Button>();
  button->targetGraphic = face;
  if (onClick) button->onClick.Add(std::move(onClick));
  return button;
}

ui::Button* CloseButton(Transform* parent, Vector2 position, std::function<void()> onClick) {
  ui::Button* button = MakeButton("close_bt", parent, {{1, 1}, position, {96, 96}}, kClose,
                                  std::move(onClick), "bt_close");
  Label("text", button->transform, {{0.5f, 0.5f}, {}, {96, 96}}, 52, kText)->text = "X";
  return button;
}

void BuildTab(Transform* bar, int index, int categoryId) {
  const float width = 1080.0f / (kCategoryTabs + 1);
  ui::Button* face =
      MakeButton("tab_" + std::to_string(categoryId), bar,
                 {{0, 0.5f}, {width * (static_cast<float>(index) + 0.5f), 0}, {width - 12, 128}},
                 kBar, [categoryId] {
                   if (auto* controller = core::UiController::Instance)
                     controller->ChoiseParty(categoryId);
                 });
  Transform* tab = face->transform;
  auto* model = face->gameObject->AddComponent<ChoisePartyModel>();
  model->_categoryId = categoryId;
  ui::Image* marker = Panel("_activePanel", tab, {{0.5f, 0}, {0, 6}, {width - 40, 10}}, kAccent);
  marker->raycastTarget = false;
  marker->gameObject->SetActive(false);
  model->_activePanel = marker->gameObject;
  ui::Image* iconImage =
      Panel("_iconImage", tab, {{0.5f, 0.5f}, {0, 20}, {64, 64}}, kText,
            categoryId == kUpgradeTab ? "tab_upgrades" : "tab_" + std::to_string(categoryId));
  iconImage->raycastTarget = false;
  model->_iconImage = iconImage;
  model->_titleLabel =
      Label("_titleLabel", tab, {{0.5f, 0.5f}, {0, -38}, {width - 16, 44}}, 30, kMuted);
  model->_activeLabelColor = kAccent;
  if (categoryId == kUpgradeTab) model->_fallbackTitleKey = "upgrades";
}

void BuildGunButton(Transform* list, int index, UnlockWindow* unlockWindow, ChoiceGunPanel& out) {
  const int gunId = index - 1;
  ui::Button* button = MakeButton("ChoiseGunBT_" + std::to_string(gunId), list,
                                  {{0.5f, 0.5f}, {}, {290, 380}}, kBar, nullptr, "card");
  Transform* card = button->transform;
  auto* bt = button->gameObject->AddComponent<ChoiseGunBT>();
  bt->back = static_cast<ui::Image*>(button->targetGraphic);
  bt->unlockedColor_back = kPanel;
  bt->lockedColor_back = kBar;
  bt->nonActiveColor_ico = kText;
  bt->activeColor_ico = kAccent;
  bt->_UnlockWindow = unlockWindow;

  bt->icon = Panel("icon", card, {{0.5f, 1}, {0, -120}, {210, 210}}, Color::White());
  bt->icon->raycastTarget = false;
  bt->icon_block = Panel("icon_block", card, {{0.5f, 1}, {0, -120}, {96, 96}}, kText, "lock");
  bt->icon_block->raycastTarget = false;
  // The first gun is open from the start and nothing ever redraws its lock mark.
  bt->icon_block->gameObject->SetActive(gunId >= 0);

  bt->nameText = Label("nameText", card, {{0.5f, 0}, {0, 110}, {270, 56}}, 38, kMuted);

  ui::Image* frame = Panel("proggresBar_frame", card, {{0.5f, 0}, {0, 50}, {250, 34}}, kBackdrop);
  frame->raycastTarget = false;
  ui::Image* bar = Panel("proggresBar", frame->transform, {{0.5f, 0.5f}, {}, {242, 26}}, kAccent);
  bar->type = ui::Image::Type::Filled;
  bar->fillMethod = ui::Image::FillMethod::Horizontal;
  bar->SetFillAmount(0);
  bar->raycastTarget = false;
  bt->proggresBar = bar;
  bt->proggresText =
      Label("proggresText", frame->transform, {{0.5f, 0.5f}, {}, {250, 34}}, 26, kText);
  bt->proggresText->text = "0%";
  // Shown once the gun is unlocked.
  frame->gameObject->SetActive(false);
  bt->proggresText->gameObject->SetActive(false);

  out.buttons.push_back(bt);
}

}  // namespace

CategoryTabs BuildCategoryTabs(Transform* parent) {
  CategoryTabs out;
  out.tabBar = Panel("tabBar", parent, {{0.5f, 0.5f}, {}, {1080, 140}}, kBackdrop)->gameObject;
  // The bar's children are the tabs alone: a tab's position picks its preset.
  for (int i = 0; i < kCategoryTabs; ++i) BuildTab(out.tabBar->transform, i, i + 1);
  BuildTab(out.tabBar->transform, kCategoryTabs, kUpgradeTab);
  for (Transform* child : out.tabBar->transform->Children())
    out.tabs.push_back(child->gameObject->GetComponent<ChoisePartyModel>());
  return out;
}

ChoiceGunPanel BuildChoiceGunPanel(Transform* parent, int catalogueSize,
                                   UnlockWindow* unlockWindow) {
  ChoiceGunPanel out;
  ui::Image* panel =
      Panel("choiseGunPanel", parent, {{0.5f, 0.5f}, {}, {1000, 1560}}, kBackdrop, "window");
  out.choiseGunPanel = panel->gameObject;
  Transform* root = panel->transform;
  Label("title", root, {{0.5f, 1}, {0, -80}, {700, 90}}, 60, kText, "choose_gun");
  CloseButton(root, {-70, -70}, [] {
    if (auto* controller = core::UiController::Instance) controller->OpenChoiseGunPanel(false);
  });

  GameObject* scroll = Box("gun_scroll", root, {{0.5f, 0.5f}, {0, -60}, {940, 1400}});
  GameObject* viewport = Box("viewport", scroll->transform, {});
  viewport->Rect()->StretchToParent();
  viewport->AddComponent<ui::RectMask2D>();
  viewport->AddComponent<ui::Image>()->color = Color(0, 0, 0, 0);

  GameObject* list = Box("gun_list", viewport->transform, {});
  engine::RectTransform* r = list->Rect();
  r->anchorMin = {0, 1};
  r->anchorMax = {1, 1};
  r->pivot = {0.5f, 1};
  r->sizeDelta = {0, 1400};
  auto* grid = list->AddComponent<ui::GridLayoutGroup>();
  grid->cellSize = {290, 380};
  grid->spacing = {20, 24};
  grid->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  grid->padding = {10, 10, 10, 30};
  auto* fitter = list->AddComponent<ui::ContentSizeFitter>();
  fitter->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
  auto* scrollRect = scroll->AddComponent<ui::ScrollRect>();
  scrollRect->content = r;
  scrollRect->viewport = viewport->Rect();
  out.buttonParent = list->transform;

  for (int i = 0; i < catalogueSize; ++i) BuildGunButton(list->transform, i, unlockWindow, out);

  root->SetLocalScale({0, 0, 0});
  return out;
}

UnlockWindow* BuildUnlockWindow(Transform* parent) {
  ui::Image* face = Panel("UnlockWindow", parent, {{0.5f, 0.5f}, {}, {880, 1140}}, kBar, "window");
  Transform* root = face->transform;
  auto* window = face->gameObject->AddComponent<UnlockWindow>();

  Label("title", root, {{0.5f, 1}, {0, -80}, {700, 90}}, 58, kText, "unlock");
  CloseButton(root, {-70, -70}, [window] { window->CloseMe(); });

  window->bgIcoImage =
      Panel("bgIcoImage", root, {{0.5f, 1}, {0, -350}, {380, 380}}, kPanel, "circle");
  window->bgIcoImage->raycastTarget = false;
  window->icon =
      Panel("icon", window->bgIcoImage->transform, {{0.5f, 0.5f}, {}, {320, 320}}, Color::White());
  window->icon->raycastTarget = false;
  window->nameGun = Label("nameGun", root, {{0.5f, 1}, {0, -600}, {760, 80}}, 56, kAccent);

  ui::Button* money = MakeButton(
      "btUnlock", root, {{0.5f, 0}, {0, 400}, {620, 130}}, kButton, [window] { window->BuyGun(); },
      "button");
  window->btUnlock = money->gameObject;
  window->unlockBt = static_cast<ui::Image*>(money->targetGraphic);
  Panel("ico_coin", money->transform, {{0, 0.5f}, {80, 0}, {72, 72}}, kAccent, "ico_coin")
      ->raycastTarget = false;
  window->cost = Label("cost", money->transform, {{0.5f, 0.5f}, {40, 0}, {460, 110}}, 54, kText);

  Label("or", root, {{0.5f, 0}, {0, 290}, {300, 60}}, 40, kMuted, "or");

  ui::Button* gems = MakeButton(
      "btUnlockWithGems", root, {{0.5f, 0}, {0, 170}, {620, 130}}, kGemButton,
      [window] { window->BuyGunWithGems(); }, "button");
  window->btUnlockWithGems = gems->gameObject;
  Panel("ico_gems", gems->transform, {{0, 0.5f}, {80, 0}, {72, 72}}, Color(0.55f, 0.9f, 1, 1),
        "ico_gems")
      ->raycastTarget = false;
  window->costGems =
      Label("costGems", gems->transform, {{0.5f, 0.5f}, {40, 0}, {460, 110}}, 54, kText);
  window->nuclearTextColor = kAccent;

  root->SetLocalScale({0, 0, 0});
  return window;
}

CongratulationPanel BuildCongratulationPanel(Transform* parent) {
  CongratulationPanel out;
  ui::Image* face =
      Panel("congratulation_panel", parent, {{0.5f, 0.5f}, {}, {900, 760}}, kBar, "window");
  Transform* root = face->transform;
  out.congratulation_panel = face->gameObject;
  Label("title", root, {{0.5f, 1}, {0, -90}, {760, 100}}, 64, kAccent, "congratulations");
  out.Congratulation_text =
      Label("Congratulation_text", root, {{0.5f, 0.5f}, {0, 20}, {780, 260}}, 50, kText);
  ui::Button* collect = MakeButton(
      "close_bt", root, {{0.5f, 0}, {0, 120}, {480, 120}}, kButton,
      [] {
        if (auto* controller = core::UiController::Instance)
          controller->CloseCongratulation_panel();
      },
      "button");
  Label("text", collect->transform, {{0.5f, 0.5f}, {}, {480, 120}}, 50, kText, "ok");

  GameObject* confetti = Box("confiti_ps", root, {{0.5f, 1}, {0, -40}, {10, 10}});
  auto* ps = confetti->AddComponent<anim::ParticleSystem>();
  ps->playOnAwake = false;
  ps->looping = false;
  ps->duration = 2;
  ps->emissionRate = 0;
  ps->burstCount = 120;
  ps->maxParticles = 200;
  ps->shape = anim::EmitShape::Circle;
  ps->startSpeed = {300, 900};
  ps->startSize = {10, 22};
  ps->startLifetime = {1.2f, 2.4f};
  ps->startColor = kAccent;
  ps->fadeOut = true;
  ps->gravity = {0, -900, 0};
  out.confiti_ps = ps;

  face->gameObject->SetActive(false);
  return out;
}

UnlockBanner BuildUnlockBanner(Transform* parent) {
  UnlockBanner out;
  ui::Image* face = Panel("UnlockPartyInfo_panel", parent, {{0.5f, 0.5f}, {1000, 0}, {760, 110}},
                          kAccent, "banner");
  face->raycastTarget = false;
  out.UnlockPartyInfo_panel = face->gameObject->Rect();
  out.UnlockPartyInfo_text =
      Label("UnlockPartyInfo_text", face->transform, {{0.5f, 0.5f}, {}, {720, 100}}, 46, kBackdrop);
  return out;
}

}  // namespace vk::guns
