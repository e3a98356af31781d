#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Transform.h"

namespace vk::ui {

class Scrollbar;

// A window onto content larger than itself. The content is expected anchored at the top of the
// viewport (pivot y = 1), as lists grow downwards; movement is clamped at the ends. Positions are
// normalised: vertical 1 = the top of the content in view, 0 = its bottom; horizontal 0 = left.
class ScrollRect : public engine::Component {
 public:
  engine::RectTransform* content = nullptr;
  engine::RectTransform* viewport = nullptr;  // none: the scroll rect's own box
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  // Share of the velocity kept after one second of coasting.
  float decelerationRate = 0.135f;
  engine::Vector2 velocity{};
  Scrollbar* verticalScrollbar = nullptr;
  Scrollbar* horizontalScrollbar = nullptr;
  engine::Event<engine::Vector2> onValueChanged;  // the normalised position (x, y)

  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  engine::Vector2 NormalizedPosition() const;
  void StopMovement() { velocity = {}; }
  bool IsDragging() const { return dragging_; }

  // Finger drags, in canvas units.
  void OnBeginDrag();
  void OnDrag(engine::Vector2 delta);
  void OnEndDrag();
  // A mouse wheel: `notches` positive away from the player brings earlier content into view.
  void OnScroll(float notches);
  float scrollSensitivity = 160;  // canvas units per notch

  // A bar assigned to the field is linked on the next frame (or the next move).
  void OnFirstFrame() override { Refresh(); }
  void AfterTick() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The content's and the view's boxes in world space; none without both.
  struct Boxes {
    engine::Rect content, view;
  };
  engine::RectTransform* View() const;
  std::optional<Boxes> MeasureBoxes() const;
  static engine::Vector2 NormalizedPositionOf(const std::optional<Boxes>& boxes);
  void MoveContent(engine::Vector2 worldDelta);
  // Brings the content back inside the limits; returns how far it moved (and the boxes follow).
  engine::Vector2 Clamp();
  engine::Vector2 Clamp(std::optional<Boxes>& boxes);
  // Keeps the bars and listeners in step with the content.
  void Refresh();
  void Refresh(const std::optional<Boxes>& boxes);
  void Subscribe();
  void Unsubscribe();

  bool dragging_ = false;
  bool syncingBars_ = false;
  engine::Vector2 draggedThisFrame_{};
  std::optional<engine::Vector2> reportedPosition_;
  struct BarLink {
    Scrollbar* bar = nullptr;
    uint64_t objectId = 0;
    size_t token = 0;
  };
  BarLink verticalLink_, horizontalLink_;
};

}  // namespace vk::ui
