#include "platform/ui/Raycast.h"

#include <utility>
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
  // The event system asks every frame; the list keeps its room between calls, and a handful of
  // roots sorts in place (stably: equal orders keep their scene order) without a buffer.
  static thread_local std::vector<std::pair<int, engine::Transform*>> roots;
  roots.clear();
  for (const auto& scene : engine.Scenes())
    for (engine::Transform* root : scene->Roots()) {
      const std::pair<int, engine::Transform*> entry{SortingOrder(*root), root};
      auto at = roots.end();
      while (at != roots.begin() && (at - 1)->first > entry.first) --at;
      roots.insert(at, entry);
    }
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (Graphic* hit = TopmostIn(*it->second, canvasPoint)) return hit;
  return nullptr;
}

}  // namespace vk::ui
