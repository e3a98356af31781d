/*
 * Checks how the gun view camera, the tutorial hand and the gun's pivot move with the chosen view,
 * the gallery and the tutorial step. The fixture tests set the shared game state and then call
 * UpdateGunCamera by hand with a chosen frame time, so the engine never steps and every movement
 * can be worked out from that time. Most expectations rest on one rule: a call covers the fraction
 * speed × dt of the way that is left. The Rotator test stands apart, with its own engine that it
 * does step, but it reads the same animationCompletedPlayed flag.
 */
#include <gtest/gtest.h>

#include "guns/Rotator.h"
#include "guns/camera/CameraFixture.h"

namespace vk::guns::testing {
namespace {

using core::UiController;
using engine::Quaternion;
using engine::Vector3;

using GunCameraTest = CameraFixture;

TEST_F(GunCameraTest, EachViewGlidesToItsStopOfTheSelectedGun) {
  for (int view = 1; view <= 5; ++view) {
    SCOPED_TRACE(view);
    // Back to the start for each view, so that the glide is measured from the same place and not
    // from the previous stop.
    camera->SetPosition(cameraStart);
    camera->SetRotation({});
    ShowCategory(view);
    const float dt = 0.1f;
    ui->UpdateGunCamera(dt);
    // A fifth of the way (dt × camSpeedFlow), straight toward the stop.
    ExpectNear(camera->Position(), Vector3::Lerp(cameraStart, Stop(view - 1).Position(), 0.2f));
    // Between the two turns, most of the way still to go.
    const float total = AngleBetween({}, Stop(view - 1).Rotation());
    const float done = AngleBetween({}, camera->Rotation());
    const float left = AngleBetween(camera->Rotation(), Stop(view - 1).Rotation());
    // The two parts add up to the whole only if the camera is on the direct arc between the turns.
    // View 1's stop has no turn, so there all three are zero.
    EXPECT_NEAR(done + left, total, 0.01f);
    // The half degree leaves room for a blend that is not quite even in angle.
    EXPECT_NEAR(left, 0.8f * total, 0.5f);
    // At 1/60 s a frame covers 1/30 of the rest, and after 600 frames almost nothing of the way is
    // left.
    Frames(600);
    ExpectAtStop(view - 1);
  }
}

TEST_F(GunCameraTest, TheApproachIsExponentialAndLandsOnceTheFactorReachesOne) {
  ShowCategory(2);
  const Vector3 target = Stop(1).Position();
  float before = Vector3::Distance(camera->Position(), target);
  for (int i = 0; i < 5; ++i) {
    ui->UpdateGunCamera(0.05f);
    const float now = Vector3::Distance(camera->Position(), target);
    // Each call covers 0.05 × 2 = 0.1 of the remaining distance, so the ratio to the previous
    // distance stays 0.9 while the steps themselves shrink.
    EXPECT_NEAR(now / before, 0.9f, 1e-4f);
    before = now;
  }
  struct Case {
    float dt, speed;
  };
  // The factors are 1, 1.5 and 300. Those above one must act as one, or the camera would shoot
  // past the stop; hence the exact comparison of positions.
  for (const Case c : {Case{0.5f, 2}, Case{0.25f, 6}, Case{0.3f, 1000}}) {
    camera->SetPosition(cameraStart);
    camera->SetRotation(Quaternion::Euler({40, 200, 10}));
    ui->camSpeedFlow = c.speed;
    ui->UpdateGunCamera(c.dt);
    EXPECT_EQ(camera->Position(), target);
    ExpectSameTurn(camera->Rotation(), Stop(1).Rotation(), 1e-3f);
  }
}

TEST_F(GunCameraTest, NoViewYetOrAnUnknownOneLeavesTheCameraStill) {
  const Quaternion turn = Quaternion::Euler({5, 15, 0});
  camera->SetRotation(turn);
  // The stops belong to views 1 to 5, so these values lie just outside both ends.
  for (const int view : {0, 6, -1}) {
    ShowCategory(view);
    Frames(30);
    EXPECT_EQ(camera->Position(), cameraStart);
    EXPECT_EQ(camera->Rotation(), turn);
  }
  // The same with a scene that has no stops for the selected gun.
  ShowCategory(2);
  // The controller holds a pointer to this vector, so it sees the selected gun's list disappear.
  // Stop() reads the same entry and must not be called after this.
  stops.pop_back();
  Frames(30);
  EXPECT_EQ(camera->Position(), cameraStart);
}

TEST_F(GunCameraTest, FullViewTwiceReturnsToTheCategoryAndItsStop) {
  ShowCategory(2);
  Frames(600);
  ExpectAtStop(1);

  ui->FullscreenMode();
  EXPECT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, 4);
  EXPECT_TRUE(core::Game().assembly.animationCompletedPlayed);
  EXPECT_TRUE(core::Game().assembly.fullscreenModeState);
  Frames(600);
  ExpectAtStop(3);

