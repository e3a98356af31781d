#pragma once

#include <gtest/gtest.h>

#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/CoinController.h"
#include "guns/EffectTemplates.h"
#include "guns/SlotTemplate.h"
#include "guns/UiPartyContainer.h"
#include "guns/UiUpgradeContainer.h"
#include "localization/LocalizationController.h"
#include "platform/engine/EngineCore.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Haptics.h"
#include "platform/ui/Canvas.h"
#include "rewards/flybox/FlyRewardController.h"
#include "services/AdsController.h"

namespace vk::testing {

// A bare engine with the slot and effect templates, a canvas and a fresh store; nothing else of
// the main scene, so each test builds only what it looks at.
class SlotsFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    prefs::Prefs::Bind(nullptr);
    core::StartNewGame();
    localization::LocalizationController::ResetStatics();
    sdk::Haptics::ResetStatics();
    guns::RegisterSlotTemplate(engine);
    guns::RegisterEffectTemplates(engine);
    canvas = ui::CreateCanvas(engine, "Canvas");
  }

  void TearDown() override { core::Game().wallet.OnRefreshReceived.Clear(); }

  void Frames(int n) { engine.StepFrames(n, kFrame); }
  void Seconds(double s) { engine.StepSeconds(s, kFrame); }

  // A tab slot of `type`, active and started.
  guns::UiUpgradeContainer* TabSlot(guns::typeUpgrade type) {
    engine::GameObject* obj = engine.Instantiate(guns::kSlotTemplate, canvas->transform);
    auto* slot = obj->GetComponent<guns::UiUpgradeContainer>();
    slot->curTypeUpgrade = type;
    obj->SetActive(true);
    Frames(1);
    return slot;
  }

  // A part row on a sleeping object: only its identity and income factor are used.
  guns::UiPartyContainer* Row(int id, int idGun = -1) {
    engine::GameObject* obj = engine.CreateObject("Row_" + std::to_string(id), canvas->transform);
    obj->SetActive(false);
    auto* row = obj->AddComponent<guns::UiPartyContainer>();
    row->id = id;
    row->id_gun = idGun;
    return row;
  }

  // A slot made the way a row makes its own: created hidden, told its type and row, shown later.
  guns::UiUpgradeContainer* PartSlot(guns::typeUpgrade type, guns::UiPartyContainer* row,
                                     bool show = true) {
    engine::GameObject* obj = engine.Instantiate(guns::kSlotTemplate, canvas->transform);
    auto* slot = obj->GetComponent<guns::UiUpgradeContainer>();
    slot->curTypeUpgrade = type;
    slot->self_party_container = row;
    obj->SetActive(false);
    if (show) {
      obj->SetActive(true);
      Frames(1);
    }
    return slot;
  }

  engine::Engine engine{42};
  engine::GameObject* canvas = nullptr;
};

}  // namespace vk::testing
