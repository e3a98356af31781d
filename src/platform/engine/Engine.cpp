#include "platform/engine/EngineCore.h"
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace vk::engine {

namespace {
Engine* gCurrent = nullptr;
// Bounds the game time one long stall can add, and so the fixed steps it can trigger: at time
// scale 1 with 0.02 s steps, at most 17 in a frame, the carried remainder included.
constexpr int64_t kMaxDeltaTicks = kTicksPerSecond / 3;
}  // namespace

// Engines nest: the one that was current is remembered here and put back by the destructor. A
// scene has to exist from the start, because CreateObject puts parentless objects into
// activeScene_.
Engine::Engine(uint64_t seed) : random(seed) {
  previousCurrent_ = gCurrent;
  gCurrent = this;
  activeScene_ = &CreateScene("Untitled");
}

Engine::~Engine() {
  for (auto& scene : scenes_) {
    // A copy, because OnDestroy handlers run inside DestroyNow and may add roots to the scene
    // while this loop walks it.
    const std::vector<Transform*> roots = scene->roots_;
    for (Transform* t : roots) DestroyNow(t->gameObject);
  }
  // Kept instances go while the engine they might reach still stands.
  retiring_.clear();
  for (auto& [name, entry] : templates_) entry.kept.clear();
  for (auto& slot : routines_)
    if (slot.handle) slot.handle.destroy();
  // Skipped when another engine has been made current in the meantime, so that choice is not
  // overwritten.
  if (gCurrent == this) gCurrent = previousCurrent_;
}

// Returns a reference, so there is no null to hand back: without an engine it logs and aborts.
// Code that may run without one asks HasCurrent first.
Engine& Engine::Current() {
  if (!gCurrent) {
    log::Error("no engine is running");
    std::abort();
  }
  return *gCurrent;
}

bool Engine::HasCurrent() {
  return gCurrent != nullptr;
}

void Engine::MakeCurrent() {
  gCurrent = this;
}

// ---------------------------------------------------------------- frames

void Engine::Step(double realSeconds) {
  // Raised before any callback runs, since WaitOver compares it with the frame in which a routine
  // suspended.
  ++frame_;
  int64_t dt = SecondsToTicks(realSeconds);
  // A negative time counts as 0 and a 2 s hitch as a third of a second. The real clock gets the
  // clamped value too, so it can fall behind the wall clock.
  dt = std::clamp<int64_t>(dt, 0, kMaxDeltaTicks);
  unscaledDelta_ = dt;
  realTicks_ += dt;
  // At scale 1 the ticks are taken over unconverted, so both clocks advance by exactly the same
  // amount. At 0.5 a 0.02 s frame adds 0.01 s; at 0 Update still runs, with a delta of 0, while
  // FixedUpdate stands still.
  scaledDelta_ = timeScale_ == 1.0f ? dt : SecondsToTicks(TicksToSeconds(dt) * timeScale_);
  scaledTicks_ += scaledDelta_;
  fixedAccumulator_ += scaledDelta_;

  RunSystems(Phase::Input);
  // Ahead of the fixed and normal updates, so a component enabled since the last frame gets its
  // Start before its first step.
  RunStarts();
  RunFixed();
  RunUpdates(/*late=*/false);
  RunRoutines(/*endOfFrame=*/false);
  RunInvokes();
  RunSystems(Phase::AfterRoutines);
  RunUpdates(/*late=*/true);
  // Objects destroyed during the updates stay whole through LateUpdate but are gone before the
  // Render systems run.
  ProcessDestroys();
  RunSystems(Phase::Render);
  // ArmWait records this flag, so a routine that asks for the end of the frame again during this
  // phase waits for the next frame instead of resuming twice in one.
  inEndOfFrame_ = true;
  RunRoutines(/*endOfFrame=*/true);
  inEndOfFrame_ = false;
  input.EndFrame();
  // Must come last: pointers to things destroyed during the frame stay readable until this call.
  CompactLists();
}

void Engine::StepFrames(int frames, double frameSeconds) {
  // The quit flag is looked at between frames, so a frame in which quitting is requested still
  // runs to its end.
  for (int i = 0; i < frames && !quitRequested_; ++i) Step(frameSeconds);
}

void Engine::StepSeconds(double seconds, double frameSeconds) {
  // Measured on the clamped real clock: a frame adds at most a third of a second however large
  // frameSeconds is, and the last one may overshoot. frameSeconds has to be positive for the end
  // to be reached.
  const int64_t end = realTicks_ + SecondsToTicks(seconds);
  while (realTicks_ < end && !quitRequested_) Step(frameSeconds);
}

void Engine::RunStarts() {
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c || c->started_ || c->destroyed_ || !c->enabledCalled_) continue;
    c->started_ = true;
    c->OnFirstFrame();
    if (c->enabledCalled_ && !c->destroyed_) JoinStepLists(c);
  }
  pendingStart_.clear();
}

