#include "platform/view3d/Matrix4x4.h"

#include <gtest/gtest.h>

#include "platform/engine/EngineCore.h"

using namespace vk::view3d;
using vk::engine::Quaternion;
using vk::engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Compares element by element and prints the row and column of a mismatch.
void ExpectNear(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-4f) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(a(i, j), b(i, j), tol) << i << "," << j;
}

TEST(MatrixTest, InverseRoundTripsAffineAndProjective) {
  const Matrix4x4 trs = Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler({30, 45, 10}), {2, 0.5f, 3});
  const Matrix4x4 proj = Matrix4x4::Perspective(60, 0.5625f, 0.3f, 100) * trs;
  // The second matrix has a perspective row, so the point only returns to where it began if
  // MultiplyPoint divides by w on both the way out and the way back.
  for (const Matrix4x4* m : {&trs, &proj}) {
    ExpectNear(*m * m->Inverse(), Matrix4x4::Identity());
    ExpectNear(m->Inverse() * *m, Matrix4x4::Identity());
    const Vector3 p{0.7f, -1.3f, 2.9f};
    ExpectNear(m->Inverse().MultiplyPoint(m->MultiplyPoint(p)), p, 1e-3f);
  }
  // Rotation and translation leave the determinant alone, so it is the product of the scales: 2 *
  // 0.5 * 3 = 3.
  EXPECT_NEAR(trs.Determinant(), 3.0f, 1e-4f);
  // A scale of zero on y can't be undone; the inverse is then the zero matrix, not infinities or
  // NaN.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::Zero());
}

TEST(MatrixTest, TransposeAndProductOrder) {
  const Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler({10, 20, 30}), {1, 2, 3});
  const Matrix4x4 b = Matrix4x4::Perspective(45, 1.5f, 1, 50);
  ExpectNear((a * b).Transpose(), b.Transpose() * a.Transpose());
  EXPECT_EQ(a.Transpose().Transpose(), a);
  // Translate * Scale scales first.
  ExpectNear(
      (Matrix4x4::Translate({1, 0, 0}) * Matrix4x4::Scale({2, 2, 2})).MultiplyPoint({1, 1, 1}),
      {3, 2, 2});
}

TEST(MatrixTest, MatchesTheTransformHierarchy) {
  vk::engine::Engine engine;
  auto* parent = engine.CreateObject("parent")->transform;
  auto* child = engine.CreateObject("child", parent)->transform;
  parent->SetLocalPosition({1, 2, 3});
  parent->SetLocalRotation(Quaternion::Euler({0, 90, 0}));
  // Uneven scale on the parent combined with a turned child gives shear, which a single position,
  // rotation and scale can't express. The matrix has to come from multiplying up the chain.
  parent->SetLocalScale({2, 1, 1});
  child->SetLocalPosition({0, 1, 1});
  child->SetLocalRotation(Quaternion::Euler({45, 0, 20}));
  child->SetLocalScale({1, 3, 1});
  const Vector3 p{0.5f, -0.25f, 2};
  ExpectNear(LocalToWorldMatrix(*child).MultiplyPoint3x4(p), child->TransformPoint(p));
  const Quaternion q = Quaternion::Euler({12, 34, 56});
  ExpectNear(Matrix4x4::Rotate(q).MultiplyVector({1, 2, 3}), q * Vector3{1, 2, 3});
}

TEST(MatrixTest, PerspectiveMapsTheFrustumToTheClipCube) {
  const float nearClip = 0.5f, farClip = 20, fov = 90, aspect = 2;
  const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, nearClip, farClip);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, nearClip}).z, -1, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, farClip}).z, 1, 1e-4f);
  // tan(45°) = 1: the top edge at depth d is at y = d, the right edge at x = aspect * d.
  ExpectNear(p.MultiplyPoint({8, 4, 4}), {1, 1, p.MultiplyPoint({0, 0, 4}).z});
  // w is the depth along +z, so a point behind the eye gets a negative w.
  EXPECT_FLOAT_EQ(p.PointW({0, 0, 7}), 7);
  const Matrix4x4 o = Matrix4x4::Orthographic(-4, 4, -2, 2, 1, 11);
  ExpectNear(o.MultiplyPoint({4, -2, 1}), {1, -1, -1});
  ExpectNear(o.MultiplyPoint({-4, 2, 11}), {-1, 1, 1});
}

TEST(MatrixTest, LookAtFacesTheTarget) {
  const Vector3 eye{1, 2, 3}, target{4, 2, -1};
  const Matrix4x4 m = Matrix4x4::LookAt(eye, target, Vector3::Up());
  // The direction is (3, 0, -4) / 5 = (0.6, 0, -0.8), which is level, so the matrix's up must stay
  // close to world up.
  ExpectNear(m.MultiplyVector(Vector3::Forward()), (target - eye).Normalized());
  ExpectNear(m.MultiplyPoint3x4({}), eye);
  EXPECT_NEAR(m.MultiplyVector(Vector3::Right()).y, 0, 1e-5f) << "no roll";
  EXPECT_GT(m.MultiplyVector(Vector3::Up()).y, 0.99f);
  // Straight down along `up`: still a proper rotation.
  const Matrix4x4 down = Matrix4x4::LookAt({}, {0, -5, 0}, Vector3::Up());
  ExpectNear(down.MultiplyVector(Vector3::Forward()), {0, -1, 0});
  // With forward parallel to `up` their cross product is zero. A determinant of 1 shows another
  // axis was used: 0 would be a collapsed matrix and -1 a mirrored one.
  EXPECT_NEAR(down.Determinant(), 1, 1e-5f);
}

}  // namespace
