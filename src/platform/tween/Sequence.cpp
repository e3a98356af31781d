#include <algorithm>

#include "platform/log/Log.h"
#include "platform/tween/Facility.h"

namespace vk::tween {

namespace {

bool Backward(const Slot& q, int64_t loop) {
  return q.loopType == LoopType::Yoyo && loop % 2 == 1;
}

void InsertSorted(std::vector<SequenceItem>& items, SequenceItem item) {
  // After every item at the same time, so that a later Join wins on a shared property.
  const auto it = std::upper_bound(items.begin(), items.end(), item.at,
                                   [](int64_t at, const SequenceItem& i) { return at < i.at; });
  items.insert(it, std::move(item));
}

}  // namespace

Slot* Facility::EditableSequence(uint32_t index) {
  if (index >= size_) return nullptr;
  Slot& q = At(index);
  if (q.state != SlotState::Active || q.motion != Motion::Sequence) return nullptr;
  if (q.started) {
    log::Warn("a sequence cannot change once it has started");
    return nullptr;
  }
  return &q;
}

void Facility::AddToSequence(uint32_t sequence, const Tween& child, Place place, int64_t at) {
  Slot* q = EditableSequence(sequence);
  if (!q) return;
  Slot* c = child.facility_ == serial_ ? Get(child) : nullptr;
  if (!c) return;  // a dead handle: nothing to add, as with any other call on it
  if (c->motion == Motion::Sequence || c->parent != kNoSlot || c->started) {
    log::Warn("a sequence takes fresh tweens only (not sequences, not started, not in another)");
    return;
  }
  if (c->loops < 0) {
    log::Warn("an endless tween in a sequence plays its loop once");
    c->loops = 1;
  }
  if (place == Place::Append) at = q->duration;
  if (place == Place::Join) at = q->lastInsertAt;
  at = std::max<int64_t>(0, at);
  c->parent = sequence;
  SequenceItem item;
  item.at = at;
  item.index = IndexOf(child);
  item.generation = c->generation;
  InsertSorted(q->items, std::move(item));
  q->duration = std::max(q->duration, at + SpanTicks(*c));
  q->lastInsertAt = at;
}

void Facility::AddCallback(uint32_t sequence, Callback callback, Place place, int64_t at) {
  Slot* q = EditableSequence(sequence);
  if (!q) return;
  if (place != Place::At) at = q->duration;
  SequenceItem item;
  item.at = std::max<int64_t>(0, at);
  item.callback = std::move(callback);
  q->duration = std::max(q->duration, item.at);
  InsertSorted(q->items, std::move(item));
}

void Facility::AppendInterval(uint32_t sequence, int64_t ticks) {
  if (Slot* q = EditableSequence(sequence)) q->duration += std::max<int64_t>(0, ticks);
}

void Facility::PlaySequence(uint32_t index, int64_t t) {
  Slot& q = At(index);
  const uint32_t generation = q.generation;
  const int64_t length = q.duration;
  const bool finished = length <= 0 || (q.loops >= 0 && t >= length * q.loops);
  const int64_t loop = finished ? std::max(1, q.loops) - 1 : t / length;
  const int64_t local = finished ? length : t % length;

  // Every loop boundary crossed since the last pass: play to the end of that loop, so its tweens
  // land and its callbacks fire, then rewind for a restart.
  while (q.sequenceLoop < loop) {
    if (!SequenceGoto(index, Backward(q, q.sequenceLoop) ? 0 : length)) return;
    ++q.sequenceLoop;
    ++q.loopsFired;
    if (q.onStepComplete) {
      q.onStepComplete();
      if (!Alive(index, generation)) return;
    }
    if (q.loopType != LoopType::Yoyo && !SequenceGoto(index, 0)) return;
    if (!Backward(q, q.sequenceLoop)) q.sequenceLast = -1;  // its callbacks at 0 fire again
  }

  if (!SequenceGoto(index, Backward(q, loop) ? length - local : local)) return;
  if (q.onUpdate) {
    q.onUpdate();
    if (!Alive(index, generation)) return;
  }
  if (!finished) return;
  ++q.loopsFired;
  if (q.onStepComplete) {
    q.onStepComplete();
    if (!Alive(index, generation)) return;
  }
  MarkDead(index);
  if (q.onComplete) q.onComplete();
}

bool Facility::SequenceGoto(uint32_t index, int64_t position) {
  Slot& q = At(index);
  const uint32_t generation = q.generation;
  const int64_t previous = q.sequenceLast;
  if (position == previous) return true;
  const bool forward = position > previous;
  q.sequenceLast = position;  // first: a callback that completes the sequence goes on from here
  // Forward in timeline order, backward in reverse, so that on a shared property the tween that
  // covers the new position is the last to write it.
  const size_t n = q.items.size();
  for (size_t step = 0; step < n; ++step) {
    SequenceItem& item = q.items[forward ? step : n - 1 - step];
    if (item.index == kNoSlot) {
      if (forward && item.at > previous && item.at <= position && item.callback) {
        item.callback();
        if (!Alive(index, generation)) return false;
      }
      continue;
    }
    if (!Alive(item.index, item.generation)) continue;
    if (item.last < 0 && position < item.at) continue;  // not reached yet: leave its target alone
    const int64_t childTime = std::clamp<int64_t>(position - item.at, 0, SpanTicks(At(item.index)));
    // Only a tween whose time moved writes, so a finished one does not fight the next one.
    if (childTime == item.last) continue;
    item.last = childTime;
    ChildGoto(item, childTime, forward);
    if (!Alive(index, generation)) return false;
  }
  return true;
}

void Facility::ChildGoto(SequenceItem& item, int64_t childTime, bool forward) {
  const uint32_t index = item.index;
  const uint32_t generation = item.generation;
  Slot& c = At(index);
  c.elapsed = childTime;
  if (!c.started) {
    if (childTime < c.delay) return;
    if (!Begin(index)) return;
  }
  const Progress progress = WriteAt(c, std::max<int64_t>(0, childTime - c.delay));
  if (!Alive(index, generation)) return;
  if (c.onUpdate) {
    c.onUpdate();
    if (!Alive(index, generation)) return;
  }
  if (!forward) {
    item.loopsDone = progress.loopsDone;
    if (!progress.finished) item.completeFired = false;
    return;
  }
  while (item.loopsDone < progress.loopsDone) {
    ++item.loopsDone;
    if (c.onStepComplete) {
      c.onStepComplete();
      if (!Alive(index, generation)) return;
    }
  }
  if (!progress.finished) {
    item.completeFired = false;
    return;
  }
  if (item.completeFired) return;
  item.completeFired = true;
  if (c.onComplete) c.onComplete();
}

}  // namespace vk::tween
