/*
 * Creates the shooting gallery's screens on the canvas and ties them to the controller in both
 * directions. The builders write the widgets they make into the controller's public fields, and
 * the button handlers call back into the controller through a raw pointer, so the controller must
 * outlive the canvas widgets. Screens are built hidden, either by a zero scale or by an inactive
 * object, and showing them is left to the controller. The HUD is registered in the controller's
 * exit list while it is built, and the final step reads it back from there to put the layers in
 * drawing order.
 */
#include "look/Decorate.h"
#include "look/Look.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/EngineCore.h"
#include "rewards/gallery/ShootingGalleryController.h"
#include "scenes/Gallery.h"
#include "scenes/RewardsParts.h"
#include "scenes/Widgets.h"

namespace vk::scenes {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using gallery::ShootingGalleryController;
namespace colour = look::colour;
namespace type = look::type;

namespace {

// Slicing keeps the corners of the sprite at their own size when the image is stretched. The same
// pointer comes back, so the call can wrap a Panel or Deco in place.
ui::Image* Rounded(ui::Image* image) {
  image->type = ui::Image::Type::Sliced;
  return image;
}

// A full-screen dimmed layer holding a card; scaled to zero while closed.
Transform* Window(const std::string& name, Transform* canvas, Vector2 size, bool open = false) {
  // The returned transform is the card, because content is placed on it. Callers that need the
  // whole layer, to show or hide it, take the card's parent.
  ui::Image* dim = Panel(name, canvas, {}, colour::kBackdrop);
  dim->gameObject->Rect()->StretchToParent();
  if (!open) dim->transform->SetLocalScale({0, 0, 0});
  return Rounded(Panel("card", dim->transform, {{0.5f, 0.5f}, {}, size}, colour::kCard, "panel"))
      ->transform;
}

// y counts from the card's top edge and is negative going down, so -90 puts the title just inside
// the card. The key is passed twice, as the first text and as the label's last argument.
ui::Text* Title(Transform* card, float y, const std::string& key, Color c = colour::kText) {
  return look::Bold(
      Label("title", card, {{0.5f, 1}, {0, y}, {760, 110}}, key, type::kTitle, c, key));
}

// A wide button with a bold caption. MakeButton gets an empty caption since the label is added
// here, in a box 20 narrower and 10 lower than the face: a 560 by 150 button gets a 540 by 140
// text box.
ui::Button* Action(const std::string& name, Transform* parent, const look::Place& place, Color face,
                   std::function<void()> onClick, const std::string& key,
                   Color text = colour::kText) {
  ui::Button* b = MakeButton(name, parent, place, face, std::move(onClick), "", "button");
  // The cast is unchecked: it relies on MakeButton giving the button a ui::Image as its target
  // graphic.
  Rounded(static_cast<ui::Image*>(b->targetGraphic));
  look::Bold(Label("text", b->transform, {{0.5f, 0.5f}, {}, place.size - Vector2{20, 10}}, key,
                   type::kHeading, text, key));
  return b;
}

// Takes the same place and sprite as Panel and hands the image back, so a caller can go on to
// slice it, keep it or parent an icon to it.
ui::Image* Deco(const std::string& name, Transform* parent, const look::Place& place, Color c,
                const std::string& sprite = "") {
  return look::Decoration(Panel(name, parent, place, c, sprite));
}

void BuildChoicePanel(Transform* canvas, ShootingGalleryController& g) {
  Transform* card = Window("choiceGunPanel", canvas, {900, 1080});
  g.choiceGunPanel = card->Parent()->gameObject;
  Title(card, -90, "gallery_title", colour::kMoney);
  Label("lvl_caption", card, {{0.5f, 1}, {-60, -200}, {300, 70}}, "gallery_level", type::kBody,
        colour::kTextMuted, "gallery_level");
  // The number is a label apart from its "gallery_level" caption, so it can change without the
  // caption being rebuilt.
  g.lvl_label_on_choice =
      look::Bold(Label("lvl_label_on_choise", card, {{0.5f, 1}, {130, -200}, {160, 70}}, "1",
                       type::kHeading, colour::kMoney));

  // Later siblings draw over earlier ones, so the order here matters: the well, then the gun's
  // picture, then the lock on its corner.
  Rounded(Deco("well", card, {{0.5f, 1}, {0, -520}, {560, 520}}, colour::kWell, "panel"));
  g.gunIco = Deco("gunIco", card, {{0.5f, 1}, {0, -500}, {400, 400}}, Color::White());
  g.gunIco->preserveAspect = true;
  g.ico_lock =
      Deco("ico_lock", card, {{0.5f, 1}, {190, -320}, {110, 110}}, colour::kAlert, "ico_lock")
          ->gameObject;
  g.gunName = look::Bold(
      Label("gunName", card, {{0.5f, 1}, {0, -820}, {700, 90}}, "", type::kHeading, colour::kText));
  // The handlers copy this pointer and may run long after this function has returned.
  ShootingGalleryController* gp = &g;
  MakeButton(
      "gunLeft_bt", card, {{0, 1}, {90, -520}, {130, 200}}, colour::kAction,
      [gp] { gp->SelectGun(-1); }, "", "ico_back");
  ui::Button* right = MakeButton(
      "gunRight_bt", card, {{1, 1}, {-90, -520}, {130, 200}}, colour::kAction,
      [gp] { gp->SelectGun(1); }, "", "ico_back");
  // There is no separate right arrow: the back icon is mirrored by a negative x scale.
  right->transform->SetLocalScale({-1, 1, 1});
  ui::Button* shoot = Action(
      "shoot_bt", card, {{0.5f, 0}, {0, 110}, {560, 150}}, colour::kIncome,
      [gp] { gp->OpenShootingGallery(); }, "gallery_shoot", colour::kTextOnLight);
  // The controller gets two looks for this button. The normal sprite and colour must stay the same
  // as those Action has just used, "button" and kIncome, or the button would change its look on
  // the first return from locked to normal. The locked sprite is tinted white so that it shows in
  // its own colours.
  g.shoot_bt = static_cast<ui::Image*>(shoot->targetGraphic);
  g.shoot_bt_normal = "button";
  g.shoot_bt_locked = "upgrade_bt_non_active_android";
  g.shootColourNormal = colour::kIncome;
  g.shootColourLocked = Color::White();
  MakeButton(
      "choiceClose_bt", card, {{1, 1}, {-70, -70}, {100, 100}}, colour::kAlert,
      [gp] { gp->CloseChoiceGunPanel(); }, "", "bt_close");
}

// Built at full scale and hidden by being inactive, unlike the windows that are closed by a zero
// scale. Activating the layer is therefore enough to show it.
void BuildTutorPanel(Transform* canvas, ShootingGalleryController& g) {
  Transform* card = Window("tutorPanel", canvas, {900, 760}, /*open=*/true);
  g.tutorPanel = card->Parent()->gameObject;
  g.tutorPanel->SetActive(false);
  Title(card, -90, "gallery_title", colour::kMoney);
  ui::Text* how = Label("tutor_text", card, {{0.5f, 1}, {0, -330}, {780, 330}}, "gallery_tutor",
                        type::kBody, colour::kText, "gallery_tutor");
  how->alignment = ui::TextAlignment::MiddleCenter;
  ShootingGalleryController* gp = &g;
  Action(
      "tutorOk_bt", card, {{0.5f, 0}, {0, 110}, {480, 140}}, colour::kMoney,
      [gp] { gp->HideTutor(); }, "ok", colour::kTextOnLight);
}

void BuildHud(Transform* canvas, ShootingGalleryController& g) {
  GameObject* hud = Box("galleryHud", canvas, {});
  hud->Rect()->StretchToParent();
  ShootingGalleryController* gp = &g;
  // A press anywhere on the gallery shoots where the pointer is; the HUD's own controls sit on it.
  ui::Image* area = Panel("shootArea", hud->transform, {}, Color::Clear());
  // Created before the rest of the HUD, so the later siblings lie above it and get their presses
  // first. It is fully transparent and serves only to catch input.
  area->gameObject->Rect()->StretchToParent();
  g.shootArea = area;
  // The shot hangs on onDown and the click handler is null, so it goes off on the press and not on
  // the release.
  look::Clickable(area, nullptr)->onDown.Add([gp] { gp->ShootAtPointer(); });

  // Runs once for the bottom edge and once for the top, so the bottom line comes first in
  // allRedLine. The offset of 30 is half the line's height of 60 and points inwards, which keeps
  // the strip along the edge.
  for (const float y : {0.0f, 1.0f}) {
    ui::Image* line = Deco(y > 0 ? "redLine_top" : "redLine_bottom", hud->transform,
                           {{0.5f, y}, {0, y > 0 ? -30.0f : 30.0f}, {1080, 60}}, Color::Clear());
    // Red with an alpha of 0: the lines stay invisible until something raises the alpha.
    line->color = {1, 0.2f, 0.2f, 0};
    g.allRedLine.push_back(line);
  }

  ui::Image* top = Deco("hud_top", hud->transform, {{0.5f, 1}, {0, -90}, {1040, 140}},
                        look::Rgb(0x0B1420, 0.75f), "panel");
  Rounded(top);
  g.lvlShootingGallery_label =
      look::Bold(Label("lvlShootingGallery_label", top->transform, {{0, 0.5f}, {170, 0}, {300, 90}},
                       "", type::kHeading, colour::kMoney));
  g.timer_label = look::Bold(Label("timer_label", top->transform, {{0.5f, 0.5f}, {}, {300, 110}},
                                   "00:00", type::kTitle, colour::kText));
  // Both fields point at one label, so text or colour set through either shows in the same place.
  g.timerEnd_label = g.timer_label;
  g.curTarget_label =
      look::Bold(Label("curTarget_label", top->transform, {{1, 0.5f}, {-180, 0}, {320, 90}}, "",
                       type::kHeading, colour::kText));

  ui::Image* bottom = Deco("hud_bottom", hud->transform, {{0.5f, 0}, {0, 90}, {1040, 150}},
                           look::Rgb(0x0B1420, 0.75f), "panel");
  Rounded(bottom);
  g.curCountBullets_label =
      look::Bold(Label("curCountBullets_label", bottom->transform, {{0, 0.5f}, {80, 0}, {120, 90}},
                       "", type::kTitle, colour::kMoney));
  // Both bars start at x 150 with the pivot on their left edge, so a change of width extends them
  // to the right and their left ends stay level. The current bar is created second and so covers
  // the maximum one.
  ui::Image* max = Deco("bullets_max", bottom->transform,
                        {{0, 0.5f}, {150, 0}, {23, 82}, {0, 0.5f}}, look::Rgb(0x3A4A5C));
  g.bullets_max = max;
  ui::Image* cur = Deco("bullets_cur", bottom->transform,
                        {{0, 0.5f}, {150, 0}, {23, 82}, {0, 0.5f}}, colour::kMoney);
  g.bullets_cur = cur;
  // The cartridges read one by one: a thin gap every 23 units, drawn over the bars.
  cur->type = ui::Image::Type::Simple;
  ui::Button* fire = MakeButton("fire_bt", hud->transform, {{1, 0}, {-140, 300}, {200, 200}},
                                colour::kAlert, nullptr, "", "circle");
  // Fires on the press, like the shoot area, but through Shoot and not ShootAtPointer, since the
  // pointer is on the button here and not on a target.
  fire->onDown.Add([gp] { gp->Shoot(); });
  Label("text", fire->transform, {{0.5f, 0.5f}, {}, {190, 80}}, "gallery_fire", type::kBody,
        colour::kText, "gallery_fire");

  GameObject* win = Box("win_PS", hud->transform, {{0.5f, 0.6f}, {}, {10, 10}});
  auto* ps = win->AddComponent<anim::ParticleSystem>();
  ps->playOnCreate = true;
  ps->looping = false;
  ps->duration = 2;
  // With no steady emission and no looping, the particles come from one burst of 140, which fits
  // under the limit of 200.
  ps->emissionRate = 0;
  ps->burstCount = 140;
  ps->maxParticles = 200;
  ps->shape = anim::EmitShape::Circle;
  ps->startSpeed = {300, 1000};
  ps->startSize = {12, 26};
  ps->startLifetime = {1.2f, 2.4f};
  ps->startColor = colour::kMoney;
  ps->fadeOut = true;
  win->SetActive(false);
  g.win_PS = win;

  hud->SetActive(false);
  // Must be the last entry when BuildGalleryWindows reads back(). Anything pushed after it before
  // then would be moved in the HUD's place.
  g.allObjectForToExitTheMode.push_back(hud);
}

// The three ways a round can end or pause. Each block has its own scope so that the name card can
// be reused.
void BuildResultWindows(Transform* canvas, ShootingGalleryController& g) {
  ShootingGalleryController* gp = &g;
  {
    Transform* card = Window("level_complete", canvas, {900, 980});
    g.level_complete = card->Parent()->gameObject;
    Title(card, -90, "gallery_complete", colour::kMoney);
    Label("lvl_caption", card, {{0.5f, 1}, {-60, -210}, {300, 70}}, "gallery_level", type::kBody,
          colour::kTextMuted, "gallery_level");
    g.lvl_label = look::Bold(Label("lvl_label", card, {{0.5f, 1}, {130, -210}, {160, 70}}, "",
                                   type::kHeading, colour::kMoney));
    // The light plate comes before the reward text, which is dark and has to be drawn over it.
    Rounded(Deco("plate", card, {{0.5f, 1}, {0, -430}, {780, 280}}, colour::kText, "panel"));
    g.reward_label = look::Bold(Label("reward_label", card, {{0.5f, 1}, {0, -430}, {740, 260}}, "",
                                      type::kHeading, colour::kTextOnLight));
    ui::Button* x4 = Action(
        "rewardAds_bt", card, {{0.5f, 0}, {0, 280}, {600, 140}}, colour::kVideo,
        [gp] { gp->GetRewardWithAds(); }, "gallery_x4");
    Deco("ico_video", x4->transform, {{0, 0.5f}, {70, 0}, {80, 80}}, colour::kText, "ico_video");
    // Collecting without a video passes a factor of 1; the video button above goes through its own
    // method.
    Action(
        "reward_bt", card, {{0.5f, 0}, {0, 110}, {600, 130}}, colour::kMoney,
        [gp] { gp->GetReward(1); }, "gallery_collect", colour::kTextOnLight);
  }
  {
    Transform* card = Window("revive_panel", canvas, {900, 1000});
    g.revive_panel = card->Parent()->gameObject;
    Title(card, -90, "gallery_time_up", colour::kAlert);
    // "15" is only the starting text; the label is handed to the controller to be updated.
    g.reviveTimer_label = look::Bold(Label(
        "reviveTimer_label", card, {{0.5f, 1}, {0, -270}, {300, 160}}, "15", 120, colour::kText));
    ui::Button* gems = Action(
        "reviveGems_bt", card, {{0.5f, 0}, {0, 440}, {600, 140}}, colour::kGem,
        [gp] { gp->GetReviveRewardWithGems(); }, "gallery_revive_gems", colour::kTextOnLight);
    Deco("ico_gem", gems->transform, {{0, 0.5f}, {70, 0}, {80, 80}}, Color::White(), "ico_gem");
    ui::Button* video = Action(
        "reviveAds_bt", card, {{0.5f, 0}, {0, 280}, {600, 140}}, colour::kVideo,
        [gp] { gp->GetReviveRewardWithAds(); }, "gallery_revive_video");
    Deco("ico_video", video->transform, {{0, 0.5f}, {70, 0}, {80, 80}}, colour::kText, "ico_video");
    Action(
        "reviveExit_bt", card, {{0.5f, 0}, {0, 110}, {600, 130}}, colour::kDisabled,
        [gp] { gp->ExitReviveWindow(); }, "gallery_no_thanks");
  }
  {
    Transform* card = Window("fail_panel", canvas, {900, 640});
    g.fail_panel = card->Parent()->gameObject;
    Title(card, -90, "gallery_failed", colour::kAlert);
    Label("fail_text", card, {{0.5f, 1}, {0, -260}, {760, 160}}, "gallery_fail_text", type::kBody,
          colour::kTextMuted, "gallery_fail_text");
    // Leaving from here closes the whole gallery, while the revive window's exit goes through
    // ExitReviveWindow.
    Action(
        "failClose_bt", card, {{0.5f, 0}, {0, 110}, {560, 130}}, colour::kAction,
        [gp] { gp->CloseShootingGallery(); }, "gallery_leave");
  }
}

}  // namespace

// BuildHud has to run before the reordering below, which takes the HUD from the controller's list.
void BuildGalleryWindows(MainScreen& s, ShootingGalleryController& g) {
  Transform* canvas = s.canvas;
  BuildHud(canvas, g);
  BuildChoicePanel(canvas, g);
  BuildTutorPanel(canvas, g);
  BuildResultWindows(canvas, g);
  // Under the shared windows (not enough gems, no video, the ad itself), which must open over
  // the gallery's own.
  if (GameObject* backdrop = canvas->gameObject->GetEngine().Find("blackScreenForWindow")) {
    // Each layer takes the backdrop's slot and pushes it up by one. With the backdrop at 7, the
    // six layers end at 7 to 12 and the backdrop at 13. The list runs from lowest to topmost, so
    // the HUD lies under the gallery's windows. Without a backdrop the layers stay where they were
    // created.
    int at = backdrop->transform->GetSiblingIndex();
    for (GameObject* layer : {g.allObjectForToExitTheMode.back(), g.choiceGunPanel, g.tutorPanel,
                              g.level_complete, g.revive_panel, g.fail_panel})
      layer->transform->SetSiblingIndex(at++);
  }

  // The opener on the main screen, in the left cluster of round openers (the right holds the
  // prestige, gun and step buttons): the lucky spin, the gallery, then the share prompt.
  ShootingGalleryController* gp = &g;
  // gunView is set while the gun screen is built, so that must come first; with a null view the
  // opener is silently left out.
  if (s.gunView)
    rewardui::Opener("gallery_bt", s.gunView, {{0, 1}, {235, -225}, {104, 104}}, "ico_scope",
                     colour::kAlert, [gp] { gp->OpenChoiceGunPanel(); });
}

}  // namespace vk::scenes