  // The second call finds its way back through curTypeGunPartyInPrefab_before, which still holds
  // the 2 that ShowCategory stored.
  ui->FullscreenMode();
  EXPECT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, 2);
  EXPECT_FALSE(core::Game().assembly.animationCompletedPlayed);
  EXPECT_FALSE(core::Game().assembly.fullscreenModeState);
  // The camera starts from stop 3, so a distance below that between the two stops shows it is
  // already on its way back.
  ui->UpdateGunCamera(0.1f);
  EXPECT_LT(Vector3::Distance(camera->Position(), Stop(1).Position()),
            Vector3::Distance(Stop(3).Position(), Stop(1).Position()));
  Frames(600);
  ExpectAtStop(1);
}

TEST_F(GunCameraTest, FullViewFromTheUpgradeTabAndBack) {
  ShowCategory(5);
  Frames(600);
  ExpectAtStop(4);
  // The upgrade tab has already set fullscreenModeState, yet this call must enter view 4 and not
  // count as the way back.
  ui->FullscreenMode();
  EXPECT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, 4);
  Frames(600);
  ExpectAtStop(3);
  ui->FullscreenMode();
  EXPECT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, 5);
  Frames(600);
  ExpectAtStop(4);
}

TEST_F(GunCameraTest, TheGalleryTakesTheCameraWhateverTheViewAndHoldsTheHand) {
  engine::GameObject* galleryStop = engine.CreateObject("pivotForShootingGallery");
  galleryStop->transform->SetPosition({50, 7, 9});
  galleryStop->transform->SetEulerAngles({20, 90, 0});
  ui->pivotForShootingGallery = galleryStop->transform;
  gallery::ShootingGalleryController gallery;
  gallery.shootingGalleryIsActive = true;
  // The instance is a local of this test; TearDown clears the pointer before another test can use
  // it.
  gallery::ShootingGalleryController::Instance() = &gallery;
  ui->galleryRunning = true;

  engine::GameObject* hand = engine.CreateObject("tutorHand", nullptr, engine::TransformKind::Rect);
  engine::GameObject* button = engine.CreateObject("handForX2Speed_bt");
  button->transform->SetPosition({100, 0, 0});
  core::Game().tutorial.pivot_for_x2Speed_bt = button->transform;
  core::Game().tutorial.tutorHand = hand->Rect();
  core::Game().tutorial.curStepTutor = 4;

  ShowCategory(2);
  ui->UpdateGunCamera(0.02f);  // t = 10 × dt
  ExpectNear(camera->Position(), Vector3::Lerp(cameraStart, {50, 7, 9}, 0.2f));
  // Changing the category while the gallery runs must not draw the camera away from the gallery's
  // stop.
  ShowCategory(3);
  Frames(300);
  ExpectNear(camera->Position(), galleryStop->transform->Position(), 1e-3f);
  ExpectSameTurn(camera->Rotation(), galleryStop->transform->Rotation());
  // Step 4 would pull the hand toward the button at x = 100, so a hand still at the origin shows
  // that the gallery holds it.
  EXPECT_EQ(hand->transform->Position(), Vector3{});

  // Without its stop the gallery still holds the camera.
  ui->pivotForShootingGallery = nullptr;
  // Moved away from the gallery's stop, so that a glide to the category's stop would show up as
  // well.
  camera->SetPosition(cameraStart);
  Frames(30);
  EXPECT_EQ(camera->Position(), cameraStart);

  // Once it ends the camera goes back to the category, and the hand follows its button.
  gallery.shootingGalleryIsActive = false;
  ui->galleryRunning = false;
  ui->UpdateGunCamera(0.1f);
  // The hand covers 2 × 0.1 = 0.2 of the 100 units to its button.
  ExpectNear(hand->transform->Position(), {20, 0, 0});
  Frames(600);
  ExpectAtStop(2);
}