void Engine::RunFixed() {
  while (fixedAccumulator_ >= kFixedStepTicks) {
    fixedAccumulator_ -= kFixedStepTicks;
    inFixed_ = true;
    WalkStepList(fixedList_, &Component::FixedTick);
    inFixed_ = false;
  }
}

void Engine::RunUpdates(bool late) {
  if (late)
    WalkStepList(lateList_, &Component::AfterTick);
  else
    WalkStepList(updateList_, &Component::Tick);
}

// Puts the component into each list whose step it takes part in. Calling it twice does no harm,
// since steppedIn_ remembers the lists it is already in; RunStarts relies on this when a Start
// toggles its own component.
void Engine::JoinStepLists(Component* c) {
  for (StepList* list : {&fixedList_, &updateList_, &lateList_}) {
    if ((c->baseSteps_ & list->bit) || (c->steppedIn_ & list->bit)) continue;
    // Searching after serial - 1 finds the first entry with this serial or a higher one, which is
    // the sorted place. With 2, 5, 9 in the list and serial 7, the search after 6 stops at 9, and
    // 7 goes in before it.
    list->items.insert(FirstAfter(list->items, c->serial_ - 1), c);
    c->steppedIn_ |= list->bit;
    list->changed = true;
  }
}

void Engine::LeaveStepLists(Component* c, uint8_t bits) {
  for (StepList* list : {&fixedList_, &updateList_, &lateList_}) {
    if (!(bits & list->bit) || !(c->steppedIn_ & list->bit)) continue;
    // Serials are unique, so the same search lands on the component itself when it is in the list.
    const auto at = FirstAfter(list->items, c->serial_ - 1);
    if (at != list->items.end() && *at == c) list->items.erase(at);
    c->steppedIn_ &= uint8_t(~list->bit);
    list->changed = true;
  }
}

// In creation order, as if every component were visited: one that joins during a step is
// stepped in this pass when it comes later than the one being stepped, one that leaves is not.
void Engine::WalkStepList(StepList& list, void (Component::*step)()) {
  // An index alone would skip or repeat entries once the list changes under it, so after a change
  // the place is found again by serial. If 5 leaves 3, 5, 8 during its own step, the first entry
  // after 5 is 8, now at index 1.
  size_t i = 0;
  while (i < list.items.size()) {
    Component* c = list.items[i];
    // Cleared before each call so that it tells only of changes made during this one step.
    list.changed = false;
    (c->*step)();
    // JoinStepLists turns away a component that has this bit, so finding it here means it was set
    // after joining. The component then leaves the list and costs nothing in later frames.
    if (c->baseSteps_ & list.bit) LeaveStepLists(c, list.bit);
    // Still readable if the step destroyed it: components are freed at the end of the frame.
    i = list.changed ? size_t(FirstAfter(list.items, c->serial_) - list.items.begin()) : i + 1;
  }
}

// A binary search, so it needs `items` sorted by serial and free of nulls; joining in order and
// erasing on leave keep it so.
std::vector<Component*>::iterator Engine::FirstAfter(std::vector<Component*>& items,
                                                     uint64_t serial) {
  return std::upper_bound(items.begin(), items.end(), serial,
                          [](uint64_t s, const Component* c) { return s < c->serial_; });
}

void Engine::RunSystems(Phase phase) {
  // Counts nested passes, as when a system itself steps the engine. Removed systems are erased
  // only when the outermost pass ends, so no index in use shifts.
  ++systemsDepth_;
  // Taken once: a system added during the pass first runs in a later pass of its phase.
  const size_t n = systems_.size();
  for (size_t i = 0; i < n; ++i) {
    System& system = *systems_[i];
    if (system.phase == phase && !system.removed && system.run) system.run();
  }
  if (--systemsDepth_ == 0) std::erase_if(systems_, [](const auto& s) { return s->removed; });
}

Engine::SystemId Engine::AddSystem(Phase phase, std::function<void()> run) {
  systems_.push_back(std::make_unique<System>(System{nextSystemId_, phase, std::move(run)}));
  return nextSystemId_++;
}

