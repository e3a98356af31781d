/*
 * Builds affine and projection matrices and applies them to points and directions. The builders
 * start from the identity or from Zero() and overwrite just the cells they need. TRS and LookAt
 * leave the bottom row at 0 0 0 1, so MultiplyPoint3x4 is enough for them; Perspective puts depth
 * into w, so its points need the division in MultiplyPoint. Determinant and Inverse share one set
 * of 2×2 minors, and LocalToWorldMatrix chains TRS matrices from an object up to its root.
 */
#include "platform/view3d/Matrix4x4.h"

#include <cmath>

#include "platform/engine/Transform.h"

namespace vk::view3d {

using engine::Quaternion;
using engine::Vector3;

Matrix4x4 Matrix4x4::Zero() {
  Matrix4x4 r;
  r.m.fill(0);
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  Matrix4x4 r;
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

// Expects a unit quaternion; another length would add scale and skew. A quarter turn about y has y
// = w = 0.7071, which gives r(0, 2) = 1 and r(2, 0) = -1, so +z turns to +x.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Matrix4x4 r;
  r(0, 0) = 1 - 2 * (y * y + z * z);
  r(0, 1) = 2 * (x * y - w * z);
  r(0, 2) = 2 * (x * z + w * y);
  r(1, 0) = 2 * (x * y + w * z);
  r(1, 1) = 1 - 2 * (x * x + z * z);
  r(1, 2) = 2 * (y * z - w * x);
  r(2, 0) = 2 * (x * z - w * y);
  r(2, 1) = 2 * (y * z + w * x);
  r(2, 2) = 1 - 2 * (x * x + y * y);
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r;
  r(0, 0) = s.x;
  r(1, 1) = s.y;
  r(2, 2) = s.z;
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  Matrix4x4 r = Rotate(rotation);
  // Scaling the columns gives the same result as Rotate * Scale without a full product. Scaling
  // the rows instead would apply the scale after the rotation.
  for (int row = 0; row < 3; ++row) {
    r(row, 0) *= scale.x;
    r(row, 1) *= scale.y;
    r(row, 2) *= scale.z;
  }
  r(0, 3) = position.x;
  r(1, 3) = position.y;
  r(2, 3) = position.z;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float nearClip, float farClip) {
  // The cotangent of half the angle: 90 degrees gives 1, 60 degrees about 1.73.
  const float f = 1.0f / std::tan(fovY * math::kDeg2Rad * 0.5f);
  Matrix4x4 r = Zero();
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // With near 1 and far 3 these two cells are 2 and -3. Depth 1 gives z = -1 and w = 1, so -1;
  // depth 3 gives z = 3 and w = 3, so 1. Equal clip distances would divide by zero.
  r(2, 2) = (farClip + nearClip) / (farClip - nearClip);
  r(2, 3) = -2 * farClip * nearClip / (farClip - nearClip);
  // Copies view depth into w. r(3, 3) has to stay 0 for that, hence the start from Zero() and not
  // from the identity.
  r(3, 2) = 1;
  return r;
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float nearClip,
                                  float farClip) {
  Matrix4x4 r;
  r(0, 0) = 2 / (right - left);
  // Moves the middle of the range to 0: left 0 and right 10 give a factor of 0.2 and an offset of
  // -1, so 0 lands on -1 and 10 on 1.
  r(0, 3) = -(right + left) / (right - left);
  r(1, 1) = 2 / (top - bottom);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 2) = 2 / (farClip - nearClip);
  r(2, 3) = -(farClip + nearClip) / (farClip - nearClip);
  return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
  Vector3 forward = (target - eye).Normalized();
  // A zero direction gives no axis to build on, so +z stands in.
  if (forward == Vector3{}) forward = Vector3::Forward();
  Vector3 right = Vector3::Cross(up, forward);
  // Looking straight along `up` leaves no roll to keep; any perpendicular will do.
  if (right.Magnitude() < 1e-6f)
    right = Vector3::Cross(std::fabs(forward.z) < 0.9f ? Vector3::Forward() : Vector3::Right(),
                           forward);
  // The cross product's length shrinks as `up` nears `forward`, so it is normalized here. newUp
  // needs no such step, being the product of two perpendicular unit vectors.
  right = right.Normalized();
  const Vector3 newUp = Vector3::Cross(forward, right);
  Matrix4x4 r;
  const Vector3 axes[3] = {right, newUp, forward};
  for (int col = 0; col < 3; ++col) {
    r(0, col) = axes[col].x;
    r(1, col) = axes[col].y;
    r(2, col) = axes[col].z;
  }
  r(0, 3) = eye.x;
  r(1, 3) = eye.y;
  r(2, 3) = eye.z;
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  // The right operand acts first: (A * B) applied to p is A applied to B * p.
  Matrix4x4 r = Zero();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += (*this)(i, k) * o(k, j);
      r(i, j) = s;
    }
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Vector3 v = MultiplyPoint3x4(p);
  const float w = PointW(p);
  // Under a perspective a point behind the eye has a negative w, and the division flips its x and
  // y. The sign of PointW tells such points apart.
  return w == 0 ? v : v / w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  const auto& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  const auto& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

