#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/RowTemplate.h"
#include "guns/UiPartyContainer.h"
#include "platform/engine/EngineCore.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Haptics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace vk::guns::testing {

// A canvas, a main-screen controller that never wakes (only its fields and statics are used) and
// rows built from the real row template, registered as the rows of their gun.
class RowFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr int kGunCount = 11;

  engine::Engine engine{7};
  engine::GameObject* canvas = nullptr;
  core::UiController* ui = nullptr;

  void SetUp() override {
    prefs::Prefs::Bind(nullptr);
    core::StartNewGame();
    sdk::Haptics::ResetStatics();
    core::Game().wallet.IdCurGunSelect.emplace("IdCurGunSelect", -1);
    canvas = ui::CreateCanvas(engine, "Canvas");
    // GetIdSelectedGun counts the gun models; the rows only need the count.
    for (int g = 0; g < kGunCount; ++g)
      core::Game().wallet.allGunsCreate.push_back(engine.CreateObject("gun_" + std::to_string(g)));
    core::Game().assembly.allUiPartyContainers.resize(kGunCount);

    engine::GameObject* holder = engine.CreateObject("UiController");
    holder->SetActive(false);
    ui = holder->AddComponent<core::UiController>();
    core::Game().ui = ui;
    engine::GameObject* gem =
        engine.CreateObject("icoDiamondMain", canvas->transform, engine::TransformKind::Rect);
    gem->Rect()->anchoredPosition = {400, 850};
    ui->icoDiamondMain = gem->transform;
    ui->middlePanel =
        engine.CreateObject("middlePanel", canvas->transform, engine::TransformKind::Rect)
            ->transform;
    RegisterRowTemplate(engine);
  }

  void TearDown() override { core::StartNewGame(); }

  // Built as the assembly screen builds a row, then one frame so that its OnFirstFrame has run.
  UiPartyContainer* MakeRow(int id, int gunId, float maxProgress, const std::string& name = "",
                            bool step = true) {
    engine::GameObject* obj = engine.Instantiate(kRowTemplateName, ui->middlePanel);
    auto* row = obj->GetComponent<UiPartyContainer>();
    row->id = id;
    row->id_gun = gunId;
    row->maxProgress = maxProgress;
    row->name_label->text = name.empty() ? "part" + std::to_string(id) : name;
    auto& rows = core::Game().assembly.allUiPartyContainers[static_cast<size_t>(gunId + 1)];
    rows.push_back(row);
    row->uiController = ui;
    row->LoadPrefs();
    if (step) engine.Step(kFrame);
    return row;
  }

  void Step(double seconds) { engine.StepSeconds(seconds, kFrame); }
};

}  // namespace vk::guns::testing
