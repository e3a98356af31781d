/*
 * Implements the handles that callers hold. A handle owns nothing: each call looks its slot up
 * again through Facility::Resolve, so a call on a dead tween does nothing, or reports false or
 * zero. Settings write into the slot and return the handle for chaining, and some are ignored once
 * the tween has started. Sequence calls turn seconds into ticks and leave the placing to the
 * facility.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/tween/Facility.h"

namespace vk::tween {

// `facility` may be filled in even when the tween itself is gone, so callers must test the
// returned slot, not the facility.
Slot* Facility::Resolve(const Tween& handle, Facility** facility) {
  if (handle.generation_ == 0) return nullptr;
  Facility* f = BySerial(handle.facility_);
  if (!f) return nullptr;
  if (facility) *facility = f;
  return f->Get(handle);
}

// ---------------------------------------------------------------- settings

Tween Tween::SetEase(Ease ease) {
  if (Slot* s = Facility::Resolve(*this)) {
    s->ease = ease;
    // Resets the parameters too, so an overshoot from an earlier call does not carry over.
    s->easeParams = DefaultParams(ease);
  }
  return *this;
}

Tween Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (Slot* s = Facility::Resolve(*this)) {
    s->ease = ease;
    s->easeParams = {overshootOrAmplitude, period > 0 ? period : DefaultParams(ease).period};
  }
  return *this;
}

// Only -1 means endless; 0 and other negatives become 1. Set loops and delay before adding a tween
// to a sequence, which measures its span at that moment.
Tween Tween::SetLoops(int count, LoopType type) {
  if (Slot* s = Facility::Resolve(*this)) {
    s->loops = count == -1 ? -1 : std::max(1, count);
    s->loopType = type;
  }
  return *this;
}

Tween Tween::SetDelay(float seconds) {
  Slot* s = Facility::Resolve(*this);
  if (s && !s->started) s->delay = ToTicks(seconds);
  return *this;
}

Tween Tween::SetUpdate(TimeMode mode) {
  if (Slot* s = Facility::Resolve(*this)) s->timeMode = mode;
  return *this;
}

Tween Tween::SetSteps(float perSecond) {
  // A rate of 0 or less stores 0. The floor of one tick keeps a very high rate from rounding down
  // to that same 0.
  if (Slot* s = Facility::Resolve(*this))
    s->stepTicks = perSecond > 0 ? std::max<int64_t>(1, ToTicks(1.0f / perSecond)) : 0;
  return *this;
}

Tween Tween::SetId(std::string_view id) {
  if (Slot* s = Facility::Resolve(*this)) s->id.assign(id);
  return *this;
}

Tween Tween::SetTarget(const void* key) {
  if (Slot* s = Facility::Resolve(*this)) s->target = key;
  return *this;
}

// Must come before From(), which uses the flag at once. At 5 with 3 given, From() then runs from 8
// to 5 instead of from 3 to 5.
Tween Tween::SetRelative() {
  Slot* s = Facility::Resolve(*this);
  if (s && !s->started && !s->from) s->relative = true;
  return *this;
}

Tween Tween::From() {
  Slot* s = Facility::Resolve(*this);
  // A second call is ignored, since it would read back the start value just written and take it
  // for the end.
  if (s && !s->started && !s->from && s->motion == Motion::Lerp) ApplyFrom(*s);
  return *this;
}

// Holds one callback per event: setting another replaces the first.
Tween Tween::OnStart(Callback callback) {
  if (Slot* s = Facility::Resolve(*this)) s->onStart = std::move(callback);
  return *this;
}

Tween Tween::OnUpdate(Callback callback) {
  if (Slot* s = Facility::Resolve(*this)) s->onUpdate = std::move(callback);
  return *this;
}

Tween Tween::OnStepComplete(Callback callback) {
  if (Slot* s = Facility::Resolve(*this)) s->onStepComplete = std::move(callback);
  return *this;
}

Tween Tween::OnComplete(Callback callback) {
  if (Slot* s = Facility::Resolve(*this)) s->onComplete = std::move(callback);
  return *this;
}

// ---------------------------------------------------------------- control and queries

void Tween::Pause() {
  Slot* s = Facility::Resolve(*this);
  // A tween inside a sequence cannot be paused alone, because the sequence sets its time.
  if (s && s->parent == kNoSlot) s->paused = true;
}

void Tween::Play() {
  if (Slot* s = Facility::Resolve(*this)) s->paused = false;
}

void Tween::Kill(bool complete) {
  Facility* f = nullptr;
  // The bare index is enough here, as Resolve has just matched the handle to the slot.
  if (Facility::Resolve(*this, &f)) f->Kill(index_, complete);
}

void Tween::Complete() {
  Facility* f = nullptr;
  if (Facility::Resolve(*this, &f)) f->Complete(index_);
}

bool Tween::IsActive() const {
  return Facility::Resolve(*this) != nullptr;
}

// True during the delay as well; only a pause or the tween's end makes it false.
bool Tween::IsPlaying() const {
  const Slot* s = Facility::Resolve(*this);
  return s && !s->paused;
}

float Tween::Elapsed() const {
  const Slot* s = Facility::Resolve(*this);
  // The stored time includes the delay: 3 seconds in with a delay of 1 gives 2, and 0 while still
  // waiting.
  return s ? float(engine::TicksToSeconds(std::max<int64_t>(0, s->elapsed - s->delay))) : 0.0f;
}

// The length of one loop, without delay or repeats.
float Tween::Duration() const {
  const Slot* s = Facility::Resolve(*this);
  return s ? float(engine::TicksToSeconds(s->duration)) : 0.0f;
}

// ---------------------------------------------------------------- sequences

Sequence Sequence::Append(Tween tween) {
  Facility* f = nullptr;
  // The 0 is ignored: Append places the tween at the sequence's current end, and Join at the start
  // of the last tween added.
  if (Facility::Resolve(*this, &f)) f->AddToSequence(index_, tween, Facility::Place::Append, 0);
  return *this;
}

Sequence Sequence::Join(Tween tween) {
  Facility* f = nullptr;
  if (Facility::Resolve(*this, &f)) f->AddToSequence(index_, tween, Facility::Place::Join, 0);
  return *this;
}

// Times below zero count as zero, and a tween reaching past the end lengthens the sequence.
Sequence Sequence::Insert(float atSeconds, Tween tween) {
  Facility* f = nullptr;
  if (Facility::Resolve(*this, &f))
    f->AddToSequence(index_, tween, Facility::Place::At, ToTicks(atSeconds));
  return *this;
}

// Moves only the end, so the next Append starts later while a Join still lines up with the last
// tween.
Sequence Sequence::AppendInterval(float seconds) {
  Facility* f = nullptr;
  if (Facility::Resolve(*this, &f)) f->AppendInterval(index_, ToTicks(seconds));
  return *this;
}

// Sits at the current end, adds no length and does not change where a later Join goes.
Sequence Sequence::AppendCallback(Callback callback) {
  Facility* f = nullptr;
  if (Facility::Resolve(*this, &f))
    f->AddCallback(index_, std::move(callback), Facility::Place::Append, 0);
  return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, Callback callback) {
  Facility* f = nullptr;
  if (Facility::Resolve(*this, &f))
    f->AddCallback(index_, std::move(callback), Facility::Place::At, ToTicks(atSeconds));
  return *this;
}

}  // namespace vk::tween
