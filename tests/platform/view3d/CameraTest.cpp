#include "platform/view3d/Camera.h"

#include <gtest/gtest.h>

#include "platform/engine/EngineCore.h"

using namespace vk::view3d;
using vk::engine::Engine;
using vk::engine::GameObject;
using vk::engine::Quaternion;
using vk::engine::Vector2;
using vk::engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public ::testing::Test {
 protected:
  // The tag is set before the component is added, and the position, rotation and lens stay at
  // their defaults for the test to change. The engine owns the result, so the pointer is good only
  // while the fixture lives.
  Camera* MakeCamera(const char* name, bool mainTag = true) {
    GameObject* obj = engine.CreateObject(name);
    if (mainTag) obj->tag = "MainCamera";
    return obj->AddComponent<Camera>();
  }
  Engine engine;
  const Vector2 screen{540, 960};
};

TEST_F(CameraTest, CentreRayRunsAlongForwardFromTheNearPlane) {
  for (const bool ortho : {false, true}) {
    Camera* cam = MakeCamera("cam");
    cam->orthographic = ortho;
    cam->transform->SetPosition({1, 2, 3});
    cam->transform->SetRotation(Quaternion::Euler({20, 30, 0}));
    const Ray ray = cam->ScreenPointToRay(screen * 0.5f, screen);
    const Vector3 fwd = cam->transform->Forward();
    ExpectNear(ray.direction, fwd);
    // The ray starts on the near plane, not at the eye, so anything measured along it has to allow
    // for nearClip first.
    ExpectNear(ray.origin, cam->transform->Position() + fwd * cam->nearClip);
  }
}

TEST_F(CameraTest, ScreenIsBottomLeftYUpWithDepthInZ) {
  Camera* cam = MakeCamera("cam");
  cam->transform->SetPosition({0, 0, -10});
  const Vector3 ahead = cam->WorldToScreenPoint({0, 0, 0}, screen);
  // The eye is 10 units behind the origin, looking along +z, so the origin falls on the screen's
  // centre (540 / 2, 960 / 2) at depth 10.
  ExpectNear(ahead, {270, 480, 10});
  const Vector3 upRight = cam->WorldToScreenPoint({1, 1, 0}, screen);
  EXPECT_GT(upRight.x, 270);
  EXPECT_GT(upRight.y, 480);
  // At 60° vertical the top edge at depth 10 is at 10·tan 30°.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 10 * std::tan(0.5236f), 0}, screen).y, 960, 0.5f);
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTrip) {
  for (const bool ortho : {false, true}) {
    Camera* cam = MakeCamera("cam");
    cam->orthographic = ortho;
    cam->orthographicSize = 3;
    cam->fieldOfView = 40;
    cam->transform->SetPosition({-2, 1, -6});
    cam->transform->SetRotation(Quaternion::Euler({10, 15, 5}));
    const Vector3 eye = cam->transform->Position(), fwd = cam->transform->Forward();
    for (const Vector3 world : {Vector3{0, 0, 0}, Vector3{1, 2, 3}, Vector3{-1.5f, 0.5f, 1}}) {
      const Vector3 s = cam->WorldToScreenPoint(world, screen);
      // The z of a screen point is the distance along the camera's forward axis, not the straight
      // line from the eye.
      EXPECT_NEAR(s.z, Vector3::Dot(world - eye, fwd), 1e-3f);
      const Ray ray = cam->ScreenPointToRay({s.x, s.y}, screen);
      // Walk along the ray to the point's depth.
      const float along =
          (s.z - Vector3::Dot(ray.origin - eye, fwd)) / Vector3::Dot(ray.direction, fwd);
      ExpectNear(ray.GetPoint(along), world, 2e-3f);
    }
  }
}

TEST_F(CameraTest, ARectViewMapsOnlyItsShareOfTheScreen) {
  Camera* cam = MakeCamera("cam");
  cam->transform->SetPosition({0, 0, -10});
  cam->rect = {0.25f, 0.5f, 0.5f, 0.25f};
  // The rect is in fractions of the screen: x 0.25 * 540 = 135, y 0.5 * 960 = 480, width 0.5 * 540
  // = 270, height 0.25 * 960 = 240.
  const vk::engine::Rect pixels = cam->PixelRect(screen);
  EXPECT_EQ(pixels, (vk::engine::Rect{135, 480, 270, 240}));
  EXPECT_FLOAT_EQ(cam->Aspect(screen), 270.0f / 240.0f);

  // What is straight ahead lands in the middle of the rect, and the rect's centre looks ahead.
  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}, screen), {270, 600, 10});
  ExpectNear(cam->ScreenPointToRay({270, 600}, screen).direction, {0, 0, 1});
  // The rect's top edge is the top of the view: 60° vertical across its 240 pixels.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 10 * std::tan(0.5236f), 0}, screen).y, 720, 0.5f);
  // A point of the screen outside the rect is outside the view.
  const Ray below = cam->ScreenPointToRay({270, 100}, screen);
  // Pixel 100 is 500 below the rect's centre at 600, while half the view is only 120 pixels. The
  // slope is 500 / 120 * tan 30°, about 2.4, well past the lower edge at 30° down.
  EXPECT_LT(below.direction.y, -std::sin(0.5236f));
  for (const Vector3 world : {Vector3{1, 2, 3}, Vector3{-2, -1, 4}}) {
    const Vector3 s = cam->WorldToScreenPoint(world, screen);
    const Ray ray = cam->ScreenPointToRay({s.x, s.y}, screen);
    // The camera isn't turned, so depth is plain z: the ray begins at nearClip, and dividing by
    // direction.z turns the remaining depth into a length along the slanted ray.
    ExpectNear(ray.GetPoint((s.z - cam->nearClip) / ray.direction.z), world, 2e-3f);
  }

  // A rect reaching off the screen is cut to it; an empty one keeps a usable aspect.
  struct Case {
    vk::engine::Rect rect, pixels;
  };
  // In the first case x runs from -0.5 to 0.5 and y from 0.5 to 1.5, which leaves 0 to 0.5 and 0.5
  // to 1, or 270 by 480 pixels. The empty rect must stay last, because the aspect check after the
  // loop reads it.
  for (const Case c : {Case{{-0.5f, 0.5f, 1, 1}, {0, 480, 270, 480}},
                       Case{{0.5f, -1, 2, 1.5f}, {270, 0, 270, 480}},
                       Case{{0.3f, 0.3f, 0, 0}, {162, 288, 0, 0}}}) {
    cam->rect = c.rect;
    EXPECT_EQ(cam->PixelRect(screen), c.pixels);
  }
  EXPECT_FLOAT_EQ(cam->Aspect(screen), 1);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
  EXPECT_EQ(Camera::Main(), nullptr);
  MakeCamera("untagged", false);
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* hidden = MakeCamera("hidden");
  hidden->gameObject->SetActive(false);
  Camera* disabled = MakeCamera("disabled");
  disabled->SetEnabled(false);
  Camera* main = MakeCamera("main");
  Camera* second = MakeCamera("second");
  // Two cameras qualify here, and the one created earlier wins.
  EXPECT_EQ(Camera::Main(), main);
  main->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), second);

  second->depth = -1;
  const auto all = Camera::AllCameras();
  ASSERT_EQ(all.size(), 2u);  // the untagged one and `second`
  // The list is ordered by depth: `second` was created after the untagged camera, yet its depth of
  // -1 puts it in front.
  EXPECT_EQ(all.front(), second);
}

}  // namespace
