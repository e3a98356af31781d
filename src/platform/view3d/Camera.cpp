/*
 * Finds the active cameras in the scenes and converts between world space and screen pixels.
 * PixelRect is the base of both conversions: it gives the camera's part of the screen, from which
 * Aspect and the pixel mapping follow. WorldToScreenPoint goes through the matrices, while
 * ScreenPointToRay works straight from the transform and the lens fields, so a change to the
 * projection has to be made in both to keep them inverse. Nothing is cached; results follow the
 * fields and the transform at the time of the call.
 */
#include "platform/view3d/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/EngineCore.h"
#include "platform/engine/Scene.h"

namespace vk::view3d {

using engine::Vector2;
using engine::Vector3;

namespace {
// The first "MainCamera" in the order FindGameObjectsWithTag lists them, without the list:
// the renderer asks every frame.
Camera* MainIn(engine::Transform& t) {
  engine::GameObject& obj = *t.gameObject;
  // An inactive object hides its whole subtree, so the search need not go below it.
  if (!obj.ActiveInHierarchy()) return nullptr;
  if (obj.tag == "MainCamera")
    for (const auto& c : obj.Components())
      if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->IsActiveAndEnabled()) return cam;
  // The object itself is tested before its children, so a tagged parent wins over a tagged
  // descendant.
  for (engine::Transform* child : t.Children())
    if (Camera* cam = MainIn(*child)) return cam;
  return nullptr;
}
}  // namespace

Camera* Camera::Main() {
  for (const auto& scene : engine::Engine::Current().Scenes())
    for (engine::Transform* root : scene->Roots())
      if (Camera* cam = MainIn(*root)) return cam;
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out;
  for (const auto& scene : engine::Engine::Current().Scenes())
    for (engine::Transform* root : scene->Roots())
      for (Camera* cam : root->gameObject->GetComponentsInChildren<Camera>())
        if (cam->IsActiveAndEnabled()) out.push_back(cam);
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

engine::Rect Camera::PixelRect(Vector2 screenSize) const {
  const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  // The far edge is clamped no lower than the near one, so a negative width gives an empty view
  // rather than a negative one. With x 0.75 and width 0.5 the edge 1.25 is cut to 1, leaving a
  // quarter of the screen.
  const float x1 = std::clamp(rect.x + rect.width, x0, 1.0f);
  const float y1 = std::clamp(rect.y + rect.height, y0, 1.0f);
  return {x0 * screenSize.x, y0 * screenSize.y, (x1 - x0) * screenSize.x, (y1 - y0) * screenSize.y};
}

float Camera::Aspect(Vector2 screenSize) const {
  const engine::Rect view = PixelRect(screenSize);
  // An empty view reports 1, which avoids a division by zero here and gives the projection a
  // usable aspect.
  return view.width > 0 && view.height > 0 ? view.width / view.height : 1.0f;
}

Matrix4x4 Camera::ViewMatrix() const {
  // The inverse of a rotation and a translation, written out so that it stays exact.
  const engine::Quaternion inv = transform->Rotation().Inverse();
  Matrix4x4 view = Matrix4x4::Rotate(inv);
  // A point p maps to inv * (p - position), so the translation column is the position rotated by
  // inv and negated.
  const Vector3 t = -(inv * transform->Position());
  view(0, 3) = t.x;
  view(1, 3) = t.y;
  view(2, 3) = t.z;
  return view;
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
  if (!orthographic) return Matrix4x4::Perspective(fieldOfView, aspect, nearClip, farClip);
  const float h = orthographicSize, w = orthographicSize * aspect;
  return Matrix4x4::Orthographic(-w, w, -h, h, nearClip, farClip);
}

Ray Camera::ScreenPointToRay(Vector2 screenPixel, Vector2 screenSize) const {
  const float aspect = Aspect(screenSize);
  const engine::Rect view = PixelRect(screenSize);
  // Maps the view's box to -1..1: with x 100 and width 200, pixel 100 gives -1, 200 gives 0 and
  // 300 gives 1. Pixels outside the box are not clamped and go past those ends.
  const float nx = view.width > 0 ? 2 * (screenPixel.x - view.x) / view.width - 1 : 0;
  const float ny = view.height > 0 ? 2 * (screenPixel.y - view.y) / view.height - 1 : 0;
  const engine::Quaternion rot = transform->Rotation();
  const Vector3 eye = transform->Position();
  if (orthographic) {
    // Orthographic rays are parallel: the pixel shifts the origin across the near plane and the
    // direction stays the camera's forward.
    const Vector3 local{nx * orthographicSize * aspect, ny * orthographicSize, nearClip};
    return {eye + rot * local, rot * Vector3::Forward()};
  }
  const float tanHalf = std::tan(fieldOfView * math::kDeg2Rad * 0.5f);
  const Vector3 local{nx * tanHalf * aspect, ny * tanHalf, 1};
  // local has z = 1, so scaling it by nearClip puts the origin exactly on the near plane. This
  // must use the unnormalised vector; only the direction is brought to unit length.
  return {eye + rot * (local * nearClip), (rot * local).Normalized()};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, Vector2 screenSize) const {
  const Vector3 view = ViewMatrix().MultiplyPoint3x4(world);
  const Matrix4x4 proj = ProjectionMatrix(Aspect(screenSize));
  const Vector3 ndc = proj.MultiplyPoint(view);
  const engine::Rect pixels = PixelRect(screenSize);
  // Depth is taken from view space because the projected z is not a distance. Check its sign
  // before using x and y: under perspective, a point behind the camera can still land on plausible
  // pixels.
  return {pixels.x + (ndc.x + 1) * 0.5f * pixels.width,
          pixels.y + (ndc.y + 1) * 0.5f * pixels.height, view.z};
}

}  // namespace vk::view3d
