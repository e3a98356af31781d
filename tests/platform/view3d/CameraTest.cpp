#include "platform/view3d/Camera.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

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
    ExpectNear(ray.origin, cam->transform->Position() + fwd * cam->nearClip);
  }
}

TEST_F(CameraTest, ScreenIsBottomLeftYUpWithDepthInZ) {
  Camera* cam = MakeCamera("cam");
  cam->transform->SetPosition({0, 0, -10});
  const Vector3 ahead = cam->WorldToScreenPoint({0, 0, 0}, screen);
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
      EXPECT_NEAR(s.z, Vector3::Dot(world - eye, fwd), 1e-3f);
      const Ray ray = cam->ScreenPointToRay({s.x, s.y}, screen);
      // Walk along the ray to the point's depth.
      const float along =
          (s.z - Vector3::Dot(ray.origin - eye, fwd)) / Vector3::Dot(ray.direction, fwd);
      ExpectNear(ray.GetPoint(along), world, 2e-3f);
    }
  }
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
  EXPECT_EQ(Camera::Main(), main);
  main->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), second);

  second->depth = -1;
  const auto all = Camera::AllCameras();
  ASSERT_EQ(all.size(), 2u);  // the untagged one and `second`
  EXPECT_EQ(all.front(), second);
}

}  // namespace
