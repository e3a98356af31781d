#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/UiController.h"
#include "device/SoundController.h"
#include "guns/Catalogue.h"
#include "guns/CatalogueTemplates.h"
#include "guns/ChooseGunBT.h"
#include "guns/RowTemplate.h"
#include "guns/ScreenTemplates.h"
#include "guns/SlotTemplate.h"
#include "guns/UiPartyContainer.h"
#include "guns/UiUpgradeContainer.h"
#include "guns/UnlockWindow.h"
#include "localization/LocalizationController.h"
#include "platform/engine/EngineCore.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Haptics.h"
#include "platform/ui/Canvas.h"
#include "rewards/flybox/FlyRewardController.h"
#include "services/AdsController.h"

namespace vk::guns::testing {

// The wallet and the main-screen controller on one object, as in the main scene, with the real
// catalogue, gun models, row and slot templates. Saved state goes into the store before Build().
class ScreenFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  engine::Engine engine{7};
  Catalogue catalogue;
  engine::GameObject* canvas = nullptr;
  core::GameController* wallet = nullptr;
  core::UiController* ui = nullptr;
  std::vector<UiUpgradeContainer*> tabSlots;

  void SetUp() override {
    engine.MakeCurrent();
    prefs::Prefs::Bind(nullptr);
    core::StartNewGame();
    sdk::Attribution::ResetStatics();
    sdk::Haptics::ResetStatics();
    CatalogueResult loaded = LoadCatalogue();
    ASSERT_TRUE(loaded) << loaded.error();
    catalogue = *loaded;
  }

  void TearDown() override { core::StartNewGame(); }

  // The first frame builds every row; `settle` also runs the start-up steps (1 s later).
  void Build(bool settle = true) {
    RegisterGunTemplates(engine, catalogue);
    RegisterRowTemplate(engine);
    RegisterSlotTemplate(engine);
    canvas = ui::CreateCanvas(engine, "Canvas");
    engine::GameObject* middle =
        engine.CreateObject("middlePanel", canvas->transform, engine::TransformKind::Rect);
    engine::GameObject* controller = engine.CreateObject("controller");
    wallet = controller->AddComponent<core::GameController>();
    ui = controller->AddComponent<core::UiController>();
    wallet->allGuns = TemplateNames(catalogue);
    ui->middlePanel = middle->transform;
    tabSlots = BuildUpgradeTabSlots(engine, middle->transform);
    ui->allUiUpgradeContainer = tabSlots;
    ui->blackScreenForWindow =
        engine.CreateObject("blackScreenForWindow", canvas->transform, engine::TransformKind::Rect);
    ui->blackScreenForWindow->SetActive(false);
    engine.Step(kFrame);
    if (settle) Step(1.2);
  }

  void Step(double seconds) { engine.StepSeconds(seconds, kFrame); }

  // The row maximum the assembly screen gives part `i` of gun index `g`.
  float MaxProgress(int g, int i) const {
    const GunPartyInPrefab& part =
        catalogue.guns[static_cast<size_t>(g)].parts[static_cast<size_t>(i)].party;
    return part.stepProgress * static_cast<float>((i + 1) * part.countSteps + 100);
  }
  // Stores row `i` of gun index `g` as complete (or at `progress`) before Build().
  void SaveProgress(int g, int i, float progress) {
    prefs::Prefs::SetFloat("curProgres" + std::to_string(i) + std::to_string(g - 1), progress);
  }
  void SaveComplete(int g, int i) { SaveProgress(g, i, MaxProgress(g, i)); }
  int PartType(int g, int i) const {
    return static_cast<int>(
        catalogue.guns[static_cast<size_t>(g)].parts[static_cast<size_t>(i)].party.curTypeParty);
  }

  static const std::vector<UiPartyContainer*>& Rows(int g) {
    return core::Game().assembly.allUiPartyContainers[static_cast<size_t>(g)];
  }
  // Row ids of gun index `g` whose objects are shown.
  static std::vector<int> ShownRows(int g) {
    std::vector<int> ids;
    for (const UiPartyContainer* row : Rows(g))
      if (row->gameObject->ActiveSelf()) ids.push_back(row->id);
    return ids;
  }
  static void Select(int gunId) { core::Game().wallet.IdCurGunSelect->value = gunId; }
};

}  // namespace vk::guns::testing
