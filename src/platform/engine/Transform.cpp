/*
 * Keeps a tree of local positions, rotations and scales and computes world values from it on each
 * request. Reads climb the parent_ links; world setters convert into the parent's space and store
 * only local values. For a RectTransform, the x and y of the local position come from anchors,
 * pivot and the parent's box, so a change to a parent's size moves its children without touching
 * them.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace vk::engine {

namespace {
// An axis scaled to zero has no inverse; it gives 0 instead of infinity or NaN.
Vector3 SafeDivide(Vector3 v, Vector3 s) {
  auto d = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // The world pose must be read while parent_ still names the old parent; after the switch the
  // same calls would answer for the new one.
  const Vector3 worldPos = Position();
  const Quaternion worldRot = Rotation();
  const Vector3 worldScale = LossyScale();
  gameObject->DetachFromParent();
  parent_ = parent;
  gameObject->AttachToParent();
  // Without this the local values stay as they are and the object moves along with its new parent.
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3::One();
    // World scale 2 under a parent of scale 4 becomes 0.5 locally.
    localScale_ = SafeDivide(worldScale, parentScale);
  }
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Walks names separated by slashes, one level of children for each part. The first child with a
// matching name is taken and never reconsidered: if it lacks the next part, a later sibling of the
// same name is not tried. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_) {
      if (c->gameObject->name == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

// A transform counts as a child of itself, and any depth below counts too. SetParent relies on
// this to refuse cycles.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

int Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : gameObject->SceneRootTransforms();
  const auto it = std::find(list.begin(), list.end(), this);
  // 0 also stands for a transform that is not in the list.
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : gameObject->SceneRootTransforms();
  const auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // Clamped after the erase, so the index means the place in the finished list: in A, B, C, moving
  // A to 2 gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  const auto& list = parent_ ? parent_->children_ : gameObject->SceneRootTransforms();
  // One past the last valid index, since the list still holds this transform; the clamp brings it
  // back.
  SetSiblingIndex(static_cast<int>(list.size()));
}

namespace {
// Most UI objects are never turned; skipping the product changes no bit of the result.
Vector3 Rotated(const Quaternion& q, Vector3 v) {
  if (q.x == 0 && q.y == 0 && q.z == 0) return v;
  return q * v;
}
constexpr int kMaxWalk = 64;
}  // namespace

Vector3 Transform::TransformPoint(Vector3 p) const {
  TransformPoints(&p, 1);
  return p;
}

namespace {
// Corner order is fixed: from the box's origin up the y side, across, and back down.
void CornersOf(const Rect& r, Vector3* out) {
  out[0] = {r.x, r.y, 0};
  out[1] = {r.x, r.y + r.height, 0};
  out[2] = {r.x + r.width, r.y + r.height, 0};
  out[3] = {r.x + r.width, r.y, 0};
}
}  // namespace

void Transform::TransformPoints(Vector3* points, int count) const {
  WalkPoints(points, count, false);
}

// Takes points from this transform's space to world space, in place. With ownCorners the input is
// ignored and replaced by this node's own corners, so the node must be a RectTransform and points
// must hold four.
void Transform::WalkPoints(Vector3* points, int count, bool ownCorners) const {
  // Each level's local position depends on its parent's box, and that box on the boxes above
  // it: asked level by level, a deep UI node would redo the whole chain at every level.
  const Transform* chain[kMaxWalk];
  int depth = 0;
  for (const Transform* t = this; t; t = t->parent_) {
    // More than 64 levels would overrun the arrays below. Each retry starts one parent higher,
    // until the rest of the chain fits.
    if (depth == kMaxWalk) {
      if (ownCorners) CornersOf(AsRect()->GetRect(), points);
      // Deeper than any screen we build: the plain recursion, one level at a time.
      for (int i = 0; i < count; ++i) {
        const Vector3 inParent =
            LocalPosition() + Rotated(localRotation_, Vector3::Scale(localScale_, points[i]));
        points[i] = parent_ ? parent_->TransformPoint(inParent) : inParent;
      }
      return;
    }
    chain[depth++] = t;
  }
  // Boxes from the top down; a box under a parent without one measures from nothing.
  Rect boxes[kMaxWalk];
  Vector3 local[kMaxWalk];
  for (int k = depth - 1; k >= 0; --k) {
    const Transform* t = chain[k];
    const RectTransform* r = t->AsRect();
    // Only rect nodes fill their boxes entry, so a plain parent's entry must not be read.
    const bool parentIsRect = k + 1 < depth && chain[k + 1]->isRect_;
    const Rect parentBox = parentIsRect ? boxes[k + 1] : Rect{};
    if (!r) {
      local[k] = t->LocalPosition();
      continue;
    }
    boxes[k] = r->RectIn(parentBox);
    const Vector2 ref = r->AnchorReferenceIn(parentBox);
    local[k] = {ref.x + r->anchoredPosition.x, ref.y + r->anchoredPosition.y, r->localPosition_.z};
  }
  if (ownCorners) CornersOf(boxes[0], points);
  for (int i = 0; i < count; ++i) {
    Vector3 p = points[i];
    // From this node (0) up to the root, and at each level scale, then turn, then move;
    // InverseTransformPoint undoes these in the opposite order.
    for (int k = 0; k < depth; ++k) {
      const Transform* t = chain[k];
      p = local[k] + Rotated(t->localRotation_, Vector3::Scale(t->localScale_, p));
    }
    points[i] = p;
  }
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // The recursion reaches the root first, so the point is brought down one level at a time before
  // this level is undone.
  const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  return SafeDivide(localRotation_.Inverse() * (inParent - LocalPosition()), localScale_);
}

Vector3 Transform::Position() const {
  return parent_ ? parent_->TransformPoint(LocalPosition()) : LocalPosition();
}

void Transform::SetPosition(Vector3 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quaternion Transform::Rotation() const {
  return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
  // Solves parent * local = world for local, which needs the parent's rotation at unit length.
  localRotation_ = parent_ ? parent_->Rotation().Inverse() * world : world;
}

// Multiplies scales axis by axis and leaves out the rotations between levels.
Vector3 Transform::LossyScale() const {
  return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void Transform::LookAt(Vector3 target) {
  const Vector3 dir = (target - Position()).Normalized();
  // A target at this very position gives no direction, so the rotation stays.
  if (dir.Magnitude() == 0) return;
  const float yaw = std::atan2(dir.x, dir.z) * math::kRad2Deg;
  // Positive pitch tips Forward downwards, hence the minus: a target 45 degrees above needs -45.
  const float pitch = -std::asin(std::clamp(dir.y, -1.0f, 1.0f)) * math::kRad2Deg;
  SetRotation(Quaternion::Euler({pitch, yaw, 0}));
}

Rect RectTransform::ParentRect() const {
  if (const RectTransform* p = Parent() ? Parent()->AsRect() : nullptr) return p->GetRect();
  // An empty box makes anchors contribute nothing, so the size is sizeDelta alone.
  return {};
}

// The box in the node's own space, with the pivot at the origin. Parent width 200, anchors 0 to 1,
// sizeDelta -20 and pivot 0.5 give width 180 starting at -90.
Rect RectTransform::RectIn(const Rect& pr) const {
  const float w = pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
  const float h = pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
  return {-pivot.x * w, -pivot.y * h, w, h};
}

Rect RectTransform::GetRect() const {
  return RectIn(ParentRect());
}

// Solves RectIn for sizeDelta: for size 80 in a parent of 200 with anchors 0.25 to 0.5, the
// anchors give 50 and sizeDelta becomes 30.
void RectTransform::SetSizeWithCurrentAnchors(bool vertical, float size) {
  const Rect pr = ParentRect();
  if (vertical)
    sizeDelta.y = size - pr.height * (anchorMax.y - anchorMin.y);
  else
    sizeDelta.x = size - pr.width * (anchorMax.x - anchorMin.x);
}

// The point anchoredPosition is measured from: the pivot's share of the way between the anchors,
// in the parent's box. A box from -100, 200 wide, with anchors 0.5 to 1 and pivot 0.5 gives 50.
Vector2 RectTransform::AnchorReferenceIn(const Rect& pr) const {
  const float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
  const float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
  return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

Vector3 RectTransform::LocalPosition() const {
  const Vector2 ref = AnchorReferenceIn(ParentRect());
  return {ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, localPosition_.z};
}

// The exact reverse of LocalPosition: x and y are stored as an offset from the anchors, and only z
// goes into localPosition_.
void RectTransform::SetLocalPosition(Vector3 p) {
  const Vector2 ref = AnchorReferenceIn(ParentRect());
  anchoredPosition = {p.x - ref.x, p.y - ref.y};
  localPosition_.z = p.z;
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  // The box and its corners' way up in one walk: the box alone would be a second walk.
  WalkPoints(out, 4, true);
}

}  // namespace vk::engine
