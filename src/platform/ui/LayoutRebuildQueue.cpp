/*
 * Collects layout requests per engine and carries them out together. Queue stores the object's id
 * in that engine's Pending, whose Run is registered for the Render phase and can be triggered
 * earlier by RunPending. Run turns the ids of live objects into layout roots, drops repeated and
 * nested ones, and hands the rest to RebuildNow, which measures and then places on each axis.
 */
#include "platform/ui/LayoutRebuildQueue.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/engine/EngineCore.h"
#include "platform/ui/EngineLocal.h"
#include "platform/ui/FitToContent.h"
#include "platform/ui/LayoutGroup.h"

namespace vk::ui {

namespace {

LayoutGroup* EnabledGroup(const engine::GameObject& obj) {
  auto* g = obj.GetComponent<LayoutGroup>();
  return g && g->IsEnabled() ? g : nullptr;
}

void CalculateBottomUp(engine::RectTransform& rect, int axis) {
  for (engine::Transform* child : rect.Children()) {
    auto* r = engine::RectOf(child);
    if (r && r->gameObject->ActiveInHierarchy()) CalculateBottomUp(*r, axis);
  }
  // Comes after the children, because a group adds up the totals they have just stored.
  if (auto* g = EnabledGroup(*rect.gameObject)) g->CalculateLayoutInput(axis);
}

void SetTopDown(engine::RectTransform& rect, int axis) {
  // The object fits itself first, so its group then shares out the final size.
  if (auto* f = rect.gameObject->GetComponent<FitToContent>(); f && f->IsEnabled())
    f->SetLayout(axis);
  if (auto* g = EnabledGroup(*rect.gameObject)) g->SetLayout(axis);
  for (engine::Transform* child : rect.Children()) {
    auto* r = engine::RectOf(child);
    if (r && r->gameObject->ActiveInHierarchy()) SetTopDown(*r, axis);
  }
}

engine::RectTransform* LayoutRoot(engine::RectTransform* rect) {
  engine::RectTransform* root = rect;
  // The climb ends at the first ancestor without an enabled group, even if a group sits higher up.
  for (auto* p = engine::RectOf(rect->Parent()); p && EnabledGroup(*p->gameObject);
       p = engine::RectOf(p->Parent()))
    root = p;
  return root;
}

struct Pending {
  explicit Pending(engine::Engine& e) : engine(e) {}
  engine::Engine& engine;
  std::vector<uint64_t> objectIds;

  void Run() {
    if (objectIds.empty()) return;
    std::vector<uint64_t> ids;
    // Requests made while this pass runs go into the emptied list and wait for the next run.
    ids.swap(objectIds);
    std::vector<engine::RectTransform*> roots;
    for (const uint64_t id : ids) {
      // Ids are kept instead of pointers because an object may be destroyed between the request
      // and the pass.
      auto* obj = engine.ObjectById(id);
      if (!obj || obj->IsDestroyed()) continue;
      if (auto* rect = obj->Rect()) roots.push_back(LayoutRoot(rect));
    }
    // Sorted by address only to bring duplicates together for unique.
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    // A root inside another root is laid out with it.
    for (auto* root : roots) {
      const bool nested = std::any_of(
          roots.begin(), roots.end(),
          [&](engine::RectTransform* other) { return other != root && root->IsChildOf(other); });
      if (!nested) LayoutRebuildQueue::RebuildNow(root);
    }
  }
};

}  // namespace

void LayoutRebuildQueue::RebuildNow(engine::RectTransform* root) {
  if (!root || !root->gameObject->ActiveInHierarchy()) return;
  for (int axis = 0; axis < 2; ++axis) {
    CalculateBottomUp(*root, axis);
    SetTopDown(*root, axis);
  }
}

void LayoutRebuildQueue::RunPending(engine::Engine& engine) {
  if (auto* pending = EngineLocal<Pending>::Find(engine)) pending->Run();
}

void LayoutRebuildQueue::Queue(engine::RectTransform* rect) {
  if (!rect) return;
  auto& pending = EngineLocal<Pending>::Get(rect->gameObject->GetEngine(), engine::Phase::Render,
                                            [](Pending& p) { p.Run(); });
  const uint64_t id = rect->gameObject->id;
  if (std::find(pending.objectIds.begin(), pending.objectIds.end(), id) == pending.objectIds.end())
    pending.objectIds.push_back(id);
}

}  // namespace vk::ui
