#pragma once

#include <optional>

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/view3d/Matrix4x4.h"

namespace vk::view3d {

struct Ray {
  engine::Vector3 origin;
  engine::Vector3 direction;  // unit length
  engine::Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A view into the 3D scene. The camera sits at its transform and looks along its +z with +y up;
// scale is ignored. Screen coordinates are pixels from the bottom-left corner, y up, over the whole
// screen; the camera draws only into its `rect` of it.
class Camera : public engine::Component {
 public:
  // Vertical, in degrees.
  float fieldOfView = 60;
  float nearClip = 0.3f;
  float farClip = 1000;
  bool orthographic = false;
  // Half the view's height in world units, for an orthographic camera.
  float orthographicSize = 5;
  // Cameras draw in increasing depth; a higher one draws over a lower one.
  float depth = 0;
  engine::Color clearColor{0.19f, 0.30f, 0.47f, 1};
  // The backdrop: clearColor at the top of the view blending into clearColorBottom at its foot,
  // and a soft glow (its alpha at the centre, none at the rim) behind the subject. Without them
  // the view is one flat colour.
  std::optional<engine::Color> clearColorBottom;
  engine::Color glowColor{1, 1, 1, 0};
  // Layers (bit i for layer i) of the objects this camera draws.
  unsigned cullingMask = ~0u;
  // Where on the screen the view goes, as fractions of the screen from its bottom-left corner
  // (x, y, width, height): the gun view is a band of the portrait screen, not all of it. Values
  // outside 0..1 are cut to the screen.
  engine::Rect rect{0, 0, 1, 1};

  // `rect` in pixels of a screen of screenSize, from the bottom-left corner.
  engine::Rect PixelRect(engine::Vector2 screenSize) const;
  // Width over height of the view.
  float Aspect(engine::Vector2 screenSize) const;

  // The first enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* Main();
  // Enabled cameras on active objects of every scene, by increasing depth (ties keep hierarchy
  // order).
  static std::vector<Camera*> AllCameras();

  Matrix4x4 ViewMatrix() const;
  Matrix4x4 ProjectionMatrix(float aspect) const;
  Matrix4x4 ViewProjectionMatrix(float aspect) const {
    return ProjectionMatrix(aspect) * ViewMatrix();
  }
  bool DrawsLayer(int layer) const {
    return layer >= 0 && layer < 32 && (cullingMask >> unsigned(layer) & 1u) != 0;
  }

  // From the near plane through the pixel.
  Ray ScreenPointToRay(engine::Vector2 screenPixel, engine::Vector2 screenSize) const;
  // x, y in pixels; z is the distance in front of the camera along its view (negative behind).
  engine::Vector3 WorldToScreenPoint(engine::Vector3 world, engine::Vector2 screenSize) const;
};

}  // namespace vk::view3d
