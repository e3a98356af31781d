#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/Catalogue.h"
#include "guns/CatalogueTemplates.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "scenes/MainSceneParts.h"
#include "scenes/Widgets.h"

namespace vk::scenes {

namespace {

// Money on the left of the top bar, with the icon coins fly to.
void BuildMoney(MainScreen& s) {
  engine::Transform* bar = s.topBar;
  Panel("ico_coin_pivot", bar, {{0, 0.5f}, {250, 0}, {76, 76}}, Hex("#F2C94C"), "ico_coin");
  ui::Text* money =
      Label("_curMoney", bar, {{0, 0.5f}, {470, 0}, {330, 90}}, "0", 60, Hex(palette::kText));
  money->alignment = ui::TextAnchor::MiddleLeft;
  s.ui->_curMoney = money;
}

// Income and multiplier under the bar, the gun's name and completion over the 3D view.
void BuildGunView(MainScreen& s) {
  ui::Image* strip = Panel("income_strip", s.canvas, {{0.5f, 1}, {0, -170}, {1080, 90}, {0.5f, 1}},
                           Hex("#F4F7FA"));
  strip->raycastTarget = false;
  s.ui->_curSeconds = Label("_curSeconds", strip->transform, {{0.5f, 0.5f}, {-80, 0}, {640, 80}},
                            "", 44, Hex("#182F3D"));
  s.ui->multiplierLabel = Label("multiplierLabel", strip->transform,
                                {{1, 0.5f}, {-110, 0}, {180, 80}}, "1x", 44, Hex("#2E7D32"));

  engine::GameObject* view =
      Box("gun_view", s.canvas, {{0.5f, 1}, {0, -260}, {1080, 640}, {0.5f, 1}});
  s.gunView = view->transform;
  s.ui->nameGun = Label("nameGun", view->transform, {{0.5f, 1}, {0, -50}, {800, 80}}, "", 54,
                        Hex(palette::kText));
  ui::Image* ringBack = Panel("circleProgress_bg", view->transform,
                              {{1, 1}, {-110, -110}, {150, 150}}, Hex("#2E4A66"), "ring");
  ringBack->raycastTarget = false;
  ui::Image* ring = Panel("circleProgress", ringBack->transform, {{0.5f, 0.5f}, {0, 0}, {150, 150}},
                          Hex(palette::kAccent), "ring");
  ring->type = ui::Image::Type::Filled;
  ring->fillMethod = ui::Image::FillMethod::Radial360;
  ring->SetFillAmount(0);
  ring->raycastTarget = false;
  s.ui->circleProgress = ring;
  s.ui->curProgress = Label("curProgress", ringBack->transform, {{0.5f, 0.5f}, {0, 0}, {150, 60}},
                            "0.00%", 32, Hex(palette::kText));
}

// The list under the tabs: a scroll view whose content stacks rows and slots.
void BuildMiddlePanel(MainScreen& s) {
  engine::GameObject* scroll =
      Box("scrollRectMiddlePanel", s.canvas, {{0.5f, 0}, {0, 0}, {1080, 800}, {0.5f, 0}});
  auto* background = scroll->AddComponent<ui::Image>();
  background->color = Hex("#16202C");
  engine::GameObject* viewport = Box("viewport", scroll->transform, {});
  viewport->Rect()->StretchToParent();
  viewport->AddComponent<ui::RectMask2D>();
  engine::GameObject* content = Box("middlePanel", viewport->transform, {});
  engine::RectTransform* r = content->Rect();
  r->anchorMin = {0, 1};
  r->anchorMax = {1, 1};
  r->pivot = {0.5f, 1};
  r->sizeDelta = {0, 800};
  auto* layout = content->AddComponent<ui::VerticalLayoutGroup>();
  layout->spacing = 14;
  layout->padding = {30, 30, 20, 40};
  layout->childControlWidth = true;
  layout->childControlHeight = true;
  layout->childForceExpandHeight = false;
  auto* fitter = content->AddComponent<ui::ContentSizeFitter>();
  fitter->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
  auto* scrollRect = scroll->AddComponent<ui::ScrollRect>();
  scrollRect->content = r;
  scrollRect->viewport = viewport->Rect();
  s.ui->middlePanel = content->transform;
  s.ui->scrollRectMiddlePanel = scrollRect;
  s.ui->contentPanelUpgrade = r;
}

}  // namespace

bool BuildGunScreen(MainScreen& s, std::string* error) {
  guns::CatalogueResult catalogue = guns::LoadCatalogue();
  if (!catalogue.Ok()) {
    *error = catalogue.error;
    return false;
  }
  s.content->catalogue = std::make_shared<guns::Catalogue>(std::move(catalogue.catalogue));
  const guns::Catalogue& guns = *s.content->catalogue;
  auto& engine = s.canvas->gameObject->GetEngine();
  guns::RegisterGunTemplates(engine, guns);
  s.wallet->allGuns = guns::TemplateNames(guns);

  engine::GameObject* pivot = engine.CreateObject("pivotForGun");
  s.wallet->pivotForGun = pivot->transform;
  engine::GameObject* stops = engine.CreateObject("camera_stops");
  s.content->cameraStops = guns::BuildCameraStops(engine, guns, stops->transform);
  s.ui->allPivotForCamGun = &s.content->cameraStops;
  s.ui->rotator = pivot->transform;

  BuildMoney(s);
  BuildGunView(s);
  BuildMiddlePanel(s);
  return true;
}

}  // namespace vk::scenes
