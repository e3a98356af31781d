#include "platform/ui/Raycast.h"

#include <algorithm>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"

namespace vk::ui {

namespace {

bool Hits(const Graphic& g, engine::Vector2 point) {
  return g.raycastTarget && g.IsEnabled() && g.WorldRect().Contains(point);
}

// Walks in reverse drawing order, so the first hit is the topmost.
Graphic* TopmostIn(engine::Transform& node, engine::Vector2 point) {
  engine::GameObject& obj = *node.gameObject;
  if (!obj.ActiveInHierarchy()) return nullptr;
  auto* rect = obj.Rect();
  if (rect) {
    const auto* mask = obj.GetComponent<RectMask2D>();
    if (mask && mask->IsEnabled() && !WorldRectOf(*rect).Contains(point)) return nullptr;
  }
  const auto& children = node.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (Graphic* hit = TopmostIn(**it, point)) return hit;
  // One graphic per object, as the renderer draws it.
  auto* g = rect ? obj.GetComponent<Graphic>() : nullptr;
  if (g && Hits(*g, point)) return g;
  return nullptr;
}

int SortingOrder(const engine::Transform& root) {
  const auto* canvas = root.gameObject->GetComponent<Canvas>();
  return canvas ? canvas->sortingOrder : 0;
}

}  // namespace

Graphic* RaycastUi(engine::Engine& engine, engine::Vector2 canvasPoint) {
  std::vector<engine::Transform*> roots;
  for (const auto& scene : engine.Scenes())
    roots.insert(roots.end(), scene->Roots().begin(), scene->Roots().end());
  std::stable_sort(roots.begin(), roots.end(), [](const auto* a, const auto* b) {
    return SortingOrder(*a) < SortingOrder(*b);
  });
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (Graphic* hit = TopmostIn(**it, canvasPoint)) return hit;
  return nullptr;
}

}  // namespace vk::ui