// Only flags the system while a pass is running, which lets a system remove itself from inside its
// own call. An unknown id changes nothing.
void Engine::RemoveSystem(SystemId id) {
  for (auto& s : systems_)
    if (s->id == id) s->removed = true;
  if (systemsDepth_ == 0) std::erase_if(systems_, [](const auto& s) { return s->removed; });
}

void Engine::AddDestroyListener(std::function<void(GameObject&)> listener) {
  destroyListeners_.push_back(std::move(listener));
}

// ---------------------------------------------------------------- application events

template <typename F>
void Engine::ForEachCreatedActive(F&& f) {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->created_ && !c->destroyed_ && c->gameObject->ActiveInHierarchy()) f(c);
  }
}

void Engine::SendPause(bool paused) {
  ForEachCreatedActive([paused](Component* c) { c->OnAppPause(paused); });
}

void Engine::SendFocus(bool hasFocus) {
  ForEachCreatedActive([hasFocus](Component* c) { c->OnAppFocus(hasFocus); });
}

void Engine::SendQuit() {
  ForEachCreatedActive([](Component* c) { c->OnAppQuit(); });
}

// ---------------------------------------------------------------- components

void Engine::RegisterComponent(Component* c) {
  // The serial fixes the component's place in the step lists. The slot leads back into
  // components_, so destruction can null the entry without a search.
  c->serial_ = nextComponentSerial_++;
  c->updateSlot_ = components_.size();
  components_.push_back(c);
}

void Engine::ActivateComponent(Component* c) {
  if (c->destroyed_) return;
  if (!c->created_) {
    c->created_ = true;
    c->OnCreate();
    if (c->destroyed_ || !c->gameObject->ActiveInHierarchy()) return;
  }
  if (c->enabled_ && !c->enabledCalled_) {
    c->enabledCalled_ = true;
    if (c->started_) JoinStepLists(c);
    c->OnEnable();
    if (!c->started_) pendingStart_.push_back(c);
  }
}

// enabledCalled_ pairs the callbacks: OnDisable runs only after a matching OnEnable, and once for
// each. The destroying callers pass true for stopRoutines, so no routine outlives its owner.
void Engine::DeactivateComponent(Component* c, bool stopRoutines) {
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    LeaveStepLists(c, c->steppedIn_);
    c->OnDisable();
  }
  if (stopRoutines) StopRoutinesOf(c);
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(std::string name, Transform* parent, TransformKind kind) {
  const uint64_t id = nextObjectId_++;
  auto owned = std::make_unique<GameObject>(*this, id, std::move(name), kind);
  GameObject* obj = owned.get();
  objects_.emplace(id, std::move(owned));
  // A child belongs to its parent's scene, whichever scene is active. Only parentless objects are
  // listed in the scene's roots.
  obj->scene_ = parent ? parent->gameObject->scene_ : activeScene_;
  obj->transform->parent_ = parent;
  if (parent)
    parent->children_.push_back(obj->transform);
  else
    obj->scene_->roots_.push_back(obj->transform);
  obj->RefreshActiveInHierarchy();
  return obj;
}

// Gives nullptr once the object is destroyed, so an id can be held longer than a pointer. A
// revived instance gets a new id, and the old one does not find it.
GameObject* Engine::ObjectById(uint64_t objectId) const {
  const auto it = objects_.find(objectId);
  return it == objects_.end() ? nullptr : it->second.get();
}

// Queues the object by id, so a second request, or an object already gone by then, comes to
// nothing. The delay runs on scaled time and stands still at time scale 0. Without a delay the
// object goes at the next ProcessDestroys.
void Engine::Destroy(GameObject* obj, float delaySeconds) {
  if (!obj || obj->destroyed_) return;
  const int64_t delay = delaySeconds > 0 ? SecondsToTicks(delaySeconds) : 0;
  destroyQueue_.push_back({obj->id, scaledTicks_ + delay});
}

void Engine::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  DeactivateComponent(c, true);
  CancelInvokes(c, {});
  if (c->created_) c->OnDestroy();
  c->destroyed_ = true;
  components_[c->updateSlot_] = nullptr;
  std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
  componentsDirty_ = true;
  auto& list = c->gameObject->components_;
  const auto it =
      std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) {
    // Freed at the end of the frame with the other dead things; the pointer stays valid until then.
    deadComponents_.push_back(std::move(*it));
    list.erase(it);
  }
}

