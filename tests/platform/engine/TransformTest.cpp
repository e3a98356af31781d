/*
 * Checks the geometry of transforms: how local poses combine through parents, how siblings are
 * ordered, and how a RectTransform's anchors and pivot determine its size and position. No frame
 * is stepped, so each setter must show in the next read.
 */
#include <gtest/gtest.h>

#include "platform/engine/EngineCore.h"

using namespace vk::engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, WorldPoseComposesAndSurvivesReparenting) {
  Engine engine;
  auto* pivot = engine.CreateObject("pivotForGun");
  pivot->transform->SetLocalPosition({1, 2, 3});
  pivot->transform->SetLocalEulerAngles({0, 90, 0});
  pivot->transform->SetLocalScale({2, 2, 2});
  auto* gun = engine.CreateObject("gun");
  gun->transform->SetLocalPosition({0, 0, 1});

  gun->transform->SetParent(pivot->transform);  // keeps its world pose
  ExpectNear(gun->transform->Position(), {0, 0, 1});
  // Under a parent scaled by 2, keeping a world scale of 1 means the local scale has become 0.5.
  ExpectNear(gun->transform->LossyScale(), {1, 1, 1});

  gun->transform->SetParent(nullptr, false);
  // The first reparenting rewrote the local position, so it is set again before the local pose is
  // kept.
  gun->transform->SetLocalPosition({0, 0, 1});
  gun->transform->SetParent(pivot->transform, false);  // keeps its local pose
  // Local +z, scaled by 2 and turned 90° about y, points along world +x from the pivot.
  ExpectNear(gun->transform->Position(), {3, 2, 3});
  ExpectNear(gun->transform->InverseTransformPoint(gun->transform->Position()), {0, 0, 0});
  EXPECT_EQ(pivot->transform->ChildCount(), 1);
  EXPECT_TRUE(gun->transform->IsChildOf(pivot->transform));
  pivot->transform->SetParent(gun->transform);  // a cycle is refused
  EXPECT_EQ(pivot->transform->Parent(), nullptr);
}

TEST(TransformTest, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {45, 0, 0}, {350, 100, 5}};
  for (const Vector3 e : cases) {
    // Different angle triples can describe one rotation, for example 350 and -10 degrees, so the
    // test compares a rotated vector and not the angles.
    const Vector3 back = Quaternion::Euler(e).EulerAngles();
    const Quaternion a = Quaternion::Euler(e), b = Quaternion::Euler(back);
    ExpectNear(a * Vector3{1, 2, 3}, b * Vector3{1, 2, 3});
  }
}

TEST(TransformTest, SiblingOrder) {
  Engine engine;
  auto* p = engine.CreateObject("p");
  auto* a = engine.CreateObject("a", p->transform);
  auto* b = engine.CreateObject("b", p->transform);
  a->transform->SetAsLastSibling();
  EXPECT_EQ(p->transform->GetChild(0), b->transform);
  EXPECT_EQ(a->transform->GetSiblingIndex(), 1);
  a->transform->SetAsFirstSibling();
  EXPECT_EQ(p->transform->GetChild(0), a->transform);
}

TEST(RectTransformTest, AnchorsPivotAndLocalPositionStayInStep) {
  Engine engine;
  auto* canvas = engine.CreateObject("Canvas", nullptr, TransformKind::Rect);
  canvas->Rect()->sizeDelta = {1080, 1920};
  auto* bar = engine.CreateObject("topBar", canvas->transform, TransformKind::Rect);
  RectTransform* r = bar->Rect();
  // Both anchors lie on the parent's top edge and span its width. The width is thus 1080 + 0 and
  // the height 0 + 200, and with the pivot at top centre the bar sits at y = 1920 / 2 = 960.
  r->anchorMin = {0, 1};
  r->anchorMax = {1, 1};
  r->pivot = {0.5f, 1};
  r->sizeDelta = {0, 200};
  const Rect rect = r->GetRect();
  EXPECT_FLOAT_EQ(rect.width, 1080);
  EXPECT_FLOAT_EQ(rect.height, 200);
  ExpectNear(r->LocalPosition(), {0, 960, 0});

  // Writing the local position must update the anchored one: 900 - 960 gives -60.
  r->SetLocalPosition({10, 900, 5});
  EXPECT_FLOAT_EQ(r->anchoredPosition.x, 10);
  EXPECT_FLOAT_EQ(r->anchoredPosition.y, -60);
  Vector3 corners[4];
  r->GetWorldCorners(corners);
  // Corner 0 is bottom left: 10 - 540 = -530 and 900 - 200 = 700. Corner 2 is top right.
  ExpectNear(corners[0], {-530, 700, 5});
  ExpectNear(corners[2], {550, 900, 5});
}

}  // namespace
