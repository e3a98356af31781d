/*
 * Loads the gun catalogue and builds what depends on it: the gun templates, the pivot the gun
 * hangs on, the camera stops, and then the money, gun view and list widgets. Results are stored in
 * the shared MainScreen and its content, wallet and UI controller, which must exist beforehand
 * along with the canvas and top bar. Loading comes first because the templates and stops are made
 * from the catalogue. Later builders rely on what is left here: the gun camera and controls use
 * gunView, and the controls also use middlePanel.
 */
#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/Catalogue.h"
#include "guns/CatalogueTemplates.h"
#include "look/Look.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/EngineCore.h"
#include "platform/ui/ClipMask.h"
#include "platform/ui/ColumnLayout.h"
#include "platform/ui/FitToContent.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/Layout.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Widgets.h"

namespace vk::scenes {

namespace {

namespace colour = look::colour;

// Money on the left of the top bar, with the icon coins fly to.
void BuildMoney(MainScreen& s) {
  engine::Transform* bar = s.topBar;
  ui::Image* coin = Panel("ico_coin_pivot", bar, {{0, 0.5f}, {250, 0}, {84, 84}},
                          engine::Color::White(), "ico_coin");
  coin->raycastTarget = false;
  ui::Text* money = Label("_curMoney", bar, {{0, 0.5f}, {310, 0}, {380, 90}, {0, 0.5f}}, "0",
                          look::type::kTitle, colour::kText);
  // Left pivot and left alignment together keep the first digit in place beside the coin, so a
  // longer amount grows to the right.
  money->alignment = ui::TextAlignment::MiddleLeft;
  money->fontStyle = ui::FontStyle::Bold;
  s.ui->_curMoney = money;
}

// Income and multiplier under the bar, the gun's name and completion over the 3D view.
void BuildGunView(MainScreen& s) {
  // The income text brings its own dark colour, so it sits on a light pill.
  ui::Image* strip =
      Panel("income_strip", s.canvas, {{0.5f, 1}, {0, -kIncomeTop - 12}, {720, 76}, {0.5f, 1}},
            look::Rgb(0xEAF1F7), "pill");
  strip->raycastTarget = false;
  // Shifted 50 to the left of the strip's centre to leave room for the multiplier badge at the
  // right end.
  s.ui->_curSeconds = Label("_curSeconds", strip->transform, {{0.5f, 0.5f}, {-50, 0}, {560, 70}},
                            "", look::type::kBody, look::Rgb(0x182F3D));
  s.ui->_curSeconds->fontStyle = ui::FontStyle::Bold;
  ui::Image* badge = Panel("multiplier_badge", strip->transform, {{1, 0.5f}, {-70, 0}, {124, 60}},
                           colour::kIncome, "pill");
  badge->raycastTarget = false;
  s.ui->multiplierLabel =
      Label("multiplierLabel", badge->transform, {{0.5f, 0.5f}, {0, 0}, {120, 56}}, "1x",
            look::type::kSmall, colour::kTextOnLight);
  s.ui->multiplierLabel->fontStyle = ui::FontStyle::Bold;

  // BuildGunCamera measures this box to set the camera's rectangle, so moving or resizing it moves
  // the 3D picture too.
  engine::GameObject* view =
      Box("gun_view", s.canvas, {{0.5f, 1}, {0, -kGunViewTop}, {1080, kGunViewHeight}, {0.5f, 1}});
  s.gunView = view->transform;
  s.ui->nameGun = Label("nameGun", view->transform, {{0.5f, 1}, {0, -48}, {640, 76}}, "",
                        look::type::kHeading, colour::kText);
  s.ui->nameGun->fontStyle = ui::FontStyle::Bold;
  ui::Image* ringBack = Panel("circleProgress_bg", view->transform,
                              {{1, 1}, {-100, -100}, {150, 150}}, colour::kWell, "ring");
  ringBack->raycastTarget = false;
  ui::Image* ring = Panel("circleProgress", ringBack->transform, {{0.5f, 0.5f}, {0, 0}, {150, 150}},
                          colour::kMoney, "ring");
  // A radial fill shows only part of the ring, over the full dark ring behind it. It starts at 0
  // to agree with the "0.00%" text.
  ring->type = ui::Image::Type::Filled;
  ring->fillMethod = ui::Image::FillMethod::Radial360;
  ring->SetFillAmount(0);
  ring->raycastTarget = false;
  s.ui->circleProgress = ring;
  s.ui->curProgress = Label("curProgress", ringBack->transform, {{0.5f, 0.5f}, {0, 0}, {130, 50}},
                            "0.00%", look::type::kTiny, colour::kText);
  s.ui->curProgress->fontStyle = ui::FontStyle::Bold;
}

// The list under the tabs: a scroll view whose content stacks rows and slots.
void BuildMiddlePanel(MainScreen& s) {
  // Three nested objects: the outer one scrolls, the viewport clips, and the content inside it
  // holds the rows and moves.
  engine::GameObject* scroll =
      Box("scrollRectMiddlePanel", s.canvas, {{0.5f, 0}, {0, 0}, {1080, kListHeight}, {0.5f, 0}});
  auto* background = scroll->AddComponent<ui::Image>();
  background->color = colour::kBackground;
  engine::GameObject* viewport = Box("viewport", scroll->transform, {});
  viewport->Rect()->StretchToParent();
  viewport->AddComponent<ui::ClipMask>();
  engine::GameObject* content = Box("middlePanel", viewport->transform, {});
  engine::RectTransform* r = content->Rect();
  // Anchored along the viewport's top edge with the pivot at the top, so the content takes the
  // full width and grows downwards. The height of 800 is only a start; the fitter below sets it
  // from the rows.
  r->anchorMin = {0, 1};
  r->anchorMax = {1, 1};
  r->pivot = {0.5f, 1};
  r->sizeDelta = {0, 800};
  auto* layout = content->AddComponent<ui::ColumnLayout>();
  layout->spacing = look::space::kS;
  layout->padding = {30, 30, 20, 40};
  layout->childControlWidth = true;
  layout->childControlHeight = true;
  // Rows keep their preferred height and are not stretched to fill spare space.
  layout->childForceExpandHeight = false;
  auto* fitter = content->AddComponent<ui::FitToContent>();
  fitter->verticalFit = ui::FitToContent::FitMode::PreferredSize;
  auto* scrollRect = scroll->AddComponent<ui::ScrollRect>();
  // This must be the rectangle the fitter resizes, since its height decides how far the list can
  // scroll.
  scrollRect->content = r;
  scrollRect->viewport = viewport->Rect();
  s.ui->middlePanel = content->transform;
  s.ui->scrollRectMiddlePanel = scrollRect;
  // The same object as middlePanel, held here as its rectangle.
  s.ui->contentPanelUpgrade = r;
}

}  // namespace

// On failure, error receives the reason and nothing has been built yet; on success it is left
// untouched. The pointer must not be null.
bool BuildGunScreen(MainScreen& s, std::string* error) {
  guns::CatalogueResult catalogue = guns::LoadCatalogue();
  if (!catalogue) {
    *error = catalogue.error();
    return false;
  }
  s.content->catalogue = std::make_shared<guns::Catalogue>(std::move(catalogue).value());
  // The reference stays valid because the content holds the shared pointer. The variable may share
  // the namespace's name: before "::" only namespaces and types are looked up.
  const guns::Catalogue& guns = *s.content->catalogue;
  auto& engine = s.canvas->gameObject->GetEngine();
  guns::RegisterGunTemplates(engine, guns);
  s.wallet->allGuns = guns::TemplateNames(guns);

  engine::GameObject* pivot = engine.CreateObject("pivotForGun");
  s.wallet->pivotForGun = pivot->transform;
  engine::GameObject* stops = engine.CreateObject("camera_stops");
  s.content->cameraStops = guns::BuildCameraStops(engine, guns, stops->transform);
  // The UI gets the address of the list and not a copy, so the content must outlive its use there.
  s.ui->allPivotForCamGun = &s.content->cameraStops;
  // The same transform as the wallet's pivotForGun; BuildGunCamera later adds the Rotator to this
  // object.
  s.ui->rotator = pivot->transform;

  BuildMoney(s);
  BuildGunView(s);
  BuildMiddlePanel(s);
  return true;
}

}  // namespace vk::scenes
