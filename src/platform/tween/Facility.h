#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Forward.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/tween/Tween.h"

// The tween machinery behind Tween.h: one Facility per engine holds every tween in a pool of
// slots and advances them in the engine's AfterRoutines phase. Game code uses Tween.h only.
namespace vk::tween {

enum class Property : uint8_t {
  None,
  Scale,
  Position,
  LocalPosition,
  AnchorPos,
  Rotation,
  Color,
  Fade,
  Float
};
enum class Motion : uint8_t { Lerp, Punch, Shake, Sequence };
enum class SlotState : uint8_t { Free, Active, Dead };

// Up to four channels of a tweened value (x y z, r g b a, or one float).
struct Values {
  float v[4] = {0, 0, 0, 0};
};

constexpr uint32_t kNoSlot = UINT32_MAX;

// Seconds from game code as ticks: negative and NaN are 0, and a century-long tween is cut to a
// few months rather than overflow the tick count.
inline int64_t ToTicks(float seconds) {
  if (!(seconds > 0)) return 0;
  return engine::SecondsToTicks(std::min(double(seconds), 1e7));
}

struct SequenceItem {
  int64_t at = 0;
  uint32_t index = kNoSlot;  // the child tween; kNoSlot for a callback
  uint32_t generation = 0;
  int64_t last = -1;  // the child's time at the last pass that wrote it; -1 before it was reached
  int64_t loopsDone = 0;
  bool completeFired = false;
  Callback callback;
};

struct Slot {
  uint32_t generation = 1;
  SlotState state = SlotState::Free;
  Property property = Property::None;
  Motion motion = Motion::Lerp;
  Ease ease = kDefaultEase;
  EaseParams easeParams = DefaultParams(kDefaultEase);
  LoopType loopType = LoopType::Restart;
  TimeMode timeMode = TimeMode::Scaled;
  RotateMode rotateMode = RotateMode::Fast;
  bool paused = false;
  bool started = false;
  bool from = false;
  bool relative = false;
  bool shrinks = false;  // a scale run to zero that marks its transform as shrinking
  int loops = 1;
  uint32_t parent = kNoSlot;  // the sequence that drives this tween
  uint64_t bornPass = 0;      // made during this update pass: it waits for the next one
  int64_t delay = 0, duration = 0, elapsed = 0;  // ticks; elapsed includes the delay
  int64_t loopsFired = 0;
  int64_t stepTicks = 0;  // SetSteps: 0 moves every frame

  uint64_t ownerId = 0;  // the object the tween dies with; 0 for none
  const void* target = nullptr;
  engine::Transform* transform = nullptr;
  Values given, start, end;
  engine::Quaternion startRotation;

  engine::Vector3 punch;
  int vibrato = 10;
  float elasticity = 1;
  std::vector<engine::Vector3> shakePoints;

  ColorGetter getColor;
  ColorSetter setColor;
  FloatGetter getFloat;
  FloatSetter setFloat;
  Callback onStart, onUpdate, onStepComplete, onComplete;
  std::string id;

  std::vector<SequenceItem> items;  // kept sorted by `at`
  int64_t lastInsertAt = 0;         // where Join puts the next tween
  int64_t sequenceLast = -1;        // timeline position of the last pass; -1 before the first
  int64_t sequenceLoop = 0;

  // Back to a free slot, keeping the buffers' capacity so reuse does not allocate.
  void Reset();
};

class Facility {
 public:
  // The facility of `engine`, made (and hooked into the engine) on first use. The engine owns it
  // through its destroy listener, so it goes when the engine goes.
  static Facility& Of(engine::Engine& engine);
  static Facility* Find(const engine::Engine& engine);
  static Facility* BySerial(uint32_t serial);

  explicit Facility(engine::Engine& engine);
  ~Facility();
  Facility(const Facility&) = delete;
  Facility& operator=(const Facility&) = delete;

  engine::Engine& GetEngine() const { return engine_; }

  // A fresh active slot owned by `owner` (may be null), keyed by `target`.
  Tween Create(Property property, Motion motion, engine::GameObject* owner, const void* target,
               float duration);
  Slot* Get(const Tween& handle);
  Slot& At(uint32_t index) { return chunks_[index / kChunk][index % kChunk]; }
  static uint32_t IndexOf(const Tween& t) { return t.index_; }
  static Sequence AsSequence(Tween t) { return Sequence(t); }
  uint32_t Serial() const { return serial_; }

