/*
 * Plain value types with inline arithmetic, plus the scalar helpers the angle code converts with.
 * Each operation returns a new value, except the compound add, which changes its own vector.
 * Equality is exact, component by component, so results of rounding arithmetic seldom suit it. The
 * axes are Right +x, Up +y and Forward +z, and the quaternion code builds its pitch, yaw and roll
 * on them.
 */
#pragma once

#include <algorithm>
#include <cmath>

// Small value types for positions, rotations and colours. Rotations are unit quaternions; Euler
// angles are degrees applied in the order z, x, y (roll, pitch, yaw), as level designers expect.
namespace vk::engine {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vector2&) const = default;
  static constexpr Vector2 Zero() { return {0, 0}; }
  static constexpr Vector2 One() { return {1, 1}; }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // No check for zero: a zero divisor gives infinities or NaN, so callers must rule it out first,
  // as Normalized does.
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  constexpr bool operator==(const Vector3&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // A vector too short to have a usable direction comes back as zero, not as NaN. Callers can test
  // for that, as the result otherwise has length 1.
  Vector3 Normalized() const {
    const float m = Magnitude();
    return m > 1e-12f ? *this / m : Vector3{};
  }
  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the arguments sets the sign: Cross(Up, Forward) is Right, Cross(Forward, Up) is
  // its opposite.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // t outside 0..1 is held at the ends, so this never extrapolates.
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
};

struct Quaternion {
  // The defaults are the identity rotation, which Identity() relies on.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion Identity() { return {}; }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion Euler(Vector3 degrees);
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  // Degrees in [0, 360).
  Vector3 EulerAngles() const;
  Quaternion operator*(Quaternion o) const;
  Vector3 operator*(Vector3 v) const;
  // The conjugate, which is the inverse only while the quaternion has unit length; no division
  // corrects any other length.
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  // Compares components, not rotations: q and -q turn alike but are unequal.
  bool operator==(const Quaternion&) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  // Alpha may be left out and is then opaque.
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Blends alpha like the other channels, each on its own, with t held to 0..1.
  static Color Lerp(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
  // "#RRGGBB" or "#RRGGBBAA"; a malformed text gives white and false.
  static bool FromHex(const char* text, Color* out);
};

}  // namespace vk::engine

namespace vk::math {
constexpr float kDeg2Rad = 3.14159265358979f / 180.0f;
constexpr float kRad2Deg = 180.0f / 3.14159265358979f;
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
// t may leave 0..1 here: from 0 to 10, t = 1.5 gives 15, where Lerp gives 10.
inline float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace vk::math
