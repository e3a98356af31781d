#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Template.h"

namespace vk::engine {

// Held by pointer only: a change to the scene does not rebuild every user of the engine.
class Scene;

// The device screen in pixels; the window sets it, headless runs keep the phone-shaped default.
struct Screen {
  int width = 540;
  int height = 960;
};

// Extra per-frame work that lives outside components (tweens, drawing), in the frame's phases.
enum class Phase { Input, AfterRoutines, Render };

// The runtime: objects, scenes, the frame loop, time, routines, delayed calls, templates, the
// random source, the wall clock and input. One engine is current per thread of control; game code
// reaches it through the static helpers (GameObject::Find, Time, ...).
//
// One frame, Step(dt):
//   1. time advances (scaled by the time scale; dt capped at 1/3 s)
//   2. Input-phase systems
//   3. OnFirstFrame of every component that is enabled and has not started
//   4. FixedTick at each 0.02 s of scaled time
//   5. Tick
//   6. routines and delayed calls
//   7. AfterRoutines systems (tweens)
//   8. AfterTick
//   9. destruction of what was destroyed
//  10. Render systems
//  11. end-of-frame routines, input edges
class Engine {
 public:
  explicit Engine(uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();
  void MakeCurrent();

  // --- frames and time
  void Step(double realSeconds);
  void StepFrames(int frames, double frameSeconds = 1.0 / 60.0);
  void StepSeconds(double seconds, double frameSeconds = 1.0 / 60.0);
  int64_t FrameCount() const { return frame_; }
  float DeltaTime() const { return float(TicksToSeconds(scaledDelta_)); }
  float UnscaledDeltaTime() const { return float(TicksToSeconds(unscaledDelta_)); }
  float FixedDeltaTime() const { return float(TicksToSeconds(kFixedStepTicks)); }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  double TimeSeconds() const { return TicksToSeconds(scaledTicks_); }
  double RealtimeSinceStartup() const { return TicksToSeconds(realTicks_); }
  int64_t ScaledTicks() const { return scaledTicks_; }
  int64_t RealTicks() const { return realTicks_; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  bool InFixedStep() const { return inFixed_; }
  // Real time from now to the next thing the engine has timed (a routine's timed wait, a delayed
  // call, a delayed destruction), at the present time scale, so that a loop with nothing on
  // screen moving can sleep until then. None when nothing is timed. Waits that poll (a
  // condition, the next frame) and components' own steps cannot say, and are not counted.
  // `gatherTicks` > 0: the last of the changes due within that much of the first, so that one
  // wake serves all of them.
  std::optional<int64_t> TicksToNextTimedChange(int64_t gatherTicks = 0) const;
  // Whether a routine waits for the next frame (or this one's end): work done a frame at a time.
  bool WantsNextFrame() const;

  // --- application events, sent to every created component of an active object
  void SendPause(bool paused);
  void SendFocus(bool hasFocus);
  void SendQuit();
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // --- objects and scenes
  GameObject* CreateObject(std::string name, Transform* parent = nullptr,
                           TransformKind kind = TransformKind::Plain);
  void Destroy(GameObject* obj, float delaySeconds = 0);
  void Destroy(Component* component);
  // Destroys at once, in the middle of a frame. Tests and scene teardown only.
  void DestroyImmediate(GameObject* obj);
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  bool IsAlive(uint64_t objectId) const { return objects_.count(objectId) != 0; }
  GameObject* ObjectById(uint64_t objectId) const;
  size_t ObjectCount() const { return objects_.size(); }

  Scene& CreateScene(std::string name);
  Scene* GetScene(std::string_view name) const;
  Scene& ActiveScene() const { return *activeScene_; }
  void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
  // Destroys every object of the scene at once and forgets it. The last scene cannot go.
  bool UnloadScene(std::string_view name);
  const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }

  // Scene builders by name; LoadScene runs the builder into a new scene (made active unless
  // additive). Unknown names are logged and give nullptr.
  void RegisterScene(std::string name, std::function<void(Engine&, Scene&)> build);
  Scene* LoadScene(std::string_view name, bool additive = false);

  // --- templates ("Coin", "label", ...)
  void RegisterTemplate(std::string name, Template t);
  bool HasTemplate(std::string_view name) const;
  // A fresh instance, parented under `parent` (none: a root of the active scene); nullptr and a
  // log line when there is no such template.
  GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
  // The same, except that a template with a reset hands out an instance destroyed before (from
  // the frame after it went), when one is kept, instead of building a new one. An instance
  // whose tree changed (children, components added or removed) is not kept.
  GameObject* InstantiatePooled(std::string_view templateName, Transform* parent = nullptr);
  // Destroyed instances of the template waiting to come back.
  size_t KeptCount(std::string_view templateName) const;
  static constexpr size_t kMaxKept = 64;  // per template

  // --- systems and hooks
  using SystemId = size_t;
  SystemId AddSystem(Phase phase, std::function<void()> run);
  void RemoveSystem(SystemId id);
  // Called for every object right before it is freed (tweens die with their targets).
  void AddDestroyListener(std::function<void(GameObject&)> listener);

  Random random;
  WallClock wallClock;
  Input input;
  Screen screen;

  // --- used by Component
  RoutineId StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component* owner);
  bool IsRoutineRunning(RoutineId id) const;
  void ScheduleInvoke(Component* owner, std::string name, float delay, float repeat);
  void CancelInvokes(const Component* owner, std::string_view name);
  bool IsInvoking(const Component* owner, std::string_view name) const;
  size_t LiveRoutineCount() const;

