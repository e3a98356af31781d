#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace vk::engine {

class GameObject;
class RectTransform;

// Place of an object relative to its parent. Every object has one; UI objects have the
// RectTransform below. Children are kept in sibling order, which is also drawing order.
class Transform {
 public:
  explicit Transform(GameObject* owner) : Transform(owner, false) {}
  virtual ~Transform() = default;
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* const gameObject;

  // The UI box of this transform, if it has one; cheaper than a cast, which the layout and
  // drawing code would otherwise pay for every node of every frame.
  RectTransform* AsRect();
  const RectTransform* AsRect() const;

  Transform* Parent() const { return parent_; }
  // Keeps the world position, rotation and (approximately) scale unless told otherwise.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  // A direct child by name, or a path of names ("a/b/c"); inactive children count too.
  Transform* Find(std::string_view nameOrPath) const;
  bool IsChildOf(const Transform* other) const;
  Transform* Root();

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  virtual Vector3 LocalPosition() const { return localPosition_; }
  virtual void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { localRotation_ = q; }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }
  // On its way to nothing: a scale tween has begun taking it to zero width or height. A window
  // closes that way, and from its first closing frame it must take no more touches, though it is
  // still drawn while it shrinks. The tween facility keeps this; the UI's hit test reads it.
  bool Shrinking() const { return shrinking_; }
  void SetShrinking(bool shrinking) { shrinking_ = shrinking; }
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { localRotation_ = Quaternion::Euler(degrees); }

  Vector3 Position() const;
  void SetPosition(Vector3 world);
  Quaternion Rotation() const;
  void SetRotation(Quaternion world);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  Vector3 LossyScale() const;

  Vector3 TransformPoint(Vector3 local) const;
  // Several points local to this transform into world space, in one walk up the parents.
  void TransformPoints(Vector3* points, int count) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  void Rotate(Vector3 eulerDegrees) {
    localRotation_ = localRotation_ * Quaternion::Euler(eulerDegrees);
  }
  void LookAt(Vector3 worldTarget);

 protected:
  Transform(GameObject* owner, bool rect) : gameObject(owner), isRect_(rect) {}
  Vector3 localPosition_{};

 private:
  friend class Engine;
  friend class GameObject;
  friend class RectTransform;
  // TransformPoints; with `ownCorners` the four points are first set to the corners of this
  // (rect) transform's own box, which the walk measures anyway.
  void WalkPoints(Vector3* points, int count, bool ownCorners) const;
  const bool isRect_;
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  bool shrinking_ = false;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vector2 Min() const { return {x, y}; }
  Vector2 Max() const { return {x + width, y + height}; }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Half-open, so two boxes that share an edge never both claim a point on it, and a box of no
  // width or height holds no point at all (a window shrunk to nothing is not under the finger).
  bool Contains(Vector2 p) const {
    return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
  }
  bool operator==(const Rect&) const = default;
};

// A UI object's box: anchored to its parent's rect, in reference units (the canvas is 1080 × 1920,
// y up, origin at its centre). The local position follows from the anchors, pivot and anchored
// position, so moving either keeps the other in step.
class RectTransform : public Transform {
 public:
  explicit RectTransform(GameObject* owner) : Transform(owner, true) {}

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100, 100};

  // The box in its own local space (pivot at the origin).
  Rect GetRect() const;
  Vector2 Size() const {
    const Rect r = GetRect();
    return {r.width, r.height};
  }
  void SetSizeWithCurrentAnchors(bool vertical, float size);
  Vector3 LocalPosition() const override;
  void SetLocalPosition(Vector3 p) override;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 out[4]) const;
  void StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }

 private:
  friend class Transform;
  Rect ParentRect() const;
  // The box and the anchor point within a parent box of `parent`.
  Rect RectIn(const Rect& parent) const;
  Vector2 AnchorReferenceIn(const Rect& parent) const;
};

inline RectTransform* Transform::AsRect() {
  return isRect_ ? static_cast<RectTransform*>(this) : nullptr;
}
inline const RectTransform* Transform::AsRect() const {
  return isRect_ ? static_cast<const RectTransform*>(this) : nullptr;
}
// The same for a transform that may be missing (a root's parent).
inline RectTransform* RectOf(Transform* t) {
  return t ? t->AsRect() : nullptr;
}

}  // namespace vk::engine
