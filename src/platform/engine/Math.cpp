/*
 * Builds, combines and reads back unit quaternions, and parses hex colours. Euler chains three
 * AngleAxis turns through the quaternion product, and EulerAngles undoes that product for the same
 * axis order, so a change to one order must be made in both.
 */
#include "platform/engine/Math.h"

#include <cstdio>
#include <cstring>

namespace vk::engine {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 n = axis.Normalized();
  const float half = degrees * math::kDeg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 d) {
  // Applied z first, then x, then y: q = qy * qx * qz.
  return AngleAxis(d.y, Vector3::Up()) * AngleAxis(d.x, Vector3::Right()) *
         AngleAxis(d.z, Vector3::Forward());
}

// The right-hand factor turns first: (a * b) * v equals a * (b * v).
Quaternion Quaternion::operator*(Quaternion o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands q * v * inverse(q) without building a matrix; holds for unit quaternions only. Forward
// turned 90 degrees about Up gives t = (1.414, 0, 0) and ends at Right, (1, 0, 0).
Vector3 Quaternion::operator*(Vector3 v) const {
  const Vector3 u{x, y, z};
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping b takes the shorter way round.
  if (cosom < 0) {
    cosom = -cosom;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  float s0 = 1 - t, s1 = t;
  // For nearly equal rotations sinom nears zero, so the plain linear weights stay. This also keeps
  // acos away from a cosom rounded above 1.
  if (cosom < 0.9995f) {
    const float omega = std::acos(cosom);
    const float sinom = std::sin(omega);
    s0 = std::sin((1 - t) * omega) / sinom;
    s1 = std::sin(t * omega) / sinom;
  }
  Quaternion r{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w};
  const float len = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  return {r.x / len, r.y / len, r.z / len, r.w / len};
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler(): rotation matrix of qy*qx*qz, read back as pitch, yaw, roll.
  const float sinPitch = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw, roll;
  // Looking straight up or down, yaw and roll turn about the same axis, so yaw takes the whole
  // turn and roll is 0.
  if (std::fabs(sinPitch) > 0.99999f) {
    yaw = std::atan2(-2.0f * (x * z - w * y), 1 - 2 * (y * y + z * z));
    roll = 0;
  } else {
    yaw = std::atan2(2.0f * (x * z + w * y), 1 - 2 * (x * x + y * y));
    roll = std::atan2(2.0f * (x * y + w * z), 1 - 2 * (x * x + z * z));
  }
  auto wrap = [](float rad) {
    float d = rad * math::kRad2Deg;
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle would otherwise read as almost 360.
    if (d >= 359.9995f) d = 0;
    return d;
  };
  return {wrap(pitch), wrap(yaw), wrap(roll)};
}

bool Color::FromHex(const char* text, Color* out) {
  *out = White();
  if (!text || text[0] != '#') return false;
  const size_t n = std::strlen(text + 1);
  if (n != 6 && n != 8) return false;
  // Alpha stays 255 for six digits: "#FF8000" gives 255, 128, 0, 255.
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / 2; ++i) {
    unsigned byte = 0;
    for (int k = 0; k < 2; ++k) {
      const char c = text[1 + i * 2 + k];
      byte <<= 4;
      if (c >= '0' && c <= '9')
        byte |= unsigned(c - '0');
      else if (c >= 'a' && c <= 'f')
        byte |= unsigned(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        byte |= unsigned(c - 'A' + 10);
      else
        return false;
    }
    v[i] = byte;
  }
  *out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

}  // namespace vk::engine