 private:
  friend class GameObject;
  friend class Component;

  struct RoutineSlot {
    Routine::Handle handle;
    Component* owner = nullptr;
    uint64_t id = 0;
    int64_t suspendFrame = 0;
    int64_t deadline = 0;
    bool suspendedAtEndOfFrame = false;
    bool running = false;
    bool stopped = false;
  };
  struct InvokeSlot {
    Component* owner;
    std::string name;
    int64_t due;
    int64_t repeat;
    bool cancelled;
  };
  struct PendingDestroy {
    uint64_t objectId;
    int64_t due;
  };
  struct System {
    SystemId id;
    Phase phase;
    std::function<void()> run;
    bool removed = false;
  };

  void RegisterComponent(Component* c);
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c, bool stopRoutines);
  void RunStarts();
  void RunFixed();
  void RunUpdates(bool late);
  // The started, enabled components whose class overrides a step, in creation order; kept up to
  // date as components start, are enabled, disabled or destroyed, also while a step walks one.
  struct StepList {
    uint8_t bit = 0;
    std::vector<Component*> items;
    bool changed = false;  // joined or left during the step being run
  };
  void JoinStepLists(Component* c);
  void LeaveStepLists(Component* c, uint8_t bits);
  void WalkStepList(StepList& list, void (Component::*step)());
  // The first entry created after `serial`.
  static std::vector<Component*>::iterator FirstAfter(std::vector<Component*>& items,
                                                      uint64_t serial);
  void RunRoutines(bool endOfFrame);
  void Resume(size_t slotIndex);
  void ArmWait(RoutineSlot& slot);
  bool WaitOver(const RoutineSlot& slot, bool endOfFrame) const;
  void RunInvokes();
  // Each timed wait, delayed call and delayed destruction, as real ticks from now.
  template <typename F>
  void ForEachTimedChange(F&& at) const;
  void RunSystems(Phase phase);
  void ProcessDestroys();
  void MarkStopped(RoutineSlot& slot);
  void DestroyNow(GameObject* obj);
  void CompactLists();
  template <typename F>
  void ForEachCreatedActive(F&& f);

  int64_t frame_ = 0;
  int64_t scaledTicks_ = 0, realTicks_ = 0;
  int64_t scaledDelta_ = 0, unscaledDelta_ = 0;
  int64_t fixedAccumulator_ = 0;
  float timeScale_ = 1;
  int targetFrameRate_ = -1;
  bool inFixed_ = false;
  bool inEndOfFrame_ = false;
  bool quitRequested_ = false;

  using ObjectMap = std::unordered_map<uint64_t, std::unique_ptr<GameObject>>;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct TemplateEntry {
    Template t;
    uint64_t serial = 0;  // a new one on each registration: older instances are not its own
    std::vector<ObjectMap::node_type> kept;
  };
  struct Retiring {
    TemplateEntry* entry;
    ObjectMap::node_type node;
  };
  GameObject* Build(const TemplateEntry& entry, std::string_view name, Transform* parent,
                    bool pooled);
  GameObject* Revive(TemplateEntry& entry, Transform* parent);
  // Whether the destroyed root goes back to its template's kept instances.
  TemplateEntry* KeeperOf(const GameObject& root);

  uint64_t nextObjectId_ = 1;
  uint64_t nextRoutineId_ = 1;
  ObjectMap objects_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  std::unordered_map<std::string, std::function<void(Engine&, Scene&)>> sceneBuilders_;
  std::unordered_map<std::string, TemplateEntry, NameHash, std::equal_to<>> templates_;
  uint64_t nextTemplateSerial_ = 1;
  // Kept instances destroyed this frame, offered again from the next: a callback of the old
  // life may still be running.
  std::vector<Retiring> retiring_;
  // Room that destruction and activation walks reuse instead of lists of their own each time.
  std::vector<GameObject*> doomed_, doomedStack_;
  std::vector<Transform*> childScratch_;

  std::vector<Component*> components_;  // every live component, in creation order
  uint64_t nextComponentSerial_ = 1;
  StepList fixedList_{Component::kFixedStep, {}, false};
  StepList updateList_{Component::kUpdateStep, {}, false};
  StepList lateList_{Component::kLateStep, {}, false};
  std::vector<Component*> pendingStart_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  std::vector<std::unique_ptr<GameObject>> deadObjects_;
  std::vector<std::unique_ptr<Scene>> deadScenes_;
  bool buildingScene_ = false;
  std::vector<RoutineSlot> routines_;
  std::vector<InvokeSlot> invokes_;
  std::vector<PendingDestroy> destroyQueue_;
  // Boxed so a system that adds systems while it runs is not moved under its own feet.
  std::vector<std::unique_ptr<System>> systems_;
  int systemsDepth_ = 0;
  SystemId nextSystemId_ = 1;
  std::vector<std::function<void(GameObject&)>> destroyListeners_;
  bool componentsDirty_ = false;
  Engine* previousCurrent_ = nullptr;
};

}  // namespace vk::engine