void Engine::DestroyImmediate(GameObject* obj) {
  if (obj && !obj->destroyed_) DestroyNow(obj);
}

void Engine::ProcessDestroys() {
  if (destroyQueue_.empty()) return;
  // Destroying may queue more (OnDestroy handlers); those due now go in the same pass.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    // A copy, because handlers run by DestroyNow may queue more and move the vector's storage.
    const PendingDestroy d = destroyQueue_[i];
    if (d.due > scaledTicks_) continue;
    // Marks the entry as done before any handler runs. Object ids start at 1, so 0 can mean this.
    destroyQueue_[i].objectId = 0;
    if (GameObject* obj = ObjectById(d.objectId)) DestroyNow(obj);
  }
  std::erase_if(destroyQueue_, [](const PendingDestroy& d) { return d.objectId == 0; });
}

void Engine::DestroyNow(GameObject* root) {
  // Depth first, last child first. In room the engine keeps: an OnDestroy may destroy at once,
  // and that nested call works above the part this one holds.
  const size_t base = doomed_.size();
  doomedStack_.push_back(root);
  while (!doomedStack_.empty()) {
    GameObject* o = doomedStack_.back();
    doomedStack_.pop_back();
    if (o->destroyed_) continue;
    doomed_.push_back(o);
    for (Transform* c : o->transform->Children()) doomedStack_.push_back(c->gameObject);
  }
  const size_t end = doomed_.size();
  for (size_t i = base; i < end; ++i) {
    GameObject* o = doomed_[i];
    for (auto& owned : o->components_) {
      Component* c = owned.get();
      if (c->destroyed_) continue;
      DeactivateComponent(c, true);
      CancelInvokes(c, {});
      if (c->created_) c->OnDestroy();
      c->destroyed_ = true;
      components_[c->updateSlot_] = nullptr;
      std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
    }
    o->destroyed_ = true;
    o->activeInHierarchy_ = false;
  }
  componentsDirty_ = true;
  root->DetachFromParent();
  root->transform->parent_ = nullptr;
  // By index: a listener may add listeners.
  const size_t listeners = destroyListeners_.size();
  for (size_t i = base; i < end; ++i)
    for (size_t l = 0; l < listeners; ++l) destroyListeners_[l](*doomed_[i]);
  TemplateEntry* keeper = end - base == 1 ? KeeperOf(*root) : nullptr;
  for (size_t i = base; i < end; ++i) {
    auto node = objects_.extract(doomed_[i]->id);
    if (node.empty()) continue;
    if (keeper) {
      retiring_.push_back({keeper, std::move(node)});
      continue;
    }
    // Freed at the end of the frame: the caller may be a component of this very subtree.
    deadObjects_.push_back(std::move(node.mapped()));
  }
  doomed_.resize(base);
}

namespace {
// The rest of a path, over active descendants only: each name may sit at any depth below the
// one before it, so a script names a row's button "Row_3_-1/upgrade_bt" whatever the card's
// inner layout; several objects may share a name.
GameObject* FindActivePath(Transform* t, std::string_view rest) {
  // Nothing left to match: the object reached is the answer.
  if (rest.empty()) return t->gameObject;
  const size_t slash = rest.find('/');
  // "Row/btn" gives "Row" here and "btn" as the tail. Without a slash substr takes the whole rest,
  // and the tail is empty.
  const std::string_view part = rest.substr(0, slash);
  const std::string_view tail =
      slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  for (Transform* c : t->Children()) {
    if (!c->gameObject->ActiveInHierarchy()) continue;
    if (c->gameObject->name == part)
      if (GameObject* hit = FindActivePath(c, tail)) return hit;
    // Also tried when the name matched but its tail was not found below: for "a/b", an outer "a"
    // without a "b" does not hide an inner "a" that has one.
    if (GameObject* deeper = FindActivePath(c, rest)) return deeper;
  }
  return nullptr;
}

// Depth-first in hierarchy order, so the first match is the one a person sees first.
GameObject* FindIn(Transform* t, std::string_view first, std::string_view rest) {
  GameObject* o = t->gameObject;
  // Cuts off the whole subtree, since nothing below an inactive object is active.
  if (!o->ActiveInHierarchy()) return nullptr;
  if (o->name == first) {
    if (GameObject* hit = FindActivePath(t, rest)) return hit;
  }
  for (Transform* c : t->Children())
    if (GameObject* hit = FindIn(c, first, rest)) return hit;
  return nullptr;
}
}  // namespace

