#include "platform/ui/Raycast.h"

#include <utility>
#include <vector>

#include "platform/engine/EngineCore.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ClipMask.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Window.h"

namespace vk::ui {

namespace {

// Nothing of this node or below can be on screen: scaled to nothing, or on its way there.
bool ShowsNothing(const engine::Transform& node) {
  const engine::Vector3 s = node.LocalScale();
  return s.x == 0 || s.y == 0 || node.Shrinking();
}

bool Hits(const Graphic& g, engine::Vector2 point) {
  return g.raycastTarget && g.IsEnabled() && g.WorldRect().Contains(point);
}

// Walks in reverse drawing order, so the first hit is the topmost.
Graphic* TopmostIn(engine::Transform& node, engine::Vector2 point) {
  engine::GameObject& obj = *node.gameObject;
  if (!obj.ActiveInHierarchy() || ShowsNothing(node)) return nullptr;
  const auto* window = obj.GetComponent<Window>();
  if (window && window->IsEnabled() && window->Dismissed()) return nullptr;
  auto* rect = obj.Rect();
  // One graphic per object, as the renderer draws it.
  auto* g = rect ? obj.GetComponent<Graphic>() : nullptr;
  const auto* mask = rect ? obj.GetComponent<ClipMask>() : nullptr;
  if (!mask || !mask->IsEnabled() || WorldRectOf(*rect).Contains(point)) {
    const auto& children = node.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (Graphic* hit = TopmostIn(**it, point)) return hit;
    if (g && Hits(*g, point)) return g;
  }
  // An open window takes every touch that reaches it, on its card or beside it: what lies under
  // a window is out of the finger's reach until it closes.
  if (window && window->IsEnabled() && g) return g;
  return nullptr;
}

int SortingOrder(const engine::Transform& root) {
  const auto* canvas = root.gameObject->GetComponent<Canvas>();
  return canvas ? canvas->sortingOrder : 0;
}

// Every scene's roots in drawing order: canvases by sortingOrder, equal orders in scene order.
const std::vector<std::pair<int, engine::Transform*>>& RootsInDrawingOrder(engine::Engine& engine) {
  // The event system asks every frame; the list keeps its room between calls, and a handful of
  // roots sorts in place (stably) without a buffer.
  static thread_local std::vector<std::pair<int, engine::Transform*>> roots;
  roots.clear();
  for (const auto& scene : engine.Scenes())
    for (engine::Transform* root : scene->Roots()) {
      const std::pair<int, engine::Transform*> entry{SortingOrder(*root), root};
      auto at = roots.end();
      while (at != roots.begin() && (at - 1)->first > entry.first) --at;
      roots.insert(at, entry);
    }
  return roots;
}

void CollectOpen(engine::Transform& node, std::vector<Window*>& out) {
  engine::GameObject& obj = *node.gameObject;
  if (!obj.ActiveInHierarchy() || ShowsNothing(node)) return;
  auto* window = obj.GetComponent<Window>();
  if (window && window->IsEnabled() && window->Dismissed()) return;
  const auto& children = node.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) CollectOpen(**it, out);
  if (window && window->IsEnabled()) out.push_back(window);
}

}  // namespace

Graphic* RaycastUi(engine::Engine& engine, engine::Vector2 canvasPoint) {
  const auto& roots = RootsInDrawingOrder(engine);
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (Graphic* hit = TopmostIn(*it->second, canvasPoint)) return hit;
  return nullptr;
}

bool Showing(const engine::Transform& transform) {
  if (!transform.gameObject->ActiveInHierarchy()) return false;
  for (const engine::Transform* t = &transform; t; t = t->Parent())
    if (ShowsNothing(*t)) return false;
  return true;
}

bool Window::IsOpen() const {
  return IsActiveAndEnabled() && !dismissed_ && Showing(*transform);
}

void SetDismissed(engine::GameObject* window, bool dismissed) {
  if (auto* w = window ? window->GetComponent<Window>() : nullptr) w->SetDismissed(dismissed);
}

void Window::AddCloseControl(const Selectable& control) {
  closeIds_.push_back(control.gameObject->id);
}

Selectable* Window::CloseControl() const {
  for (const uint64_t id : closeIds_) {
    engine::GameObject* obj = gameObject->GetEngine().ObjectById(id);
    auto* control = obj && !obj->IsDestroyed() ? obj->GetComponent<Selectable>() : nullptr;
    if (control && control->IsInteractive() && Showing(*control->transform)) return control;
  }
  return nullptr;
}

std::vector<Window*> OpenWindows(engine::Engine& engine) {
  std::vector<Window*> open;
  const auto roots = RootsInDrawingOrder(engine);
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) CollectOpen(*it->second, open);
  return open;
}

bool Back(engine::Engine& engine) {
  const std::vector<Window*> open = OpenWindows(engine);
  if (open.empty()) return false;
  // Pressed and released as a finger would, so the window closes exactly as its button closes it.
  if (Selectable* close = open.front()->CloseControl()) close->SimulateClick();
  return true;
}

}  // namespace vk::ui
