#include "platform/ui/DisplayWork.h"

#include "platform/engine/EngineCore.h"
#include "platform/engine/Scene.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuildQueue.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace vk::ui {
namespace {

template <typename Fn>
void ForEachActive(engine::Transform& t, Fn&& fn) {
  if (!t.gameObject->ActiveInHierarchy()) return;
  for (const auto& c : t.gameObject->Components())
    if (c->IsEnabled() && !c->IsDestroyed()) fn(*c);
  for (engine::Transform* child : t.Children()) ForEachActive(*child, fn);
}

template <typename Fn>
void ForEachActive(engine::Engine& engine, Fn&& fn) {
  for (const auto& scene : engine.Scenes())
    for (engine::Transform* root : scene->Roots()) ForEachActive(*root, fn);
}

}  // namespace

void DisplayWork::CatchUp(engine::Engine& engine) {
  const bool was = deferred_;
  deferred_ = false;
  // A frame's order: the checks mark what changed, the layout pass follows; the scroll views
  // then clamp to the new layout, which a resting run does on the frame after.
  ForEachActive(engine, [](engine::Component& c) {
    if (auto* group = dynamic_cast<LayoutGroup*>(&c))
      group->AfterTick();
    else if (auto* text = dynamic_cast<Text*>(&c))
      text->AfterTick();
  });
  LayoutRebuildQueue::RunPending(engine);
  for (int pass = 0; pass < 2; ++pass) {
    ForEachActive(engine, [](engine::Component& c) {
      if (auto* scroll = dynamic_cast<ScrollRect*>(&c)) scroll->AfterTick();
    });
    LayoutRebuildQueue::RunPending(engine);
  }
  deferred_ = was;
}

}  // namespace vk::ui