// The first name may match at any depth, not just among the roots. Scenes are searched in the
// order they were created, and a match whose remaining path leads nowhere does not end the search.
GameObject* Engine::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const auto& scene : scenes_)
    for (Transform* root : scene->roots_)
      if (GameObject* hit = FindIn(root, first, rest)) return hit;
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  const auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

// Visits active objects with a stack of its own. Roots and children are pushed in reverse so that
// they pop in hierarchy order within a scene.
std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  std::vector<Transform*> stack;
  for (const auto& scene : scenes_)
    for (auto it = scene->roots_.rbegin(); it != scene->roots_.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (!t->gameObject->ActiveInHierarchy()) continue;
    if (t->gameObject->tag == tag) out.push_back(t->gameObject);
    const auto& ch = t->Children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

// ---------------------------------------------------------------- scenes

Scene& Engine::CreateScene(std::string name) {
  // Scenes are boxed, so the returned reference stays good when scenes_ grows. Names may repeat;
  // GetScene then gives the oldest.
  scenes_.push_back(std::make_unique<Scene>(std::move(name)));
  return *scenes_.back();
}

Scene* Engine::GetScene(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->name == name) return s.get();
  return nullptr;
}

bool Engine::UnloadScene(std::string_view name) {
  Scene* scene = GetScene(name);
  // CreateObject needs an active scene at all times, so the last one is refused.
  if (!scene || scenes_.size() == 1) return false;
  const std::vector<Transform*> roots = scene->roots_;
  for (Transform* t : roots) DestroyNow(t->gameObject);
  // The active role passes to the last of the remaining scenes in the list.
  if (activeScene_ == scene) {
    for (const auto& s : scenes_)
      if (s.get() != scene) activeScene_ = s.get();
  }
  // Kept until the end of the frame, because the dead objects still point to their scene and are
  // freed there as well.
  for (auto& s : scenes_)
    if (s.get() == scene) deadScenes_.push_back(std::move(s));
  std::erase(scenes_, nullptr);
  return true;
}

void Engine::RegisterScene(std::string name, std::function<void(Engine&, Scene&)> build) {
  sceneBuilders_[std::move(name)] = std::move(build);
}

Scene* Engine::LoadScene(std::string_view name, bool additive) {
  const auto it = sceneBuilders_.find(std::string(name));
  if (it == sceneBuilders_.end()) {
    log::Error("no scene named \"{}\"", name);
    return nullptr;
  }
  // One build at a time: a load from inside a builder would change the active scene, and possibly
  // unload the one being built.
  if (buildingScene_) {
    log::Error("scene \"{}\" was asked for while another scene is being built; load it later",
               name);
    return nullptr;
  }
  Scene& scene = CreateScene(std::string(name));
  Scene* previous = activeScene_;
  // Active while it is built, so parentless objects the builder creates land in it.
  activeScene_ = &scene;
  buildingScene_ = true;
  it->second(*this, scene);
  buildingScene_ = false;
  if (additive) {
    activeScene_ = previous;
  } else {
    // The old scenes go only after the new one stands, so the refusal to unload the last scene
    // does not get in the way. Names are copied because unloading edits scenes_. When a scene is
    // loaded over one of the same name, GetScene finds the older, and the new one stays.
    std::vector<std::string> others;
    for (const auto& s : scenes_)
      if (s.get() != &scene) others.push_back(s->name);
    for (const auto& n : others) UnloadScene(n);
  }
  return &scene;
}

// ---------------------------------------------------------------- templates

void Engine::RegisterTemplate(std::string name, Template t) {
  TemplateEntry& entry = templates_[std::move(name)];
  entry.t = std::move(t);
  // Instances built under an earlier registration carry the old serial and are turned away when
  // they come back. The entry itself stays where it is in the map, so the pointers held in
  // retiring_ remain good.
  entry.serial = nextTemplateSerial_++;
  entry.kept.clear();
}

bool Engine::HasTemplate(std::string_view name) const {
  return templates_.find(name) != templates_.end();
}

GameObject* Engine::Instantiate(std::string_view templateName, Transform* parent) {
  const auto it = templates_.find(templateName);
  if (it == templates_.end()) {
    log::Warn("no template named \"{}\"", templateName);
    return nullptr;
  }
  return Build(it->second, it->first, parent, /*pooled=*/false);
}

