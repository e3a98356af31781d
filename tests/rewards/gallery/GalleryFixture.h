#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "MainSceneScriptFixture.h"
#include "app/AdsCommands.h"
#include "core/UiController.h"
#include "guns/UiPartyContainer.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Canvas.h"
#include "platform/view3d/Camera.h"
#include "rewards/gallery/ShootingGalleryController.h"
#include "rewards/gallery/ShootingRangeObject.h"

namespace vk::gallery::test {

// The real main scene with its gallery, played through the script's pointer commands.
class GalleryFixture : public app::test::MainSceneScriptFixture {
 protected:
  void SetUp() override {
    MainSceneScriptFixture::SetUp();
    app::RegisterAdsCommands();
  }

  ShootingGalleryController& G() { return *ShootingGalleryController::Instance(); }

  void Must(std::string_view script) {
    const Outcome out = Run(script);
    ASSERT_TRUE(out.ok) << out.message << "\n" << script;
  }

  // Every row of the main-game gun at `share` (0 to 1) of its progress.
  void Build(int mainGun, float share) {
    for (guns::UiPartyContainer* row :
         core::Game().assembly.allUiPartyContainers.at(size_t(mainGun))) {
      row->maxProgress = 100;
      row->curProgress = 100 * share;
    }
  }

  // From the main screen into a running level with the gun the panel shows.
  void Enter() {
    Must("wait 1.2\ntap gallery_bt\nwait 0.4\ntap shoot_bt");
    if (G().lvlShootingGallery == 1) Must("wait 0.4\ntap tutorOk_bt");
  }

  // The window pixel (the headless window is 540 x 960) where a world point is drawn.
  engine::Vector2 PixelOf(engine::Vector3 world) {
    const engine::Vector2 canvas{ui::Canvas::kReferenceWidth, ui::Canvas::kReferenceHeight};
    const engine::Vector3 p = G().cam->WorldToScreenPoint(world, canvas);
    return {p.x * 0.5f, (canvas.y - p.y) * 0.5f};
  }

  // The middle of a target's face.
  engine::Vector3 FaceOf(const ShootingRangeObject& target) {
    const auto* collider = target.selfCollider;
    return collider->transform->TransformPoint(collider->center);
  }

  // A press of the mouse on the screen where the point is, as a player aims and clicks.
  void ClickAt(engine::Vector3 world) {
    const engine::Vector2 px = PixelOf(world);
    Must(fmt::format("pointer {:.1f} {:.1f}\npointer-down\npointer-up", px.x, px.y));
  }

  // Clicks at the target until it breaks; every other click is a pixel over, so the marker
  // comes back from the last shot's kick as a player's hand would.
  void Break(ShootingRangeObject& target, int clicks = 12) {
    for (int k = 0; k < clicks && target.curHp > 0; ++k) {
      const engine::Vector2 px = PixelOf(FaceOf(target)) + engine::Vector2{float(k % 2), 0};
      Must(fmt::format("pointer {:.1f} {:.1f}\npointer-down\npointer-up", px.x, px.y));
    }
    ASSERT_LE(target.curHp, 0) << "the target would not break";
  }

  // Bullet holes on the gallery's walls, found in the world rather than in the controller.
  std::vector<engine::Transform*> HolesInTheWorld() {
    std::vector<engine::Transform*> holes;
    for (engine::Transform* child : G().spawnPoint->Parent()->Children())
      if (child->gameObject->name.rfind("BulletHole_", 0) == 0 && !child->gameObject->IsDestroyed())
        holes.push_back(child);
    return holes;
  }

  bool Open(engine::GameObject* window) {
    return window->ActiveInHierarchy() && window->transform->LocalScale().x > 0.9f;
  }

  // Out of a running level the only way the gallery offers: the clock runs out, the revive is
  // declined and the fail window leaves.
  void Leave() {
    for (int k = 0; k < 400 && !Open(G().revive_panel) && !Open(G().fail_panel); ++k)
      Must("wait 0.1");
    if (Open(G().revive_panel)) Must("tap reviveExit_bt\nwait 0.4");
    Must("tap failClose_bt\nwait 0.4");
    ASSERT_FALSE(G().shootingGalleryIsActive);
  }

  // Waits until the level has a live target in view and gives the first one.
  ShootingRangeObject* NextTarget(double seconds = 10) {
    for (double t = 0; t < seconds; t += 0.1) {
      for (ShootingRangeObject* target : G().allSpawnedShootingRangeObject)
        if (std::abs(target->transform->Position().z) < 1.2f && target->curHp > 0) return target;
      Must("wait 0.1");
    }
    return nullptr;
  }
};

}  // namespace vk::gallery::test
