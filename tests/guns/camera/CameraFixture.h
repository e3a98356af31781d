#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/GunPartyPrefab.h"
#include "platform/engine/EngineCore.h"
#include "platform/prefs/Prefs.h"
#include "rewards/gallery/ShootingGalleryController.h"

namespace vk::guns::testing {

inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Degrees of the turn that takes one rotation onto the other, either sign of either. In double:
// near zero the arc cosine of a float dot product cannot tell a few hundredths of a degree apart.
inline float AngleBetween(engine::Quaternion a, engine::Quaternion b) {
  const auto length = [](engine::Quaternion q) {
    return std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
  };
  const double dot =
      std::fabs(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w) /
      (length(a) * length(b));
  return float(2 * std::acos(std::min(1.0, dot)) * 180 / 3.14159265358979);
}

inline void ExpectSameTurn(engine::Quaternion a, engine::Quaternion b, float tolDegrees = 0.05f) {
  EXPECT_LT(AngleBetween(a, b), tolDegrees);
}

// Two guns of five camera stops each, the gun view camera and the turning pivot; the second gun
// is the selected one. Stop k of gun g sits at (10g + k, k, -5) turned k × 10° about y.
class CameraFixture : public ::testing::Test {
 protected:
  engine::Engine engine{3};
  core::UiController* ui = nullptr;
  std::vector<DataPivotForCam> stops;
  engine::Transform* camera = nullptr;
  engine::Transform* pivot = nullptr;
  const engine::Vector3 cameraStart{0, 3, -20};

  void SetUp() override {
    engine.MakeCurrent();
    prefs::Prefs::Bind(nullptr);
    core::StartNewGame();
    gallery::ShootingGalleryController::Instance() = nullptr;
    for (int g = 0; g < 2; ++g) {
      core::Game().wallet.allGunsCreate.push_back(engine.CreateObject("gun" + std::to_string(g)));
      DataPivotForCam& gun = stops.emplace_back();
      for (int k = 0; k < 5; ++k) {
        engine::GameObject* stop = engine.CreateObject("stop");
        stop->transform->SetPosition({float(10 * g + k), float(k), -5});
        stop->transform->SetEulerAngles({0, float(10 * k), 0});
        gun.allPivotForCamGun.push_back(stop);
      }
    }
    core::Game().wallet.IdCurGunSelect.emplace("IdCurGunSelect", 0);
    camera = engine.CreateObject("_cameraGun")->transform;
    camera->SetPosition(cameraStart);
    pivot = engine.CreateObject("pivotForGun")->transform;
    ui = engine.CreateObject("controller")->AddComponent<core::UiController>();
    ui->_cameraGun = camera;
    ui->allPivotForCamGun = &stops;
    ui->rotator = pivot;
    ui->camSpeedFlow = 2;
  }

  void TearDown() override {
    gallery::ShootingGalleryController::Instance() = nullptr;
    core::StartNewGame();
  }

  // What a category tab leaves behind (the assembly screen's switch).
  static void ShowCategory(int view) {
    core::Game().assembly.curTypeGunPartyInPrefab = view;
    core::Game().assembly.curTypeGunPartyInPrefab_before = view;
    core::Game().assembly.animationCompletedPlayed = view == 5;
    core::Game().assembly.fullscreenModeState = view == 5;
  }
  const engine::Transform& Stop(int k) const {
    return *stops[1].allPivotForCamGun[size_t(k)]->transform;
  }
  void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) ui->UpdateGunCamera(dt);
  }
  void ExpectAtStop(int k) const {
    ExpectNear(camera->Position(), Stop(k).Position(), 1e-3f);
    ExpectSameTurn(camera->Rotation(), Stop(k).Rotation());
  }
};

}  // namespace vk::guns::testing