GameObject* Engine::InstantiatePooled(std::string_view templateName, Transform* parent) {
  const auto it = templates_.find(templateName);
  if (it == templates_.end()) {
    log::Warn("no template named \"{}\"", templateName);
    return nullptr;
  }
  TemplateEntry& entry = it->second;
  // Without a reset nothing could put the component fields back, so such a template is built anew
  // each time and its instances are not kept.
  if (!entry.t.reset) return Build(entry, it->first, parent, /*pooled=*/false);
  if (!entry.kept.empty()) return Revive(entry, parent);
  return Build(entry, it->first, parent, /*pooled=*/true);
}

// Instances destroyed in the current frame count only after CompactLists has moved them over.
size_t Engine::KeptCount(std::string_view templateName) const {
  const auto it = templates_.find(templateName);
  return it == templates_.end() ? 0 : it->second.kept.size();
}

GameObject* Engine::Build(const TemplateEntry& entry, std::string_view name, Transform* parent,
                          bool pooled) {
  const Template& t = entry.t;
  // Created without a parent and switched off, so nothing wakes while the builder fills in the
  // fields. The parent is set after the shape is recorded and before activation, so Awake already
  // sees it.
  GameObject* root = CreateObject(std::string(name), nullptr, t.kind);
  root->activeSelf_ = false;
  root->RefreshActiveInHierarchy();
  t.build(*root);
  // The enabled flags are stored in 64 bits. A root with more components gets no shape, and
  // KeeperOf then lets it be freed.
  if (pooled && root->components_.size() <= 64) {
    auto shape = std::make_unique<PooledShape>();
    shape->templateSerial = entry.serial;
    shape->templateName = name;
    shape->tag = root->tag;
    shape->layer = root->layer;
    shape->components = root->components_.size();
    // With components 0 and 2 enabled out of three, the mask is binary 101, that is 5; Revive
    // reads it back bit by bit.
    for (size_t i = 0; i < root->components_.size(); ++i)
      if (root->components_[i]->enabled_) shape->enabled |= uint64_t(1) << i;
    const Transform& tr = *root->transform;
    shape->localPosition = tr.localPosition_;
    shape->localRotation = tr.localRotation_;
    shape->localScale = tr.localScale_;
    if (const RectTransform* rect = tr.AsRect()) {
      shape->anchorMin = rect->anchorMin;
      shape->anchorMax = rect->anchorMax;
      shape->pivot = rect->pivot;
      shape->anchoredPosition = rect->anchoredPosition;
      shape->sizeDelta = rect->sizeDelta;
    }
    root->pooled_ = std::move(shape);
  }
  if (parent) root->transform->SetParent(parent, /*worldPositionStays=*/false);
  if (t.active) root->SetActive(true);
  return root;
}

GameObject* Engine::Revive(TemplateEntry& entry, Transform* parent) {
  ObjectMap::node_type node = std::move(entry.kept.back());
  entry.kept.pop_back();
  GameObject* root = node.mapped().get();
  const PooledShape& shape = *root->pooled_;
  // What CreateObject gives a new root, in the same order of ids and component serials.
  const uint64_t id = nextObjectId_++;
  node.key() = id;
  root->id_ = id;
  objects_.insert(std::move(node));
  root->name.assign(shape.templateName);
  root->tag.assign(shape.tag);
  root->layer = shape.layer;
  root->destroyed_ = false;
  root->activeSelf_ = false;
  root->activeInHierarchy_ = false;
  root->scene_ = activeScene_;
  Transform& tr = *root->transform;
  tr.parent_ = nullptr;
  activeScene_->roots_.push_back(&tr);
  tr.localPosition_ = shape.localPosition;
  tr.localRotation_ = shape.localRotation;
  tr.localScale_ = shape.localScale;
  if (RectTransform* rect = tr.AsRect()) {
    rect->anchorMin = shape.anchorMin;
    rect->anchorMax = shape.anchorMax;
    rect->pivot = shape.pivot;
    rect->anchoredPosition = shape.anchoredPosition;
    rect->sizeDelta = shape.sizeDelta;
  }
  for (size_t i = 0; i < root->components_.size(); ++i) {
    Component* c = root->components_[i].get();
    c->enabled_ = (shape.enabled >> i) & 1;
    c->created_ = false;
    c->started_ = false;
    c->enabledCalled_ = false;
    c->destroyed_ = false;
    c->steppedIn_ = 0;
    c->liveRoutines_ = 0;
    RegisterComponent(c);
  }
  entry.t.reset(*root);
  if (parent) tr.SetParent(parent, /*worldPositionStays=*/false);
  if (entry.t.active) root->SetActive(true);
  return root;
}