float Matrix4x4::PointW(Vector3 p) const {
  const auto& a = *this;
  return a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r(i, j) = (*this)(j, i);
  return r;
}

namespace {
// The 2×2 minors of the top two and bottom two rows, shared by the determinant and the inverse.
struct Minors {
  // s comes from rows 0 and 1, c from rows 2 and 3, both in the column order 01, 02, 03, 12, 13,
  // 23. So s[k] and c[5 - k] cover complementary columns. Doubles limit the rounding loss in the
  // differences.
  double s[6], c[6];
  explicit Minors(const Matrix4x4& a) {
    auto d = [&](int r0, int r1, int c0, int c1) {
      return double(a(r0, c0)) * a(r1, c1) - double(a(r1, c0)) * a(r0, c1);
    };
    s[0] = d(0, 1, 0, 1), s[1] = d(0, 1, 0, 2), s[2] = d(0, 1, 0, 3);
    s[3] = d(0, 1, 1, 2), s[4] = d(0, 1, 1, 3), s[5] = d(0, 1, 2, 3);
    c[5] = d(2, 3, 2, 3), c[4] = d(2, 3, 1, 3), c[3] = d(2, 3, 1, 2);
    c[2] = d(2, 3, 0, 3), c[1] = d(2, 3, 0, 2), c[0] = d(2, 3, 0, 1);
  }
  // Laplace expansion along the top two rows. For Scale(2, 3, 4) s[0] = 6 and c[5] = 4 are the one
  // pair that counts, giving 24.
  double Det() const {
    return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
  }
};
}  // namespace

float Matrix4x4::Determinant() const {
  return float(Minors(*this).Det());
}

Matrix4x4 Matrix4x4::Inverse() const {
  const Minors mn(*this);
  const double det = mn.Det();
  // The limit is absolute, not relative to the size of the cells: a uniform scale of 1e-7 has a
  // determinant near 1e-21 and counts as singular.
  if (std::fabs(det) < 1e-20) return Zero();
  const double inv = 1.0 / det;
  const auto& a = *this;
  const double* s = mn.s;
  const double* c = mn.c;
  Matrix4x4 r;
  // Each cell is a signed cofactor, already transposed, over the determinant. Columns 0 and 1 use
  // the minors of the bottom rows, columns 2 and 3 those of the top rows.
  auto set = [&](int i, int j, double v) { r(i, j) = float(v * inv); };
  set(0, 0, a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3]);
  set(0, 1, -a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3]);
  set(0, 2, a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3]);
  set(0, 3, -a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]);
  set(1, 0, -a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1]);
  set(1, 1, a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1]);
  set(1, 2, -a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1]);
  set(1, 3, a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]);
  set(2, 0, a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0]);
  set(2, 1, -a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0]);
  set(2, 2, a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0]);
  set(2, 3, -a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]);
  set(3, 0, -a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0]);
  set(3, 1, a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0]);
  set(3, 2, -a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0]);
  set(3, 3, a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]);
  return r;
}

Matrix4x4 LocalToWorldMatrix(const engine::Transform& t) {
  Matrix4x4 r = Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
  // Each parent multiplies from the left, so it acts after everything below it. Nothing is cached:
  // the cost grows with the depth of the hierarchy.
  for (const engine::Transform* p = t.Parent(); p; p = p->Parent())
    r = Matrix4x4::TRS(p->LocalPosition(), p->LocalRotation(), p->LocalScale()) * r;
  return r;
}

}  // namespace vk::view3d