  void Update();
  void Kill(uint32_t index, bool complete);
  void Complete(uint32_t index);
  template <typename Match>
  int KillWhere(Match&& match, bool complete);
  int ActiveCount() const;
  void SetPacing(bool on) { pacing_ = on; }
  bool NeedsEveryFrame() const;
  std::optional<int64_t> TicksToNextStep() const;
  bool Any(uint64_t ownerId, const void* target);

  // The slot behind a handle, or null when the tween (or its engine) is gone.
  static Slot* Resolve(const Tween& handle, Facility** facility = nullptr);

  // Sequences; `at` is used by Place::At only.
  enum class Place { Append, Join, At };
  void AddToSequence(uint32_t sequence, const Tween& child, Place place, int64_t at);
  void AddCallback(uint32_t sequence, Callback callback, Place place, int64_t at);
  void AppendInterval(uint32_t sequence, int64_t ticks);

 private:
  static constexpr uint32_t kChunk = 64;

  void OnObjectDestroyed(const engine::GameObject& obj);
  void Sweep();
  void MarkDead(uint32_t index);
  bool Alive(uint32_t index, uint32_t generation) {
    const Slot& s = At(index);
    return s.generation == generation && s.state == SlotState::Active;
  }
  void Advance(uint32_t index, int64_t dt);
  bool Begin(uint32_t index);
  void PlayTo(uint32_t index, int64_t t);
  void PlayTween(uint32_t index, int64_t t);
  void PlaySequence(uint32_t index, int64_t t);
  Slot* EditableSequence(uint32_t index);
  bool SequenceGoto(uint32_t index, int64_t position);
  void ChildGoto(SequenceItem& item, int64_t childTime, bool forward);

  engine::Engine& engine_;
  const uint32_t serial_;
  std::vector<std::unique_ptr<Slot[]>> chunks_;  // slots never move, so callbacks run in place
  std::vector<uint64_t> ownerIds_;               // per slot, for a quick scan on destruction
  uint32_t size_ = 0;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> dead_;  // freed at the start of the next pass, when no callback runs
  uint64_t pass_ = 0;
  bool updating_ = false;
  bool pacing_ = false;
};

template <typename Match>
int Facility::KillWhere(Match&& match, bool complete) {
  int killed = 0;
  if (!complete) {
    for (uint32_t i = 0; i < size_; ++i) {
      if (At(i).state == SlotState::Active && match(At(i))) {
        MarkDead(i);
        ++killed;
      }
    }
    return killed;
  }
  // Completing runs callbacks, which may start tweens on the same target: pick the victims first.
  // Sequences go first, so that they complete their own tweens rather than lose them.
  std::vector<std::pair<uint32_t, uint32_t>> victims;
  for (uint32_t i = 0; i < size_; ++i)
    if (At(i).state == SlotState::Active && match(At(i))) victims.emplace_back(i, At(i).generation);
  std::stable_partition(victims.begin(), victims.end(),
                        [this](const auto& v) { return At(v.first).motion == Motion::Sequence; });
  for (const auto& [index, generation] : victims) {
    if (!Alive(index, generation)) continue;
    Kill(index, true);
    ++killed;
  }
  return killed;
}

// Channel helpers shared by the motion and sequence code.
Values ReadValue(Slot& s);
void WriteValue(Slot& s, const Values& v);
// Reads the start value (unless From() fixed it) and settles the end value.
void CaptureStart(Slot& s);
// Writes the value `t` ticks after the start (delay excluded); returns the loops completed by
// then and whether the tween has reached its very end.
struct Progress {
  int64_t loopsDone = 0;
  bool finished = false;
};
Progress WriteAt(Slot& s, int64_t t);
// Reads the current value as the end and shows the given one at once (Tween::From).
void ApplyFrom(Slot& s);
void BuildShake(Slot& s, engine::Vector3 strength, float randomness, engine::Random& random);
int64_t SpanTicks(const Slot& s);

}  // namespace vk::tween