// Turns away a root built without a shape, one that has gained children or a different number of
// components, and one whose template was registered again since.
Engine::TemplateEntry* Engine::KeeperOf(const GameObject& root) {
  const PooledShape* shape = root.pooled_.get();
  if (!shape || !root.transform->children_.empty()) return nullptr;
  if (root.components_.size() != shape->components) return nullptr;
  const auto it = templates_.find(shape->templateName);
  if (it == templates_.end() || it->second.serial != shape->templateSerial) return nullptr;
  if (!it->second.t.reset) return nullptr;
  // Instances retired this frame count towards the limit as well: with 60 kept and 4 retiring, the
  // next one is freed.
  size_t waiting = it->second.kept.size();
  for (const Retiring& r : retiring_) waiting += r.entry == &it->second ? 1 : 0;
  return waiting < kMaxKept ? &it->second : nullptr;
}

// ---------------------------------------------------------------- routines

RoutineId Engine::StartRoutine(Component* owner, Routine routine) {
  // Ownership of the coroutine passes to the engine here, so the refusal below has to destroy it.
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner || owner->destroyed_ || !owner->gameObject->ActiveInHierarchy()) {
    log::Warn("a routine of {} was not started: its object is inactive",
              owner ? owner->gameObject->name : "?");
    h.destroy();
    return {};
  }
  RoutineSlot slot;
  slot.handle = h;
  slot.owner = owner;
  slot.id = nextRoutineId_++;
  const RoutineId id{slot.id};
  routines_.push_back(slot);
  ++owner->liveRoutines_;
  // Runs the body at once, up to its first wait, before the caller gets the id. A routine that
  // never waits is already over by then.
  Resume(routines_.size() - 1);
  return id;
}

// Safe to repeat: the owner's count falls once per routine, which StopRoutinesOf needs for its
// early return.
void Engine::MarkStopped(RoutineSlot& slot) {
  if (slot.stopped) return;
  slot.stopped = true;
  if (slot.owner) --slot.owner->liveRoutines_;
}

void Engine::Resume(size_t index) {
  // While this is set, stopping the routine only flags it. Destroying a coroutine from inside its
  // own body is not allowed, so the clean-up waits until resume returns.
  routines_[index].running = true;
  Routine::Handle h = routines_[index].handle;
  h.resume();
  RoutineSlot& slot = routines_[index];  // the vector may have grown meanwhile
  slot.running = false;
  // Covers a body that ran to its end and one that was stopped while running, perhaps because it
  // destroyed its own owner. The emptied handle lets CompactLists drop the slot.
  if (h.done() || slot.stopped) {
    h.destroy();
    slot.handle = {};
    MarkStopped(slot);
    return;
  }
  ArmWait(slot);
}

// Turns the wait into an absolute time: 0.5 s asked for at scaled time 2.0 ends in the first later
// frame that reaches 2.5.
void Engine::ArmWait(RoutineSlot& slot) {
  const auto& p = slot.handle.promise();
  slot.suspendFrame = frame_;
  slot.suspendedAtEndOfFrame = inEndOfFrame_;
  if (p.wait == WaitKind::Scaled)
    slot.deadline = scaledTicks_ + SecondsToTicks(p.seconds);
  else if (p.wait == WaitKind::Realtime)
    slot.deadline = realTicks_ + SecondsToTicks(p.seconds);
}

bool Engine::WaitOver(const RoutineSlot& slot, bool endOfFrame) const {
  const auto& p = slot.handle.promise();
  if (p.wait == WaitKind::EndOfFrame) {
    // A wait begun during frame 7's updates ends at the end of frame 7; one begun in its
    // end-of-frame phase ends at the end of frame 8.
    return endOfFrame && (frame_ > slot.suspendFrame || !slot.suspendedAtEndOfFrame);
  }
  // The other waits last at least until the next frame, so even a wait of 0 seconds gives up the
  // rest of this one.
  if (endOfFrame || frame_ <= slot.suspendFrame) return false;
  switch (p.wait) {
    case WaitKind::Scaled:
      return scaledTicks_ >= slot.deadline;
    case WaitKind::Realtime:
      return realTicks_ >= slot.deadline;
    case WaitKind::Routine:
      // An id whose slot has been dropped counts as not running, so waiting for a finished routine
      // does not hang.
      return !IsRoutineRunning(RoutineId{p.waitFor});
    case WaitKind::Until:
      return !p.until || p.until();
    default:
      return true;
  }
}

