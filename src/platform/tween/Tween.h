#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"

// Tweens: a value of a transform (scale, position, rotation, anchored position) or of anything
// with a getter and a setter (colour, alpha, a float) moves to an end value over a duration.
//
//   tween::Scale(transform, Vector3{1, 1, 1}, 0.3f).SetEase(Ease::OutBack).OnComplete([] {...});
//   tween::AnchorPos(rect, {0, 200}, 0.5f).SetDelay(0.1f);
//   tween::Fade(gameObject, getColor, setColor, 0.0f, 1.0f);
//   tween::Kill(gameObject);  tween::KillById("popup");
//
// Time. A tween advances once a frame, after the routines and before AfterTick, by the frame's
// scaled delta time, or by the unscaled one after SetUpdate(TimeMode::Unscaled) (windows that
// must move while the game is paused). Inner time is counted in the engine's ticks, so a 0.3 s
// tween at 60 frames a second ends on exactly the 18th frame. A tween made during a frame already
// advances in that frame's tween pass; one made by a tween callback waits for the next frame.
// The start value is read when the tween starts (after its delay), so tweens queued one after
// another pick up where the previous one left the object. Duration 0 jumps to the end value on
// the next pass.
//
// Ease: see Ease.h; OutQuad unless SetEase says otherwise. Punch and shake ease their time.
//
// Loops: SetLoops(count, type). count 1 (the default) plays once; n plays n times; -1 forever
// (0 or other negatives play once). The delay comes once, before the first loop.
//   Restart      every loop runs start -> end again;
//   Yoyo         odd loops run back end -> start, the same curve played backwards, so an even
//                count ends on the start value;
//   Incremental  every loop adds (end - start) again: start, end, end + (end - start), ...
//                (punch and shake treat it as Restart).
// The last pass sets the exact final value: end (Restart, or Yoyo with an odd count), start (Yoyo
// with an even count), start + count * (end - start) (Incremental); punch and shake end on their
// start value. Complete() on an endless tween finishes the loop in progress and stops there.
//
// Callbacks, each set once (setting again replaces): OnStart when the delay is over and the start
// value is read; OnUpdate after each pass that moved the value; OnStepComplete at the end of every
// loop; OnComplete once, at the very end (never for an endless tween unless Complete() is called).
// A tween is already inactive while its OnComplete runs, so the callback may start a new tween on
// the same target.
//
// Kill rules.
//   - Kill() removes a tween where it is, silently; Kill(true) first completes it (end value and
//     OnComplete). Complete() is the same as Kill(true).
//   - Kill(gameObject) kills every tween the object owns: those of its transform and those made
//     with it as owner (colour, fade, float, sequences). Kill(transform) kills the tweens that
//     drive that transform. KillTarget(key) kills those tagged SetTarget(key). KillById(id) kills
//     those of SetId(id). Children of the object are left alone.
//   - Destroying an object kills the tweens it owns, and those its children own, with no callback
//     and no further access to them. An object destroyed already gets no new tween. An inactive
//     object keeps its tweens running.
//   - A handle is an id: after its tween ended, was killed or its engine went away, every call on
//     it does nothing and the queries answer false/0.
//
// Sequences (NewSequence): a timeline of tweens and callbacks that plays as one tween.
//   Append(t) puts t after everything so far; Join(t) starts t with the last appended or inserted
//   one; Insert(at, t) at a time; AppendInterval(s) leaves a gap; AppendCallback(f) and
//   InsertCallback(at, f) call f when the timeline plays forward through that point.
// A sequence takes fresh tweens only (made in the same frame, not started yet, in no other
// sequence). A tween in a sequence is driven only by it: configure it before adding it; endless
// loops count once, its delay is part of its span, its time mode is the sequence's, and
// Pause/Play/Complete on it do nothing (Kill drops it from the timeline). Sequences take loops,
// delay, callbacks, id and time mode, run their timeline linearly (their own ease is ignored) and
// cannot be nested. A sequence cannot be changed once it has started.
namespace vk::engine {
class Engine;
class GameObject;
}  // namespace vk::engine

namespace vk::tween {

enum class LoopType : uint8_t { Restart, Yoyo, Incremental };
enum class TimeMode : uint8_t { Scaled, Unscaled };
// Fast turns each axis the short way round; FastBeyond360 goes exactly to the angles given
// (-720 is two turns back), as a spinning wheel wants.
enum class RotateMode : uint8_t { Fast, FastBeyond360 };

using ColorGetter = std::function<engine::Color()>;
using ColorSetter = std::function<void(engine::Color)>;
using FloatGetter = std::function<float()>;
using FloatSetter = std::function<void(float)>;
using Callback = std::function<void()>;

class Facility;

// A handle to a tween: copy it freely, keep it as long as you like. Setters return the handle
// so that calls chain.
class Tween {
 public:
  Tween() = default;

  Tween SetEase(Ease ease);
  Tween SetEase(Ease ease, float overshootOrAmplitude, float period = 0);
  Tween SetLoops(int count, LoopType type = LoopType::Restart);
  // Delay, SetRelative and From only take effect before the tween starts.
  Tween SetDelay(float seconds);
  Tween SetUpdate(TimeMode mode);
  // A slow motion that may show in this many steps a second instead of every frame, so that a
  // window with nothing else moving can sleep between them (see SetPacing). Its timing and end
  // are exact either way; only what is shown between two steps waits for the next one.
  Tween SetSteps(float perSecond);
  Tween SetId(std::string_view id);
  Tween SetTarget(const void* key);
  // The end value is an offset from the start value. Call it before From().
  Tween SetRelative();
  // Plays from the value given as end to the current value, and shows the given value at once.
  // Only before the tween starts; punch and shake ignore it.
  Tween From();