TEST_F(GunCameraTest, TheHandFollowsOnlyInTheStepsThatMoveIt) {
  engine::GameObject* hand = engine.CreateObject("tutorHand", nullptr, engine::TransformKind::Rect);
  core::Game().tutorial.pivot_for_x2Speed_bt = engine.CreateObject("handForX2Speed_bt")->transform;
  core::Game().tutorial.pivot_for_x2Speed_bt->SetPosition({10, 0, 0});
  core::Game().tutorial.pivot_for_LuckySpin_bt =
      engine.CreateObject("handForLuckySpin_bt")->transform;
  core::Game().tutorial.pivot_for_LuckySpin_bt->SetPosition({0, 10, 0});
  core::Game().tutorial.tutorHand = hand->Rect();
  struct Case {
    int step;
    Vector3 expected;
  };
  // Step 4 follows the x2 speed pivot and step 8 the lucky spin pivot, each half of 10 units;
  // steps 3 and 7 leave the hand where it is.
  for (const Case c : {Case{4, {5, 0, 0}}, Case{8, {0, 5, 0}}, Case{3, {}}, Case{7, {}}}) {
    SCOPED_TRACE(c.step);
    hand->transform->SetPosition({});
    core::Game().tutorial.curStepTutor = c.step;
    ui->UpdateGunCamera(0.25f);  // half way at twice the frame time
    ExpectNear(hand->transform->Position(), c.expected);
  }
  // No hand (the tutorial is over): nothing to move, nothing to trip over.
  core::Game().tutorial.tutorHand = nullptr;
  core::Game().tutorial.curStepTutor = 4;
  // There is nothing to compare here: the call only has to return.
  ui->UpdateGunCamera(0.25f);
}

TEST_F(GunCameraTest, TheModelEasesBackToItsStartAngleOnlyOutsideTheFullView) {
  ui->startRotator = Quaternion::Euler({0, 30, 0});
  pivot->SetRotation(Quaternion::Euler({0, 130, 0}));
  core::Game().assembly.animationCompletedPlayed = true;
  Frames(60);
  ExpectSameTurn(pivot->Rotation(), Quaternion::Euler({0, 130, 0}), 1e-3f);

  core::Game().assembly.animationCompletedPlayed = false;
  ui->UpdateGunCamera(0.1f);
  const float left = AngleBetween(pivot->Rotation(), ui->startRotator);
  // The turn back starts 100° away. These bounds leave the exact speed open: a tenth of a second
  // must cover some of it, but less than a fifth.
  EXPECT_GT(left, 80);
  EXPECT_LT(left, 100);
  // A full second is long enough to finish the turn in one call.
  ui->UpdateGunCamera(1.0f);
  ExpectSameTurn(pivot->Rotation(), ui->startRotator, 1e-3f);
}

TEST(RotatorTest, TurnsAboutItsOwnUpOnlyWhileTheFullViewPlays) {
  engine::Engine engine{5};
  engine.MakeCurrent();
  engine::GameObject* obj = engine.CreateObject("pivotForGun");
  const Quaternion tilt = Quaternion::Euler({30, 0, 0});
  obj->transform->SetRotation(tilt);
  auto* rotator = obj->AddComponent<Rotator>();
  rotator->speedRotate = 20;
  EXPECT_FLOAT_EQ(rotator->rotateSpeedSwipe, 0.1f);

  core::Game().assembly.animationCompletedPlayed = true;
  const double start = engine.TimeSeconds();
  engine.StepSeconds(1.5, 1.0 / 60);
  // Taken from the engine's clock, because whole frames need not add up to exactly 1.5 s. About
  // 30° are due, and the check for more than 25 makes sure that time has really passed.
  const float degrees = 20 * float(engine.TimeSeconds() - start);
  EXPECT_GT(degrees, 25);
  // About the tilted object's own up axis: the up axis itself stays put.
  ExpectNear(obj->transform->Up(), tilt * Vector3::Up());
  // The turn stands to the right of the tilt, so it is about the object's own axis. The other
  // order would turn about the world up axis and swing the tilted one around.
  ExpectSameTurn(obj->transform->Rotation(), tilt * Quaternion::AngleAxis(degrees, Vector3::Up()),
                 0.05f);

  // Hours of turning keep the rotation a pure turn: the model does not grow or shrink.
  engine.StepFrames(200000, 1.0 / 60);
  // Rounding over this many frames could add up and pull the quaternion's length away from one, so
  // the sum of squares is checked directly.
  const Quaternion q = obj->transform->LocalRotation();
  EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-5f);

  core::Game().assembly.animationCompletedPlayed = false;
  // Compared exactly: with the flag off, not even a tiny turn is allowed.
  const Quaternion held = obj->transform->Rotation();
  engine.StepSeconds(1.0, 1.0 / 60);
  EXPECT_EQ(obj->transform->Rotation(), held);
}

}  // namespace
}  // namespace vk::guns::testing
