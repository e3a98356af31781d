#include "platform/tween/Facility.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/EngineCore.h"

namespace vk::tween {

using engine::Engine;
using engine::GameObject;

namespace {

// Live facilities; a handle finds its own by serial, so one that outlived its engine finds none.
std::vector<Facility*>& Registry() {
  static std::vector<Facility*> registry;
  return registry;
}

uint32_t NextSerial() {
  static uint32_t serial = 0;
  return ++serial;
}

}  // namespace

void Slot::Reset() {
  const uint32_t keepGeneration = generation;
  std::vector<engine::Vector3> keepShake = std::move(shakePoints);
  std::vector<SequenceItem> keepItems = std::move(items);
  std::string keepId = std::move(id);
  keepShake.clear();
  keepItems.clear();
  keepId.clear();
  *this = Slot{};
  generation = keepGeneration;
  shakePoints = std::move(keepShake);
  items = std::move(keepItems);
  id = std::move(keepId);
}

Facility& Facility::Of(Engine& engine) {
  if (Facility* f = Find(engine)) return *f;
  // The destroy listener holds the facility: the engine frees its listeners when it goes, and
  // nothing else of the engine outlives them that could still call the facility.
  auto owned = std::make_shared<Facility>(engine);
  Facility* f = owned.get();
  engine.AddDestroyListener([owned](GameObject& obj) { owned->OnObjectDestroyed(obj); });
  // A bare pointer keeps the system's closure small: the engine copies it every frame.
  engine.AddSystem(engine::Phase::AfterRoutines, [f] { f->Update(); });
  return *f;
}

Facility* Facility::Find(const Engine& engine) {
  for (Facility* f : Registry())
    if (&f->engine_ == &engine) return f;
  return nullptr;
}

Facility* Facility::BySerial(uint32_t serial) {
  for (Facility* f : Registry())
    if (f->serial_ == serial) return f;
  return nullptr;
}

Facility::Facility(Engine& engine) : engine_(engine), serial_(NextSerial()) {
  Registry().push_back(this);
}

Facility::~Facility() {
  std::erase(Registry(), this);
}

Tween Facility::Create(Property property, Motion motion, GameObject* owner, const void* target,
                       float duration) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    if (size_ % kChunk == 0) {
      chunks_.push_back(std::make_unique<Slot[]>(kChunk));
      // Room for every slot to die and come free in one pass, taken with the slots, so those
      // lists never grow in the middle of play.
      const size_t slots = chunks_.size() * kChunk;
      dead_.reserve(slots);
      free_.reserve(slots);
      ownerIds_.reserve(slots);
    }
    index = size_++;
    ownerIds_.push_back(0);
  }
  Slot& s = At(index);
  s.state = SlotState::Active;
  s.property = property;
  s.motion = motion;
  s.ownerId = owner ? owner->id : 0;
  s.target = target;
  s.duration = ToTicks(duration);
  s.bornPass = updating_ ? pass_ : 0;
  ownerIds_[index] = s.ownerId;
  return {serial_, index, s.generation};
}

Slot* Facility::Get(const Tween& handle) {
  if (handle.index_ >= size_) return nullptr;
  Slot& s = At(handle.index_);
  return s.generation == handle.generation_ && s.state == SlotState::Active ? &s : nullptr;
}

void Facility::MarkDead(uint32_t index) {
  Slot& s = At(index);
  if (s.state != SlotState::Active) return;
  s.state = SlotState::Dead;
  ++s.generation;  // every handle to it goes inert at once
  ownerIds_[index] = 0;
  dead_.push_back(index);
  if (s.shrinks) {
    // Stopped or done: a finished shrink leaves a zero scale, which is closed by itself, and one
    // stopped halfway (the window opened again) must take touches again. An object being
    // destroyed is left alone: its transform is on its way out.
    s.shrinks = false;
    const GameObject* owner = engine_.ObjectById(s.ownerId);
    bool another = false;  // a second close of the same window still under way
    for (uint32_t i = 0; i < size_ && !another; ++i)
      another = At(i).state == SlotState::Active && At(i).shrinks && At(i).transform == s.transform;
    if (owner && !owner->IsDestroyed() && s.transform && !another) s.transform->SetShrinking(false);
  }
  if (s.motion != Motion::Sequence) return;
  for (const SequenceItem& item : s.items)
    if (item.index != kNoSlot && Alive(item.index, item.generation)) MarkDead(item.index);
}

void Facility::Sweep() {
  for (const uint32_t index : dead_) {
    At(index).Reset();
    free_.push_back(index);
  }
  dead_.clear();
}

void Facility::OnObjectDestroyed(const GameObject& obj) {
  for (uint32_t i = 0; i < size_; ++i)
    if (ownerIds_[i] == obj.id) MarkDead(i);
}

void Facility::Update() {
  Sweep();
  ++pass_;
  updating_ = true;
  const int64_t scaled = engine::SecondsToTicks(engine_.DeltaTime());
  const int64_t unscaled = engine::SecondsToTicks(engine_.UnscaledDeltaTime());
  const uint32_t n = size_;
  for (uint32_t i = 0; i < n; ++i) {
    const Slot& s = At(i);
    if (s.state != SlotState::Active || s.paused || s.parent != kNoSlot || s.bornPass == pass_)
      continue;
    Advance(i, s.timeMode == TimeMode::Unscaled ? unscaled : scaled);
  }
  updating_ = false;
}

