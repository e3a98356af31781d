/*
 * Drives a CameraOrbit with a simulated pointer and checks where the camera ends up and which way
 * it faces. Pointer sets the pointer and then steps the engine one frame, so a test reads as a
 * series of frames and a drag is the change between two held calls in a row. Whether a drag counts
 * depends on the panel from SetUp: the tests go down, move and release on and off it. The last
 * test takes away the offset from the target and checks the angle limits instead.
 */
#include <gtest/gtest.h>

#include "guns/CameraOrbit.h"
#include "guns/camera/CameraFixture.h"
#include "platform/engine/EngineCore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

namespace vk::guns::testing {
namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// A camera ten units behind the target, and a control covering the top half of the screen.
class CameraOrbitTest : public ::testing::Test {
 protected:
  engine::Engine engine{11};
  CameraOrbit* orbit = nullptr;
  const Vector3 target{0, 1, 0};
  // The panel's lower edge is the middle of the canvas, so the sign of y decides: -400 misses the
  // panel and 400 hits it.
  const Vector2 free{0, -400};
  const Vector2 overControl{0, 400};

  void SetUp() override {
    engine.MakeCurrent();
    ui::EventSystem::Install(engine);
    engine::GameObject* canvas = ui::CreateCanvas(engine, "Canvas");
    engine::GameObject* panel =
        engine.CreateObject("panel", canvas->transform, engine::TransformKind::Rect);
    panel->Rect()->anchorMin = {0, 0.5f};
    panel->Rect()->anchorMax = {1, 1};
    panel->Rect()->sizeDelta = {0, 0};
    panel->AddComponent<ui::Image>();
    engine::GameObject* cam = engine.CreateObject("cam");
    cam->transform->SetPosition(target + Vector3{0, 0, -10});
    orbit = cam->AddComponent<CameraOrbit>();
    orbit->target = target;
    // One released frame comes first, so that a test's first held call is a finger going down.
    Pointer(free, false);
  }
  void Pointer(Vector2 p, bool held) {
    engine.input.SetPointer(p, held);
    engine.Step(1.0 / 60);
  }
  Vector3 Position() const { return orbit->transform->Position(); }
  void ExpectLooksAtTarget() const {
    ExpectNear(orbit->transform->Forward(), (target - Position()).Normalized());
  }
};

TEST_F(CameraOrbitTest, FieldsInDeclaredOrderWithTheirDefaults) {
  const CameraOrbit fresh;
  EXPECT_TRUE(fresh.ignoreGuiFingers);
  EXPECT_FLOAT_EQ(fresh.sensitivity, 0.25f);
  EXPECT_FLOAT_EQ(fresh.min, 45);
  EXPECT_FLOAT_EQ(fresh.max, 315);
  EXPECT_EQ(fresh.target, Vector3{});
}

TEST_F(CameraOrbitTest, ADragTurnsAboutTheTargetAndKeepsLookingAtIt) {
  const Vector3 offset = Position() - target;
  Pointer(free, true);
  EXPECT_EQ(Position(), target + offset) << "the first frame of a finger has no drag";
  // The default sensitivity of 0.25 turns 40 units of drag into 10°.
  Pointer(free + Vector2{40, 0}, true);  // 10° about the world up axis
  ExpectNear(Position(), target + Quaternion::AngleAxis(10, Vector3::Up()) * offset);
  ExpectLooksAtTarget();

  // Taken again after the first turn, because the second one applies to the offset the camera has
  // now, not to the starting one.
  const Vector3 before = Position() - target;
  Pointer(free + Vector2{40, 20}, true);  // then 5° about the world right axis
  ExpectNear(Position(), target + Quaternion::AngleAxis(5, Vector3::Right()) * before);
  ExpectLooksAtTarget();
  EXPECT_NEAR((Position() - target).Magnitude(), 10, 1e-3f);

  Pointer(free + Vector2{40, 20}, false);
  const Vector3 rest = Position();
  Pointer(free + Vector2{200, 0}, false);  // a hovering mouse is no finger
  EXPECT_EQ(Position(), rest);
}

TEST_F(CameraOrbitTest, FingersOverControlsDoNotTurnIt) {
  const Vector3 start = Position();
  // On a control the whole time.
  Pointer(overControl, true);
  // At the default sensitivity these 60 units would be a 15° turn if they counted.
  Pointer(overControl + Vector2{60, 0}, true);
  Pointer(overControl, false);
  EXPECT_EQ(Position(), start);

  // Down on a control, then dragged off it: left out while fingers over controls are ignored.
  Pointer(overControl, true);
  Pointer(free, true);
  Pointer(free + Vector2{60, 0}, true);
  Pointer(free, false);
  EXPECT_EQ(Position(), start);

  // With the flag off, where the finger went down no longer matters: the frame that ends at the
  // free point turns the camera.
  orbit->ignoreGuiFingers = false;
  Pointer(overControl, true);
  Pointer(free, true);
  const Vector3 moved = Position();
  EXPECT_GT(Vector3::Distance(moved, start), 0.1f);
  // Over a control now: never counted.
  Pointer(overControl + Vector2{60, 0}, true);
  EXPECT_EQ(Position(), moved);
}

TEST_F(CameraOrbitTest, ClampsItsAnglesWhenThereIsNoWayToLookAtTheTarget) {
  // With the camera on the target the offset is zero and gives no direction, which leaves the
  // angles themselves to be limited.
  orbit->transform->SetPosition(target);
  struct Case {
    Vector3 euler, clamped;
  };
  // The x and y angles are held between min 45 and max 315, and z becomes 0. So 10 rises to 45,
  // 340 and 330 drop to 315, and 200 and 60 stay.
  for (const Case c : {Case{{10, 200, 30}, {45, 200, 0}}, Case{{340, 330, 0}, {315, 315, 0}},
                       Case{{60, 20, 5}, {60, 45, 0}}}) {
    orbit->transform->SetEulerAngles(c.euler);
    Pointer(free, false);
    ExpectSameTurn(orbit->transform->Rotation(), Quaternion::Euler(c.clamped), 0.05f);
  }
}

}  // namespace
}  // namespace vk::guns::testing
