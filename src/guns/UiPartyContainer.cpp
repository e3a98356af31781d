/*
 * Runs one part row of a gun: its price, purchases, income, lock and saved state. OnFirstFrame
 * loads the state and subscribes to money and language changes. Those changes just set
 * refreshDue_, and the next Tick redraws through RefreshNow, so many changes in a frame cost one
 * redraw. A press sets stateHold, and Tick then calls Upgrade at each repeat while the finger
 * stays on the button. Rows read each other's progress through the lists in Game().assembly,
 * because a row opens by the progress of the rows before it. Each row also makes two upgrade cards
 * and hands them to the UiController.
 */
#include "guns/UiPartyContainer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/Notation.h"
#include "core/UiController.h"
#include "device/SoundController.h"
#include "guns/CatalogueTemplates.h"
#include "guns/UiUpgradeContainer.h"
#include "localization/LocalizationController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/culture/Culture.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Haptics.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/view3d/Material.h"
#include "util/PoolManager.h"

namespace vk::guns {

using core::GameController;
using core::UiController;
using localization::LocalizationController;
using prefs::Prefs;

namespace {

// The scene pieces of a row are optional; these helpers let the code below skip a missing one.
void SetText(ui::Text* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

void SetActive(engine::GameObject* obj, bool active) {
  if (obj) obj->SetActive(active);
}

std::string General(float value) {
  return culture::FormatGeneral(value, culture::Current());
}

// Takes the name from the label as it now reads, so it is in whatever language the label shows.
std::string NameOf(const UiPartyContainer* row) {
  return row && row->name_label ? row->name_label->text : std::string();
}

// The row list of the gun on screen, or null while the rows are not built.
const std::vector<UiPartyContainer*>* RowsOnScreen() {
  const int gun = UiController::GetIdSelectedGun();
  if (gun < 0 || gun >= static_cast<int>(core::Game().assembly.allUiPartyContainers.size()))
    return nullptr;
  return &core::Game().assembly.allUiPartyContainers[static_cast<size_t>(gun)];
}

const UiPartyContainer* RowAt(const std::vector<UiPartyContainer*>& rows, int index) {
  if (index < 0 || index >= static_cast<int>(rows.size())) return nullptr;
  return rows[static_cast<size_t>(index)];
}

// Reaching the threshold exactly counts, and a missing row counts as not reached.
bool Reached(const UiPartyContainer* row, float threshold) {
  return row && row->curProgress >= threshold;
}

int SelectedGunId() {
  return core::Game().wallet.IdCurGunSelect ? core::Game().wallet.IdCurGunSelect->value : -1;
}

}  // namespace

// OnFirstFrame starts InvokeStart by this name, so the two strings must stay equal.
UiPartyContainer::UiPartyContainer() {
  RegisterInvokable("InvokeStart", [this] { InvokeStart(); });
}

// Gun ids start at 0, hence the + 1. For id -1 that would give 0 and wipe out the part of the
// price that grows with the level, so it counts as 1.
float UiPartyContainer::GunFactor() const {
  return id_gun == -1 ? 1.0f : static_cast<float>(id_gun + 1);
}

// Part 0 of gun 0 starts at 10 * 1 * 0.65 = 6.5, part 1 of gun 1 at 80 * 8 * 0.65 = 416. Gun 7
// uses the exponent 5 instead of 3, which makes its parts 64 times dearer than the common rule
// would.
float UiPartyContainer::StartPrice(int id, int idGun) {
  const float g = idGun == -1 ? 1.0f : static_cast<float>(idGun + 1);
  const float e = idGun == 7 ? 5.0f : 3.0f;
  const float base = std::pow(static_cast<float>(id + 1), 3.0f) * 10.0f;
  return base * std::pow(g, e) * 0.65f;
}

// The price of ten units at the present level; callers scale it by NextStep() / 10. For part 0 of
// gun 0 a level adds 43 * 0.65 = 27.95, so level 0 costs 6.5 and level 1 costs 34.45. startPrice
// must be set first, which LoadPrefs does.
float UiPartyContainer::GetPrice() const {
  const float perLevel = std::pow(static_cast<float>(id + 1), 2.5f) * 28.0f + 15.0f;
  return startPrice + (std::pow(GunFactor(), 1.85f) * (lvl * perLevel)) * 0.65f;
}

// Cuts the chosen step to what is left: at 95 of 100 with a step of 10 it gives 5. A full row
// gives 0, and its price is 0 too.
float UiPartyContainer::NextStep() const {
  const float rest = maxProgress - curProgress;
  const float x = static_cast<float>(core::Game().economy.GlobalSecondX);
  return x < rest ? x : rest;
}

// Part 2 of gun 0 stores its level under "lvl20". Players' saves use these names, so a change in
// the form or in a prefix would make their progress unreadable.
std::string UiPartyContainer::Key(const char* prefix) const {
  return prefix + std::to_string(id) + std::to_string(id_gun);
}

// Rounds down to a whole ten: a quarter of 1250 is 312.5 and becomes 310. The requirement text and
// the lock both use it, so the number shown is the number tested.
float UiPartyContainer::Threshold(float max, float share) {
  return static_cast<float>(static_cast<int>(max * share / 10.0f) * 10);
}

// About 77 percent of the maximum, rounded down to a ten: 1100 gives 846.2 and so 840.
float UiPartyContainer::ThresholdThird(float max) {
  return static_cast<float>(static_cast<int>(max / 1.3f / 10.0f) * 10);
}

// An untouched row gives a plain 0 and not MaskRange.Min. From the first unit on, the share of
// progress is mapped onto the range, so half the progress gives its middle.
float UiPartyContainer::DissolveAmount() const {
  if (curProgress == 0 || maxProgress <= 0) return 0;
  const float t = std::clamp(curProgress / maxProgress, 0.0f, 1.0f);
  return MaskRange.Min + (MaskRange.Max - MaskRange.Min) * t;
}

void UiPartyContainer::ApplyDissolve() {
  if (curGunMat) curGunMat->SetFloat(kDissolveAmount, DissolveAmount());
}

// The saved values come first because the dissolve, the lock check and IsComplete all read
// curProgress. startPrice is not saved; it is worked out anew from the two ids.
void UiPartyContainer::LoadPrefs() {
  lvl = Prefs::GetFloat(Key("lvl"), 0);
  // Stands in until the first RefreshInfo, which replaces curPrice with the price from GetPrice.
  const float defaultPrice = std::pow(static_cast<float>(id + 1), 3.0f) * 50.0f *
                             std::pow(static_cast<float>(id_gun + 1), 7.0f);
  curPrice = Prefs::GetFloat(Key("curPrice_"), defaultPrice);
  curProgress = Prefs::GetFloat(Key("curProgres"), 0);
  countMoneyInSeconds = Prefs::GetFloat(Key("countMoneyInSeconds"), 0);
  countMoneyInSecondsAdded = Prefs::GetFloat(Key("countMoneyInSecondsAdded"), 0);
  isFocus = Prefs::GetInt(Key("isFocus"), 0);
  startPrice = StartPrice(id, id_gun);
  ApplyDissolve();
  if (!upgradeWithMoney || !upgradeWithAds) InitUpgradeContainer();
  CheckeOpened();
  if (IsComplete()) SetActive(diamondIco, false);
}

// Writes the same keys that LoadPrefs reads, so a new field has to be added in both. Inside
// Upgrade these writes belong to the batch opened there.
void UiPartyContainer::SavePrefs() const {
  Prefs::SetFloat(Key("lvl"), lvl);
  Prefs::SetFloat(Key("curPrice_"), curPrice);
  Prefs::SetFloat(Key("curProgres"), curProgress);
  Prefs::SetFloat(Key("countMoneyInSeconds"), countMoneyInSeconds);
  Prefs::SetFloat(Key("countMoneyInSecondsAdded"), countMoneyInSecondsAdded);
  Prefs::SetInt(Key("isFocus"), isFocus);
  Prefs::SaveOrRetryLater();
}

void UiPartyContainer::Upgrade() {
  // The price, the raised income and the row's progress land in one commit: a kill between the
  // wallet's save and the row's would keep the charge and lose the step.
  auto batch = Prefs::Batch();
  // Reset before the money test, so a refused purchase also waits a full repeat interval before
  // the next try.
  pointerDownTimer = 0;
  // Priced for the units this very purchase buys: the step switch may have moved since the last
  // refresh, and the charge must always match what is granted.
  curPrice = GetPrice() * NextStep() / 10.0f;
  // The money must be more than the price, not equal to it. RedrawButton makes the same
  // comparison, and the two have to change together or the button would promise what is refused
  // here.
  if (curProgress < maxProgress && core::Game().wallet.curMoney > static_cast<double>(curPrice)) {
    sdk::Haptics::LightImpulse();
    device::SoundController::PlaySoundUpgrade();

    // Read before curProgress grows, since NextStep depends on what is left. Because the step is
    // cut to the rest, the last purchase lands on maxProgress and not beyond it.
    const float s = NextStep();
    curProgress += s;
    const bool completed = maxProgress <= curProgress;
    if (completed) DiamondFlight();

    countMoneyInSecondsAdded += countMoneyInSeconds * kofUpgrade;
    // Income is a whole multiple of ten. Part 0 of gun 0 gains floor(1) * 10 = 10 for ten units,
    // but for one unit floor(0.1) gives 0.
    float inc = std::floor((s / 10.0f) * std::pow(static_cast<float>(id + 1), 1.05f) *
                           std::pow(GunFactor(), 0.6f)) *
                10.0f;
    // Small steps that were rounded down to 0 still earn 1 a second; the negated test catches a
    // NaN as well.
    if (!(inc > 0)) inc = 1;
    countMoneyInSeconds = inc;
    core::Game().wallet.curMoneyInSecond += inc;
    GameController::SubtractMoney(curPrice);
    // A level is ten units, so a step of 1 adds 0.1 and GetPrice rises with each unit.
    lvl += s / 10.0f;
    // The first step of the tutorial ends with the thirtieth unit bought. The level is a sum of
    // tenths in float, which drifts below 3 after thirty of them: count whole units instead.
    if (id == 0 && core::Game().tutorial.curStepTutor == 2 && std::lround(lvl * 10.0f) >= 30 &&
        core::Game().tutorial.tutorHand) {
      // Step 2 is the one that UiController::ClickAddMoneyButton sets after the first taps. Moving
      // to 3 keeps this from running again on the next purchase.
      core::Game().tutorial.curStepTutor = 3;
      core::Game().tutorial.tutorHand->gameObject->SetActive(false);
      if (core::Game().ui)
        SetActive(core::Game().ui->unlockPartyInfoPanel_for_hand_firstUpgrade, false);
    }

    // Effects made under a hidden row would never start, and so never be cleared away.
    const bool onScreen = gameObject->ActiveInHierarchy();
    // onScreen is read once, before RefreshInfo redraws the row, and decides both for the burst
    // here and for the flying icon below.
    if (onScreen) PlayPurchaseEffects();
    // Must be set before RefreshInfo, which starts the collapse and picks the smooth form by this
    // flag.
    if (completed) _needSmoothCollapse = true;
    // Also works out the price of the next step, which RedrawButton below compares with the money
    // that is left.
    RefreshInfo(false);
    if (onScreen) FlyIcon();
    if (upgrade_bt) {
      engine::Transform* bt = upgrade_bt->transform;
      tween::NewSequence(upgrade_bt->gameObject)
          .Append(tween::Scale(bt, 1.2f, 0.1f))
          .Append(tween::Scale(bt, 1.0f, 0.1f));
    }
  }
  // Runs after a refused purchase too, so the button goes grey when the fresh price turned out too
  // high.
  RedrawButton();
  SavePrefs();
}

// Both effects come from the pool and are reset after the new parent is set, since their last use
// may have left another place, scale or turn. Without a burst the label is left out as well.
void UiPartyContainer::PlayPurchaseEffects() {
  engine::GameObject* burst = util::PoolManager::GetObject("ps_button_click");
  if (!burst) return;
  burst->transform->SetParent(pivotForParticle, false);
  burst->transform->SetLocalScale({0.1f, 0.1f, 0.1f});
  burst->transform->SetLocalPosition({0, 0, 0});
  burst->transform->SetLocalRotation(engine::Quaternion::Identity());
  // Switched on before Play, because a system under an inactive object would not start.
  burst->SetActive(true);
  if (auto* ps = burst->GetComponentInChildren<anim::ParticleSystem>()) ps->Play();

  engine::GameObject* label = util::PoolManager::GetObject("label");
  if (!label) return;
  label->transform->SetParent(upgrade_bt ? upgrade_bt->transform : transform, false);
  label->transform->SetLocalPosition({0, 0, 10});
  label->transform->SetLocalScale({1, 1, 1});
  label->transform->SetLocalRotation(engine::Quaternion::Identity());
  if (auto* text = label->GetComponentInChildren<ui::Text>(true))
    text->SetText("+" + std::to_string(core::Game().economy.GlobalSecondX));
}

void UiPartyContainer::DiamondFlight() {
  SetActive(diamondLabel, false);
  // The gem is the player's with the purchase that finished the part, in its commit: a game
  // closed or killed during the flight below must not lose it. The flight only shows it.
  GameController::AddGems(1);
  if (!diamondIco) return;
  engine::Transform* target = core::Game().ui ? core::Game().ui->icoDiamondMain : nullptr;
  engine::Transform* diamond = diamondIco->transform;
  // Moved out of the row, so that the row's collapse or hiding does not take the gem along.
  if (target) diamond->SetParent(target, true);
  const engine::Vector3 end = target ? target->Position() : diamond->Position();
  auto* controller = core::Game().ui;
  engine::GameObject* diamondObj = diamondIco;
  // The gem grows for 0.7 seconds, then travels and shrinks together for 1.5, so the callback
  // comes after 2.2 seconds.
  tween::NewSequence(diamondIco)
      .Append(tween::Scale(diamond, 2.5f, 0.7f))
      .Append(tween::Move(diamond, end, 1.5f).SetEase(tween::Ease::InOutSine))
      .Join(tween::Scale(diamond, 1.0f, 1.5f).SetEase(tween::Ease::InOutSine))
      .AppendCallback([diamondObj, controller] {
        // The screen may have been replaced during the flight. The kept pointer is used only if it
        // is still the current controller.
        diamondObj->SetActive(false);
        if (controller && core::Game().ui == controller) controller->PlayDiamondAnim();
      });
}

void UiPartyContainer::FlyIcon() {
  if (!ico) return;
  engine::GameObject* fly = util::PoolManager::GetObject("ICO");
  if (!fly) return;
  fly->transform->SetParent(ico->transform, false);
  engine::RectTransform* rect = fly->Rect();
  const engine::RectTransform* icoRect = ico->Rect();
  if (rect && icoRect) {
    rect->anchoredPosition = icoRect->anchoredPosition;
    rect->sizeDelta = icoRect->sizeDelta;
  }
  fly->transform->SetLocalScale({1, 1, 1});
  fly->transform->SetLocalPosition({1, 1, 1});
  fly->transform->SetLocalRotation(engine::Quaternion::Identity());
  // Only the height is animated; x and z are read back and passed on unchanged.
  const engine::Vector3 local = fly->transform->LocalPosition();
  tween::MoveLocal(fly->transform, {local.x, 110.1f, local.z}, 1.0f);
  auto* image = fly->GetComponentInChildren<ui::Image>(true);
  if (!image) return;
  image->sprite = ico->ActiveSprite();
  // The last flight left a pooled image at alpha 0, so it is made opaque before it fades again.
  image->color = engine::Color::White();
  tween::Fade(
      fly, [image] { return image->color; }, [image](engine::Color c) { image->color = c; }, 0.0f,
      1.0f);
}

// The timer starts at 1 and not 0, so the first Tick of a press buys at once as long as
// kHoldRepeatSeconds is no more than 1. The release sets it too, but there stateHold is false and
// Tick stops before it looks.
void UiPartyContainer::SetStateHold(bool _state) {
  stateHold = _state;
  pointerDownTimer = 1;
}

// Gathers what the row's texts are made from, so RefreshInfo can skip formatting when nothing has
// changed. A text that comes to depend on something new needs a field here, or it will go stale.
UiPartyContainer::ShownInputs UiPartyContainer::InputsNow() const {
  ShownInputs in;
  in.progress = curProgress;
  in.max = maxProgress;
  // Rounded down as in the label, so a change behind the decimal point causes no redraw.
  in.perSecond = std::floor(countMoneyInSeconds + countMoneyInSecondsAdded);
  in.price = curPrice;
  in.secondX = core::Game().economy.GlobalSecondX;
  // Read, not CurrentLanguage(): that one writes the default into the store when it is missing.
  in.language = prefs::Prefs::GetInt(LocalizationController::kLanguageKey, -1);
  in.notation = core::NotationGeneration();
  in.complete = IsComplete();
  in.culture = &culture::Current();
  // A gun's rows sit at id_gun + 1 in the list, which puts id -1 at index 0.
  const int gun = id_gun + 1;
  if (id < 2 || gun < 0 ||
      gun >= static_cast<int>(core::Game().assembly.allUiPartyContainers.size()))
    return in;
  const auto& rows = core::Game().assembly.allUiPartyContainers[static_cast<size_t>(gun)];
  for (int back = 1; back <= 3; ++back) {
    const UiPartyContainer* row = RowAt(rows, id - back);
    // The value -1 marks a missing row and keeps it apart from a row with no progress yet.
    in.required[back - 1][0] = row ? row->curProgress : -1;
    in.required[back - 1][1] = row ? row->maxProgress : -1;
  }
  return in;
}

// Redraws the row from its present values and may be called as often as needed. Texts are
// rewritten only when InputsNow differs from the last time; the fill, the price, the button and
// the animation are brought up to date on each call.
void UiPartyContainer::RefreshInfo(bool /*fromStart*/) {
  if (fillProgress && maxProgress > 0) fillProgress->SetFillAmount(curProgress / maxProgress);
  curPrice = GetPrice() * NextStep() / 10.0f;
  const ShownInputs now = InputsNow();
  const bool textsCurrent = shown_ && *shown_ == now;
  shown_ = now;
  if (!textsCurrent) {
    SetText(progress_label, General(curProgress) + "/" + General(maxProgress));
    SetText(cost_label, UiController::FormattingNum(
                            std::floor(countMoneyInSeconds + countMoneyInSecondsAdded)) +
                            " / " + LocalizationController::GetTranslate("sec"));
    SetText(seconds_label, "+" + std::to_string(core::Game().economy.GlobalSecondX));
  }

  if (!IsComplete()) {
    if (!textsCurrent) SetText(price_label, UiController::FormattingPrice(curPrice));
    RedrawButton();
    // Checked first so that a repeated refresh does not restart the animation.
    if (animator && !animator->IsInState("Normal")) animator->Play("Normal");
  } else {
    // The collapse plays once; after it the row stays collapsed. One just bought to the end
    // waits while the finger is at work over the list: the rows below would slide under it.
    if (animator && !animator->IsInState("Collapse") && !animator->IsInState("Collapsed")) {
      if (_needSmoothCollapse && PointerBusyOverList())
        collapseWaiting_ = true;
      else
        PlayCollapse();
    }
    if (!textsCurrent) {
      // Overwrites the progress and step texts set above, which are written for complete and
      // unfinished rows alike.
      const std::string max = LocalizationController::GetTranslate("max");
      SetText(progress_label, max);
      SetText(seconds_label, max);
      SetText(price_label, max);
    }
    if (seconds_label) seconds_label->color = _priceMaxColor;
    // Counts as already highlighted, so the row before it will not light its border any more.
    isFocus = 1;
  }

  // The first two rows are open from the start and have no requirement to show.
  if (id < 2 || textsCurrent) return;
  const int gun = id_gun + 1;
  if (gun < 0 || gun >= static_cast<int>(core::Game().assembly.allUiPartyContainers.size())) return;
  const auto& rows = core::Game().assembly.allUiPartyContainers[static_cast<size_t>(gun)];
  SetText(textForNeedOpen,
          RequirementText(RowAt(rows, id - 1), RowAt(rows, id - 2), RowAt(rows, id - 3)));
}

// The shares must match IsOpen: a quarter of the row before, half of the second before and
// ThresholdThird of the third before. If that third row has a maximum of 1000, its segment asks
// for 760.
std::string UiPartyContainer::RequirementText(const UiPartyContainer* prev1,
                                              const UiPartyContainer* prev2,
                                              const UiPartyContainer* prev3) const {
  // "Requires Torso 300/1200 ✓ · Head 550/1100 ✗": each part with the progress it needs out of
  // its whole, in a colour that reads on the cover and a mark that reads without the colour.
  const auto segment = [](const UiPartyContainer* row, float threshold) {
    const bool met = Reached(row, threshold);
    return std::string(met ? kMetColor : kUnmetColor) + NameOf(row) + " " +
           std::to_string(static_cast<int>(threshold)) + "/" +
           std::to_string(static_cast<int>(row->maxProgress)) + (met ? " \u2713" : " \u2717") +
           "</color>";
  };
  std::vector<std::string> parts;
  if (prev1) parts.push_back(segment(prev1, Threshold(prev1->maxProgress, 0.25f)));
  if (prev2) parts.push_back(segment(prev2, Threshold(prev2->maxProgress, 0.5f)));
  if (id >= 3 && prev3) parts.push_back(segment(prev3, ThresholdThird(prev3->maxProgress)));
  std::string joined;
  for (const std::string& part : parts) {
    // The separator goes in front of each part but the first, so none is left hanging at the end.
    if (!joined.empty()) joined += " \u00B7 ";
    joined += part;
  }
  return "<b>" + NameOf(this) + "</b>\n" +
         culture::Format(LocalizationController::GetTranslate("requires_part"), {joined});
}

// Beyond its answer this redraws the lock and can pass the highlight to the next row. For a gun
// that is not selected it returns false before touching anything.
bool UiPartyContainer::CheckeOpened() {
  const bool onScreen = id_gun == SelectedGunId();
  const std::vector<UiPartyContainer*>* rows = RowsOnScreen();
  if (!onScreen || !rows) return false;

  UiPartyContainer* next =
      id + 1 < static_cast<int>(rows->size()) ? (*rows)[static_cast<size_t>(id + 1)] : nullptr;
  // Tests the next row's opening rule from this row's place: this row is its first predecessor,
  // back1 its second and back2 its third. isFocus on the next row makes the highlight a one-time
  // event.
  if (id >= 3 && next && next->isFocus == 0) {
    const UiPartyContainer* back1 = RowAt(*rows, id - 1);
    const UiPartyContainer* back2 = RowAt(*rows, id - 2);
    if (Reached(this, Threshold(maxProgress, 0.25f)) &&
        Reached(back1, Threshold(back1 ? back1->maxProgress : 0, 0.5f)) &&
        Reached(back2, ThresholdThird(back2 ? back2->maxProgress : 0))) {
      // Ends the hold, so a finger still on the button does not go on spending here once the next
      // part has opened.
      stateHold = false;
      if (next->gameObject->ActiveInHierarchy()) next->SetAnimationSelected();
      isFocus = 1;
      next->isFocus = 1;
    }
  }

  if (id < 2) return true;
  const bool open = IsOpen();

  // The cover with its requirement text and the progress with its income label take turns: one
  // pair shows while the other is hidden.
  SetActive(blockPanel, !open);
  if (textForNeedOpen) textForNeedOpen->gameObject->SetActive(!open);
  SetActive(progress_bg, open);
  if (cost_label) cost_label->gameObject->SetActive(open);
  return open;
}

// Answers without changing anything, unlike CheckeOpened. Row 2 needs a quarter of row 1 and half
// of row 0; row 3 needs a quarter of row 2, half of row 1 and ThresholdThird of row 0. A missing
// predecessor keeps the row closed.
bool UiPartyContainer::IsOpen() const {
  const std::vector<UiPartyContainer*>* rows = RowsOnScreen();
  if (id_gun != SelectedGunId() || !rows) return false;
  if (id < 2) return true;
  const UiPartyContainer* r1 = RowAt(*rows, id - 1);
  const UiPartyContainer* r2 = RowAt(*rows, id - 2);
  bool open = r1 && r2 && Reached(r1, Threshold(r1->maxProgress, 0.25f)) &&
              Reached(r2, Threshold(r2->maxProgress, 0.5f));
  if (id >= 3) {
    const UiPartyContainer* r3 = RowAt(*rows, id - 3);
    open = open && r3 && Reached(r3, ThresholdThird(r3->maxProgress));
  }
  return open;
}

// Uses curPrice as it stands, so it belongs after RefreshInfo when the level or the step has
// changed.
void UiPartyContainer::RedrawButton() {
  if (!upgrade_bt) return;
  upgrade_bt->interactable =
      curProgress < maxProgress && core::Game().wallet.curMoney > static_cast<double>(curPrice);
  if (IsComplete()) return;  // the complete row's colours are its own
  const engine::Color caption = upgrade_bt->interactable ? _priceNormalColor : _priceDisabledColor;
  if (price_label) price_label->color = caption;
  if (seconds_label) seconds_label->color = caption;
}

// Takes the old bonus out of the wallet's rate before the new one goes in, so it is not counted
// twice. With kofUpgrade at 1 and a bonus of 100, a _count of 0.25 gives a factor of 1.25, a bonus
// of 125 and a rate 25 higher.
void UiPartyContainer::AddedSeconds(float _count) {
  kofUpgrade += _count;
  core::Game().wallet.curMoneyInSecond -= countMoneyInSecondsAdded;
  countMoneyInSecondsAdded *= kofUpgrade;
  core::Game().wallet.curMoneyInSecond += countMoneyInSecondsAdded;
}

// Makes the row's two cards, one bought with money and one with an ad. Callers check both pointers
// first, so a row that has its pair does not make another. Without a controller or a registered
// template it leaves them null for a later try.
void UiPartyContainer::InitUpgradeContainer() {
  UiController* controller = core::Game().ui;
  if (!controller || !gameObject) return;
  engine::Engine& engine = gameObject->GetEngine();
  if (!engine.HasTemplate(upgradeContainerTemplate)) return;

  const std::string name = NameOf(this);
  const std::string ammo = LocalizationController::GetTranslate("ammo");
  UiUpgradeContainer* made[2] = {nullptr, nullptr};
  for (int k = 0; k < 2; ++k) {
    engine::GameObject* obj = engine.Instantiate(upgradeContainerTemplate, controller->middlePanel);
    if (!obj) return;
    obj->transform->SetLocalScale({1, 1, 1});
    obj->transform->SetLocalRotation(engine::Quaternion::Identity());
    obj->transform->SetLocalPosition({0, 0, 0});
    made[k] = obj->GetComponent<UiUpgradeContainer>();
    if (!made[k]) {
      engine::Destroy(obj);
      return;
    }
  }
  // Stored only after both cards were made, so the two pointers are set together.
  upgradeWithMoney = made[0];
  upgradeWithAds = made[1];
  const std::string suffix = "_" + std::to_string(id) + "_" + std::to_string(id_gun);
  upgradeWithMoney->gameObject->name = "SlotMoney" + suffix;
  upgradeWithAds->gameObject->name = "SlotAds" + suffix;
  SetText(upgradeWithMoney->infoText, ammo + " " + name);
  SetText(upgradeWithAds->infoText, "25%  " + ammo + " " + name);
  // The card keeps its icon box: the row's icon stretches inside its own frame, and its size
  // there says nothing about the card's.
  for (UiUpgradeContainer* slot : made)
    if (slot->ico && ico) slot->ico->sprite = ico->ActiveSprite();
  // Type and owner are set before the controller gets the cards, because CheckCanUpgrade loads and
  // questions whatever is in its list.
  upgradeWithMoney->curTypeUpgrade = typeUpgrade::partyUpgrade;
  upgradeWithAds->curTypeUpgrade = typeUpgrade::partyUpgrade_ads;
  upgradeWithMoney->self_party_container = this;
  upgradeWithAds->self_party_container = this;
  SetActive(upgradeWithAds->bt_for_ads, true);
  controller->allUiUpgradeContainer.push_back(upgradeWithMoney);
  controller->allUiUpgradeContainer.push_back(upgradeWithAds);
  upgradeWithMoney->gameObject->SetActive(false);
  upgradeWithAds->gameObject->SetActive(false);
}

// A second chance, one second after the first frame, for a row whose cards could not be made in
// LoadPrefs.
void UiPartyContainer::InvokeStart() {
  if (!upgradeWithMoney || !upgradeWithAds) InitUpgradeContainer();
}

// The border reaches its yellow in 0.9 seconds, holds it until second 3 and is clear again at
// second 5. The object stays active but invisible, and a new call colours it again.
void UiPartyContainer::SetAnimationSelected() {
  if (!border) return;
  border->gameObject->SetActive(true);
  ui::Image* frame = border;
  const auto get = [frame] { return frame->color; };
  const auto set = [frame](engine::Color c) { frame->color = c; };
  tween::ColorTo(border->gameObject, get, set,
                 {255.0f / 255.0f, 239.0f / 255.0f, 0.0f, 235.0f / 255.0f}, 0.9f);
  tween::Fade(border->gameObject, get, set, 0.0f, 2.0f).SetDelay(3.0f);
}

void UiPartyContainer::OnEnable() {
  // The first enabling comes before the saved values are loaded, so OnFirstFrame does that first
  // subscription itself.
  if (started_) Subscribe();
  // Back from another tab: a collapse that waited for the finger is no longer under it.
  if (collapseWaiting_) {
    _needSmoothCollapse = false;
    PlayCollapse();
  }
}

// A hidden row stops listening. Nothing is lost by that, since Subscribe asks for a full refresh
// on the way back.
void UiPartyContainer::OnDisable() {
  Unsubscribe();
  if (collapseWaiting_) _needSmoothCollapse = false;
}

// Clears the waiting flag first, so Tick does not start the same collapse again.
void UiPartyContainer::PlayCollapse() {
  collapseWaiting_ = false;
  if (animator) animator->Play(_needSmoothCollapse ? "Collapse" : "Collapsed");
}

// A pointer counts as busy while it is held or until it has been quiet for kCollapseSettleSeconds,
// and then only inside the list's box. If the list has no box to test, the answer is busy, which
// delays the collapse until the pointer settles.
bool UiPartyContainer::PointerBusyOverList() const {
  const engine::Input& input = gameObject->GetEngine().input;
  if (!input.PointerSeen()) return false;
  if (!input.PointerHeld() && pointerQuiet_ >= kCollapseSettleSeconds) return false;
  const engine::Transform* list = transform->Parent();
  const engine::RectTransform* box = list ? list->AsRect() : nullptr;
  if (!box) return true;
  engine::Vector3 c[4];
  // Corners 0 and 2 are opposite ones, lower left and upper right, and so give both limits on each
  // axis.
  box->GetWorldCorners(c);
  const engine::Vector2 p = input.PointerPosition();
  return p.x >= c[0].x && p.x <= c[2].x && p.y >= c[0].y && p.y <= c[2].y;
}

// Loading comes before Subscribe, so the first refresh works with saved values and not with the
// defaults.
void UiPartyContainer::OnFirstFrame() {
  if (!animator) animator = GetComponent<anim::Animator>();
  LoadPrefs();
  SetText(progress_label, General(curProgress) + "/" + General(maxProgress));
  // The label above was written past the shown_ check; an empty shown_ makes the first RefreshInfo
  // write all the texts.
  shown_.reset();
  started_ = true;
  Subscribe();
  if (fillProgress && maxProgress > 0) fillProgress->SetFillAmount(curProgress / maxProgress);
  Invoke("InvokeStart", 1.0f);
}

bool UiPartyContainer::RowHolding() const {
  // Only a finger held on this row's own button: one held anywhere else on the screen (or on a
  // button that stopped listening) must not keep buying here.
  return upgrade_bt && upgrade_bt->IsPressed();
}

// The refresh comes before the hold, because CheckeOpened may end the hold and should do so before
// another purchase in the same frame.
void UiPartyContainer::Tick() {
  ApplyDissolve();
  if (refreshDue_) RefreshNow();
  const engine::Input& input = gameObject->GetEngine().input;
  // A press, a release or a movement starts the quiet time again. It is counted in unscaled time,
  // so it goes on even when game time is slowed or stopped.
  if (input.PointerHeld() || input.PointerDown() || input.PointerUp() ||
      input.PointerDelta().x != 0 || input.PointerDelta().y != 0)
    pointerQuiet_ = 0;
  else
    pointerQuiet_ += engine::Time::UnscaledDeltaTime();
  if (collapseWaiting_ && !PointerBusyOverList()) PlayCollapse();
  if (!stateHold || !RowHolding()) return;
  // Grows only while this row's button is held; Upgrade sets it back to 0 and so spaces the
  // purchases.
  pointerDownTimer += engine::Time::DeltaTime();
  if (pointerDownTimer >= kHoldRepeatSeconds) Upgrade();
}

// Keeps what changed without a purchase, such as isFocus or the bonus from AddedSeconds.
void UiPartyContainer::OnAppQuit() {
  SavePrefs();
}

void UiPartyContainer::Subscribe() {
  // Changes that came while the row was not listening are caught up on the next Tick.
  refreshDue_ = true;
  moneyChanges_.Subscribe([this] { refreshDue_ = true; });
  // A second call must not add a second handler, since there is one token and Unsubscribe can
  // remove just that one.
  if (!languageToken_)
    languageToken_ = LocalizationController::OnLanguageChanged.Add([this] { refreshDue_ = true; });
}

// The handlers capture this row, so they have to be gone before it is. The token is cleared so
// that the next Subscribe adds a new one.
void UiPartyContainer::Unsubscribe() {
  moneyChanges_.Unsubscribe();
  if (languageToken_) LocalizationController::OnLanguageChanged.Remove(*languageToken_);
  languageToken_.reset();
}

void UiPartyContainer::RefreshNow() {
  // Cleared first, so that a change reported during the refresh gets a pass of its own on the next
  // Tick.
  refreshDue_ = false;
  RefreshInfo(false);
  CheckeOpened();
  RedrawButton();
}

}  // namespace vk::guns