  Tween OnStart(Callback callback);
  Tween OnUpdate(Callback callback);
  Tween OnStepComplete(Callback callback);
  Tween OnComplete(Callback callback);

  void Pause();
  void Play();
  void Kill(bool complete = false);
  void Complete();

  bool IsActive() const;
  bool IsPlaying() const;
  // Seconds played since the delay ended, loops included.
  float Elapsed() const;
  // Seconds of one loop (a sequence: its whole timeline).
  float Duration() const;

 protected:
  friend class Facility;
  Tween(uint32_t facility, uint32_t index, uint32_t generation)
      : facility_(facility), index_(index), generation_(generation) {}

  uint32_t facility_ = 0;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

class Sequence : public Tween {
 public:
  Sequence() = default;

  Sequence Append(Tween tween);
  Sequence Join(Tween tween);
  Sequence Insert(float atSeconds, Tween tween);
  Sequence AppendInterval(float seconds);
  Sequence AppendCallback(Callback callback);
  Sequence InsertCallback(float atSeconds, Callback callback);

 private:
  friend class Facility;
  explicit Sequence(Tween t) : Tween(t) {}
};

// Transform tweens; a null transform gives an inactive handle.
Tween Scale(engine::Transform* transform, engine::Vector3 end, float duration);
Tween Scale(engine::Transform* transform, float end, float duration);
Tween Move(engine::Transform* transform, engine::Vector3 worldEnd, float duration);
Tween MoveLocal(engine::Transform* transform, engine::Vector3 end, float duration);
Tween AnchorPos(engine::RectTransform* rect, engine::Vector2 end, float duration);
// Local Euler angles in degrees.
Tween Rotate(engine::Transform* transform, engine::Vector3 end, float duration,
             RotateMode mode = RotateMode::Fast);

// Getter/setter tweens. `owner` is the object the tween dies with (it may be null for a value
// that outlives every object; the getter and setter must then stay valid on their own).
Tween ColorTo(engine::GameObject* owner, ColorGetter get, ColorSetter set, engine::Color end,
              float duration);
// Alpha only; the colour's other channels are read fresh on every pass.
Tween Fade(engine::GameObject* owner, ColorGetter get, ColorSetter set, float endAlpha,
           float duration);
Tween Float(engine::GameObject* owner, FloatGetter get, FloatSetter set, float end, float duration);

// An elastic jab towards start + punch and back to start. `vibrato` is how many swings it makes
// (1: out and back once); `elasticity` (0..1) is how far each swing goes past the start value
// the other way, compared with the swing before it.
Tween PunchScale(engine::Transform* transform, engine::Vector3 punch, float duration,
                 int vibrato = 10, float elasticity = 1);
Tween PunchPosition(engine::Transform* transform, engine::Vector3 punch, float duration,
                    int vibrato = 10, float elasticity = 1);
Tween PunchRotation(engine::Transform* transform, engine::Vector3 punch, float duration,
                    int vibrato = 10, float elasticity = 1);

// Random jolts, fading out, ending on the start value. `strength` is the largest offset on each
// axis; `vibrato` jolts a second; each jolt turns from the opposite of the previous one by up to
// `randomness` degrees (0..180). The jolts move in the x-y plane; a z strength follows the x
// swing. Drawn from the engine's seeded random source when the tween is made. The float forms
// shake x and y (position, scale) or z (rotation, as a 2D screen wants).
Tween ShakePosition(engine::Transform* transform, float duration, engine::Vector3 strength,
                    int vibrato = 10, float randomness = 90);
Tween ShakePosition(engine::Transform* transform, float duration, float strength = 1,
                    int vibrato = 10, float randomness = 90);
Tween ShakeRotation(engine::Transform* transform, float duration, engine::Vector3 strength,
                    int vibrato = 10, float randomness = 90);
Tween ShakeRotation(engine::Transform* transform, float duration, float strength = 90,
                    int vibrato = 10, float randomness = 90);
Tween ShakeScale(engine::Transform* transform, float duration, engine::Vector3 strength,
                 int vibrato = 10, float randomness = 90);
Tween ShakeScale(engine::Transform* transform, float duration, float strength = 1, int vibrato = 10,
                 float randomness = 90);

// The player's "reduced motion": punches and shakes keep their time and their callbacks but
// move nothing, and features that fly things across the screen or flash it ask before they do.
// A display preference of the whole program, like the language, not part of any game.
void SetReducedMotion(bool reduced);
bool ReducedMotion();

// An empty timeline; `owner` (may be null) is the object it dies with.
Sequence NewSequence(engine::GameObject* owner = nullptr);

// Kills by owner, transform, key or id (see the kill rules above); they return how many died.
int Kill(engine::GameObject* owner, bool complete = false);
int Kill(engine::Transform* transform, bool complete = false);
// Key and id kills, and the queries below, work on the current engine.
int KillTarget(const void* key, bool complete = false);
int KillById(std::string_view id, bool complete = false);
int KillAll(bool complete = false);

bool IsTweening(const engine::GameObject* owner);
bool IsTweening(const engine::Transform* transform);
// Live tweens of the current engine, sequences and the tweens inside them included.
int ActiveCount();
// Whether tweens that allow steps (SetSteps) show only those: a window that sleeps while its
// picture is still turns it on. Off (scripts, tests, headless), every tween moves every frame.
void SetPacing(engine::Engine& engine, bool on);
// Whether a live tween of the current engine must be shown every frame: any tween when pacing
// is off, else one without steps.
bool NeedsEveryFrame();
// Real time until the next step of a paced tween of the current engine; none when none runs.
std::optional<int64_t> TicksToNextStep();

}  // namespace vk::tween
