#pragma once

#include <array>

#include "platform/engine/Math.h"

namespace vk::engine {
class Transform;
}

namespace vk::view3d {

// Row-major 4×4 matrix acting on column vectors (p' = M · p), in the engine's space: x right,
// y up, z forward (left-handed). Clip space after Perspective/Orthographic has x, y and z in
// [-1, 1] inside the frustum, z = -1 on the near plane, w = view depth for a perspective.
struct Matrix4x4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& operator()(int row, int col) { return m[size_t(row * 4 + col)]; }
  float operator()(int row, int col) const { return m[size_t(row * 4 + col)]; }
  bool operator==(const Matrix4x4&) const = default;

  static Matrix4x4 Identity() { return {}; }
  static Matrix4x4 Zero();
  static Matrix4x4 Translate(engine::Vector3 t);
  static Matrix4x4 Rotate(engine::Quaternion q);
  static Matrix4x4 Scale(engine::Vector3 s);
  // Scale, then rotate, then translate.
  static Matrix4x4 TRS(engine::Vector3 position, engine::Quaternion rotation,
                       engine::Vector3 scale);
  // fovY in degrees, vertical.
  static Matrix4x4 Perspective(float fovY, float aspect, float nearClip, float farClip);
  static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearClip,
                                float farClip);
  // Places an object at `eye` with its +z towards `target` and its +y as close to `up` as it can;
  // the inverse is the view matrix of a camera placed so.
  static Matrix4x4 LookAt(engine::Vector3 eye, engine::Vector3 target, engine::Vector3 up);

  Matrix4x4 operator*(const Matrix4x4& o) const;
  // Full projective transform, divided by w (points at w = 0 come back undivided).
  engine::Vector3 MultiplyPoint(engine::Vector3 p) const;
  // Affine part only: cheaper, and exact for TRS matrices.
  engine::Vector3 MultiplyPoint3x4(engine::Vector3 p) const;
  // Direction: no translation.
  engine::Vector3 MultiplyVector(engine::Vector3 v) const;
  // The w a point gets (its view depth under a perspective).
  float PointW(engine::Vector3 p) const;
  Matrix4x4 Transpose() const;
  float Determinant() const;
  // A singular matrix gives the zero matrix.
  Matrix4x4 Inverse() const;
};

// Local-to-world of a transform, composed through its parents.
Matrix4x4 LocalToWorldMatrix(const engine::Transform& t);

}  // namespace vk::view3d