void Engine::RunRoutines(bool endOfFrame) {
  // Routines started during the pass lie beyond n; StartRoutine has already run them to their
  // first wait.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    const RoutineSlot& slot = routines_[i];
    if (!slot.handle || slot.running || slot.stopped) continue;
    if (WaitOver(slot, endOfFrame)) Resume(i);
  }
}

void Engine::StopRoutine(RoutineId id) {
  if (!id) return;
  for (auto& slot : routines_) {
    if (slot.id != id.value || slot.stopped) continue;
    MarkStopped(slot);
    if (!slot.running && slot.handle) {
      slot.handle.destroy();
      slot.handle = {};
    }
    return;
  }
}

void Engine::StopRoutinesOf(const Component* owner) {
  if (owner->liveRoutines_ == 0) return;  // the common case: a scene unload stays linear
  for (auto& slot : routines_) {
    if (slot.owner != owner || slot.stopped) continue;
    MarkStopped(slot);
    if (!slot.running && slot.handle) {
      slot.handle.destroy();
      slot.handle = {};
    }
  }
}

bool Engine::IsRoutineRunning(RoutineId id) const {
  for (const auto& slot : routines_)
    if (slot.id == id.value) return !slot.stopped;
  return false;
}

size_t Engine::LiveRoutineCount() const {
  size_t n = 0;
  for (const auto& slot : routines_) n += slot.stopped ? 0 : 1;
  return n;
}

// ---------------------------------------------------------------- delayed calls

void Engine::ScheduleInvoke(Component* owner, std::string name, float delay, float repeat) {
  const int64_t due = scaledTicks_ + std::max<int64_t>(0, SecondsToTicks(delay));
  // 0 marks a single call, so a tiny positive interval is raised to one tick to remain repeating.
  const int64_t every = repeat > 0 ? std::max<int64_t>(1, SecondsToTicks(repeat)) : 0;
  invokes_.push_back({owner, std::move(name), due, every, false});
}

// An empty name matches every call of the owner. Destruction uses this, so RunInvokes does not
// reach a component that is gone.
void Engine::CancelInvokes(const Component* owner, std::string_view name) {
  for (auto& inv : invokes_)
    if (inv.owner == owner && (name.empty() || inv.name == name)) inv.cancelled = true;
}

bool Engine::IsInvoking(const Component* owner, std::string_view name) const {
  for (const auto& inv : invokes_)
    if (!inv.cancelled && inv.owner == owner && (name.empty() || inv.name == name)) return true;
  return false;
}

void Engine::RunInvokes() {
  const size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled || invokes_[i].due > scaledTicks_) continue;
    Component* owner = invokes_[i].owner;
    // Copied, because the called method may schedule more and move invokes_. The entry is also
    // updated before the call, so the method can cancel its own repetition.
    const std::string name = invokes_[i].name;
    // Counts from the due time, not from now, so intervals do not drift. A call fires at most once
    // a frame: due at 1.0 every 0.1 and seen at 1.35, it fires once and moves to 1.1, then catches
    // up over the next frames.
    if (invokes_[i].repeat > 0)
      invokes_[i].due += invokes_[i].repeat;
    else
      invokes_[i].cancelled = true;
    owner->CallInvokable(name);
  }
}

// ---------------------------------------------------------------- housekeeping

void Engine::CompactLists() {
  if (componentsDirty_) {
    // Components made and gone within a few frames (effects, labels) sit at the end: those
    // before the first gap keep their slots and are not visited.
    const auto first = std::find(components_.begin(), components_.end(), nullptr);
    size_t slot = size_t(first - components_.begin());
    for (auto it = first; it != components_.end(); ++it) {
      if (!*it) continue;
      (*it)->updateSlot_ = slot;
      components_[slot++] = *it;
    }
    components_.resize(slot);
    componentsDirty_ = false;
  }
  deadComponents_.clear();
  deadObjects_.clear();
  deadScenes_.clear();
  for (Retiring& r : retiring_) {
    const PooledShape& shape = *r.node.mapped()->pooled_;
    // A template registered again meanwhile builds something else now.
    if (r.entry->serial == shape.templateSerial) r.entry->kept.push_back(std::move(r.node));
  }
  retiring_.clear();
  if (!routines_.empty()) {
    std::erase_if(routines_,
                  [](const RoutineSlot& s) { return s.stopped && !s.handle && !s.running; });
  }
  if (!invokes_.empty()) std::erase_if(invokes_, [](const InvokeSlot& s) { return s.cancelled; });
}

}  // namespace vk::engine