void Facility::Advance(uint32_t index, int64_t dt) {
  Slot& s = At(index);
  s.elapsed += dt;
  if (!s.started) {
    if (s.elapsed < s.delay) return;
    if (!Begin(index)) return;
  }
  PlayTo(index, s.elapsed - s.delay);
}

bool Facility::Begin(uint32_t index) {
  Slot& s = At(index);
  const uint32_t generation = s.generation;
  s.started = true;
  // Endless loops of nothing would spin forever within one pass.
  if (s.loops < 0 && s.duration <= 0) s.loops = 1;
  CaptureStart(s);
  if (!Alive(index, generation)) return false;  // a getter may have killed it
  if (s.property == Property::Scale && s.motion == Motion::Lerp && s.transform) {
    // Only a plain run to zero is a closing; a looping pulse through zero is an effect.
    s.shrinks = s.loops == 1 && (s.end.v[0] == 0 || s.end.v[1] == 0);
    s.transform->SetShrinking(s.shrinks);
  }
  if (s.onStart) s.onStart();
  return Alive(index, generation);
}

void Facility::PlayTo(uint32_t index, int64_t t) {
  if (At(index).motion == Motion::Sequence)
    PlaySequence(index, t);
  else
    PlayTween(index, t);
}

void Facility::PlayTween(uint32_t index, int64_t t) {
  Slot& s = At(index);
  const uint32_t generation = s.generation;
  // Paced, a tween shows the value of its last step; its end is still reached on time.
  const int64_t end = s.duration * std::max(1, s.loops);
  const bool stepped = pacing_ && s.stepTicks > 0 && s.loops > 0 && t < end;
  const Progress progress = WriteAt(s, stepped ? t - t % s.stepTicks : t);
  if (!Alive(index, generation)) return;
  if (s.onUpdate) {
    s.onUpdate();
    if (!Alive(index, generation)) return;
  }
  while (s.loopsFired < progress.loopsDone) {
    ++s.loopsFired;
    if (s.onStepComplete) {
      s.onStepComplete();
      if (!Alive(index, generation)) return;
    }
  }
  if (!progress.finished) return;
  // Dead before OnComplete runs: the callback may start the next tween on the same target, or
  // kill "everything on it" without killing itself twice. The slot is only reused after the pass.
  MarkDead(index);
  if (s.onComplete) s.onComplete();
}

void Facility::Complete(uint32_t index) {
  Slot& s = At(index);
  if (s.state != SlotState::Active) return;
  if (s.parent != kNoSlot) return;  // the sequence owns its time
  if (!s.started && !Begin(index)) return;
  if (s.loops < 0) {
    // Finish the loop in progress.
    const int64_t length = s.duration > 0 ? s.duration : 1;
    s.loops = int(std::max<int64_t>(0, s.elapsed - s.delay) / length) + 1;
  }
  const int64_t end = s.duration * std::max(1, s.loops);
  s.elapsed = s.delay + end;
  PlayTo(index, end);
}

void Facility::Kill(uint32_t index, bool complete) {
  if (complete && At(index).parent == kNoSlot)
    Complete(index);
  else
    MarkDead(index);
}

int Facility::ActiveCount() const {
  int n = 0;
  for (uint32_t i = 0; i < size_; ++i)
    n += chunks_[i / kChunk][i % kChunk].state == SlotState::Active ? 1 : 0;
  return n;
}

bool Facility::NeedsEveryFrame() const {
  for (uint32_t i = 0; i < size_; ++i) {
    const Slot& s = chunks_[i / kChunk][i % kChunk];
    if (s.state != SlotState::Active) continue;
    // A sequence's children follow its clock, and a paused tween moves nothing.
    if (!pacing_ || s.stepTicks <= 0 || s.loops <= 0 || s.motion == Motion::Sequence ||
        s.parent != kNoSlot)
      return true;
  }
  return false;
}

std::optional<int64_t> Facility::TicksToNextStep() const {
  if (!pacing_) return std::nullopt;
  std::optional<int64_t> next;
  for (uint32_t i = 0; i < size_; ++i) {
    const Slot& s = chunks_[i / kChunk][i % kChunk];
    if (s.state != SlotState::Active || s.paused || s.stepTicks <= 0 || s.parent != kNoSlot)
      continue;
    const int64_t end = s.delay + s.duration * std::max(1, s.loops);
    int64_t ticks;
    if (s.elapsed < s.delay)
      ticks = s.delay - s.elapsed;
    else
      ticks = std::min(s.stepTicks - (s.elapsed - s.delay) % s.stepTicks, end - s.elapsed);
    ticks = std::max<int64_t>(0, ticks);
    if (s.timeMode == TimeMode::Scaled) {
      const float scale = engine_.TimeScale();
      if (scale <= 0) continue;
      ticks = int64_t(std::ceil(double(ticks) / double(scale)));
    }
    next = next ? std::min(*next, ticks) : ticks;
  }
  return next;
}

bool Facility::Any(uint64_t ownerId, const void* target) {
  for (uint32_t i = 0; i < size_; ++i) {
    const Slot& s = At(i);
    if (s.state != SlotState::Active) continue;
    if ((ownerId && s.ownerId == ownerId) || (target && s.target == target)) return true;
  }
  return false;
}

}  // namespace vk::tween
