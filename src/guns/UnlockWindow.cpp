/*
 * Sells one locked gun at a time, for money or for gems. Opening the window picks a row from a
 * fixed price table and keeps its id and both prices in the window; the two purchase paths later
 * read those fields, so OpenMe has to run before either. Each path checks the wallet, then stores
 * the unlock and the charge inside one preferences batch, and closes the window. Wallet changes
 * arrive through a subscription that repaints the buttons for as long as the component lives.
 */
#include "guns/UnlockWindow.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "core/GameController.h"
#include "core/UiController.h"
#include "look/Look.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Analytics.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsController.h"

namespace vk::guns {

namespace {

constexpr float kWindowTweenSeconds = 0.3f;

struct PriceRow {
  const char* name;
  double money;
  float gems;
  // A pointer to member, because the table is shared while the sprite name is read from the window
  // being opened.
  std::string UnlockWindow::*icon;
};

// Gun id 8 is always unlocked, so the window never opens for it.
const PriceRow* FindPrice(int gunId) {
  // Static, so the row pointer handed out stays valid after the call returns.
  static const std::pair<int, PriceRow> kPrices[] = {
      {-1, {"T 800", 1500000.0, 30, &UnlockWindow::_airPodsIcon}},
      {0, {"R2-D2", 1500000.0, 30, &UnlockWindow::_cameraIcon}},
      {1, {"ARM", 15000000.0, 60, &UnlockWindow::_phoneIcon}},
      {2, {"Air", 500000000.0, 150, &UnlockWindow::_jlbIcon}},
      {3, {"Tank", 10000000000.0, 300, &UnlockWindow::_gameStationIcon}},
      {4, {"RBM", 20000000000.0, 400, &UnlockWindow::_microwaveIcon}},
      {5, {"RBW", 40000000000.0, 500, &UnlockWindow::_droneIcon}},
      {6, {"D.O.G", 80000000000.0, 600, &UnlockWindow::sfg_102}},
      {7, {"NAO", 320000000000.0, 800, &UnlockWindow::spas_12_icon}},
      {9, {"SPAS-12", 250000000.0, 90, &UnlockWindow::spas_12_icon}},
  };
  for (const auto& [key, row] : kPrices)
    if (key == gunId) return &row;
  return nullptr;
}

std::string GunKey(int gunId) {
  return "Gun_" + std::to_string(gunId);
}

}  // namespace

void UnlockWindow::OnCreate() {
  Instance() = this;
  // The handler captures this, so OnDestroy has to unsubscribe before the window goes away.
  moneyChanges_.Subscribe([this] { RedrawButtons(); });
}

void UnlockWindow::RedrawButtons() {
  // The rows' look for what cannot be bought: the money button greys and takes no press. The gem
  // button stays pressable, since it leads to more gems, but shows that it falls short.
  if (btUnlock) {
    // The same strict comparison as in BuyGun, so the button is pressable just when a press would
    // buy.
    if (auto* button = btUnlock->GetComponent<ui::Button>())
      button->interactable = _cost < core::Game().wallet.curMoney;
  }
  if (btUnlockWithGems) {
    if (auto* face = btUnlockWithGems->GetComponent<ui::Image>()) {
      const bool enough = _costGems <= static_cast<float>(core::Game().wallet.curGems);
      face->color = enough ? gemsFaceColor : look::colour::kDisabled;
    }
  }
}

void UnlockWindow::OnFirstFrame() {
  uiController = core::Game().ui;
}

void UnlockWindow::OnDestroy() {
  moneyChanges_.Unsubscribe();
  // Another window may have registered itself since; its entry must stay.
  if (Instance() == this) Instance() = nullptr;
}

void UnlockWindow::OpenMe(int gunId, ChooseGunBT* button) {
  tween::Scale(transform, 1.0f, kWindowTweenSeconds);
  if (backdrop) backdrop->SetActive(true);
  id = gunId;
  linkBt = button;
  if (btUnlock) btUnlock->SetActive(true);
  if (btUnlockWithGems) btUnlockWithGems->SetActive(true);
  if (bgIcoImage) bgIcoImage->SetEnabled(true);

  // An id outside the table keeps what the previous opening showed.
  if (const PriceRow* row = FindPrice(gunId)) {
    if (nameGun) nameGun->SetText(row->name);
    if (icon) icon->overrideSprite = this->*(row->icon);
    _cost = row->money;
    _costGems = row->gems;
  }
  if (cost) cost->SetText(core::UiController::FormattingNum(_cost));
  if (costGems) costGems->SetText(fmt::format("{}", _costGems));
  // Comes after the prices are set, since it compares them with the wallet.
  RedrawButtons();
}

void UnlockWindow::CloseMe() {
  // Closing only shrinks the window; it stays subscribed to money changes until it is destroyed.
  tween::Scale(transform, 0.0f, kWindowTweenSeconds);
  if (backdrop) backdrop->SetActive(false);
}

void UnlockWindow::UnlockOpenGun() {
  // Read before the flag is written below, so the event goes out only when gun 1 was still locked.
  if (id == 1 && prefs::Prefs::GetInt(GunKey(1), 0) == 0)
    sdk::Attribution::TrackEvent("Progress2", {{"Progress2", "OpenSecondGun"}});
  prefs::Prefs::SetInt(GunKey(id), 1);

  auto& selection = core::Game().wallet.IdCurGunSelect;
  // The selection may not exist yet; it is created with -1 and takes the new id right after.
  if (!selection) selection.emplace("IdCurGunSelect", -1);
  selection->value = id;
  if (!uiController) uiController = core::Game().ui;
  if (uiController) {
    uiController->ShowChosenGun(false);
    uiController->OpenChooseGunPanel(false);
  }
}

void UnlockWindow::BuyGun() {
  if (!(_cost < core::Game().wallet.curMoney)) return;
  {
    // The price and the unlocked gun: one commit.
    auto batch = prefs::Prefs::Batch();
    UnlockOpenGun();
    core::GameController::SubtractMoney(_cost);
  }
  // Outside the block, so the batch has already ended when the window closes.
  CloseMe();
}

void UnlockWindow::BuyGunWithGems() {
  if (_costGems > static_cast<float>(core::Game().wallet.curGems)) {
    if (services::AdsController::Instance())
      services::AdsController::Instance()->OpenBuyMoreWindow();
    CloseMe();
    return;
  }
  {
    // The gems and the unlocked gun: one commit.
    auto batch = prefs::Prefs::Batch();
    // The table's gem prices are whole numbers, so the cast loses nothing: 30.0 becomes 30.
    core::GameController::SubtractGems(static_cast<int>(_costGems));
    UnlockOpenGun();
    core::GameController::SavePrefs();
  }
  CloseMe();
}

}  // namespace vk::guns
