/*
 * Simulates an ad service inside one process: two ad units move from not loaded through loading
 * and ready to showing, and back, all held in one static state object. The public static methods
 * change that state and queue events rather than raising them. Tick, registered as an engine
 * system in the input phase, answers loads that have come due, advances the shown ad and then
 * delivers the queue, so handlers run from a frame and not from inside the call that caused them.
 * Initialize has to come first, because without it nothing ticks, loads stay unanswered and
 * showing is refused. Settings come from a JSON resource, with process-wide overrides applied on
 * top.
 */
#include "platform/sdk/Ads.h"

#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/EngineCore.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"
#include "platform/sdk/AdsOverlay.h"

namespace vk::sdk {
namespace {

enum class UnitStatus { NotLoaded, Loading, Ready, Showing };
enum class Force { Off, Ready, Nothing };

struct Unit {
  // Picks which family of events and which configured id the unit uses; State sets it once for
  // each of its two units.
  bool rewarded = false;
  UnitStatus status = UnitStatus::NotLoaded;
  // Engine time at which Tick may answer the load; meaningful only while the status is Loading.
  double answerAt = 0;
  int failure = 0;  // an injected code, fixed when the load was asked for
};

struct State {
  AdsSettings settings;
  bool consent = false;
  engine::Engine* engine = nullptr;
  engine::Engine::SystemId system = 0;
  engine::Transform* parent = nullptr;
  // Kept beside the pointer because the object may be destroyed elsewhere: the id is looked up
  // first, and the pointer is used only if the object is still found.
  uint64_t parentId = 0;
  std::function<void()> onInitialized;
  Unit rewarded{true};
  Unit interstitial{false};
  // Stays in force across loads until another force call or a reset, unlike injectedFailure, which
  // one load uses up.
  Force force = Force::Off;
  int injectedFailure = 0;
  std::vector<std::function<void()>> queue;
  // Points at one of the two units above, or is null when no ad is on screen.
  Unit* showing = nullptr;
  // The id the ad was shown under, so its closing events carry the same id even if the settings
  // change meanwhile.
  std::string showingId;
  double showEnd = 0;
  uint64_t overlayId = 0;
  ui::Text* countdown = nullptr;
  uint64_t debuggerId = 0;
  ui::Text* debuggerBody = nullptr;
};

// Created on first use and never moved, so pointers to its units stay valid; a reset assigns over
// it in place.
State& S() {
  static State state;
  return state;
}

struct Overrides {
  std::optional<double> fillRate;
  std::optional<double> latencySeconds;
};
Overrides& CommandLine() {
  static Overrides overrides;
  return overrides;
}

// The stored engine pointer may outlive its engine, so it is compared with the current one and not
// dereferenced. HasCurrent is asked before Current.
bool EngineReady() {
  const State& s = S();
  return s.engine && engine::Engine::HasCurrent() && &engine::Engine::Current() == s.engine;
}

double Now() {
  return EngineReady() ? S().engine->RealtimeSinceStartup() : 0.0;
}

void Post(std::function<void()> event) {
  S().queue.push_back(std::move(event));
}

const char* StatusName(UnitStatus status) {
  switch (status) {
    case UnitStatus::NotLoaded:
      return "not loaded";
    case UnitStatus::Loading:
      return "loading";
    case UnitStatus::Ready:
      return "ready";
    case UnitStatus::Showing:
      return "showing";
  }
  return "not loaded";
}

// The lambda copies the id, since it runs later, when the settings that the id came from may have
// been replaced.
void PostLoaded(const Unit& unit, const std::string& id) {
  if (unit.rewarded)
    Post([id] { Ads::OnRewardedAdLoaded.Invoke(id); });
  else
    Post([id] { Ads::OnInterstitialLoaded.Invoke(id); });
}

void PostLoadFailed(const Unit& unit, const std::string& id, int code) {
  if (unit.rewarded)
    Post([id, code] { Ads::OnRewardedAdLoadFailed.Invoke(id, code); });
  else
    Post([id, code] { Ads::OnInterstitialLoadFailed.Invoke(id, code); });
}

const std::string& IdOf(const Unit& unit) {
  return unit.rewarded ? S().settings.rewardedAdUnitId : S().settings.interstitialAdUnitId;
}

void Answer(Unit& unit) {
  State& s = S();
  const std::string& id = IdOf(unit);
  // Order of precedence: an injected code wins even over a forced ready, then a forced nothing
  // gives no fill, and only without any force does the fill rate decide.
  int code = unit.failure;
  if (code == 0 && s.force == Force::Nothing) code = kAdErrorNoFill;
  if (code == 0 && s.force != Force::Ready) {
    const double fill = s.settings.fillRate;
    // At 1 or above, or at 0, the outcome is fixed and no random number is drawn. At 0.25 a draw
    // of 0.1 fills the request, while 0.6 ends as error 204.
    const bool filled = fill >= 1 || (fill > 0 && s.engine->random.Value() < fill);
    if (!filled) code = kAdErrorNoFill;
  }
  unit.failure = 0;
  if (code != 0) {
    unit.status = UnitStatus::NotLoaded;
    PostLoadFailed(unit, id, code);
    return;
  }
  unit.status = UnitStatus::Ready;
  PostLoaded(unit, id);
}

// A wrong id is answered with a failure event carrying the id that was asked for. A load while the
// unit is loading, ready or showing is ignored without an event.
void Load(Unit& unit, const std::string& unitId) {
  State& s = S();
  if (unitId != IdOf(unit)) {
    log::Warn("ads: no {} unit \"{}\"", unit.rewarded ? "rewarded" : "interstitial", unitId);
    PostLoadFailed(unit, unitId, kAdErrorUnknownUnit);
    return;
  }
  if (unit.status != UnitStatus::NotLoaded) return;  // one ad per unit at a time
  unit.status = UnitStatus::Loading;
  // Latency is fixed here, while the fill rate is read when the answer comes. Under a forced ready
  // the answer is due at once, but it still waits for a Tick.
  unit.answerAt = Now() + (s.force == Force::Ready ? 0.0 : s.settings.latencySeconds);
  // Taken only when a load really starts, so a refused or ignored request leaves the injected code
  // for the next one, whichever unit that is.
  unit.failure = std::exchange(s.injectedFailure, 0);
}

// Gives null for id 0, for an object that is gone and for an engine that is no longer current, so
// callers need just this one check.
engine::GameObject* Alive(uint64_t id) {
  return id != 0 && EngineReady() ? S().engine->ObjectById(id) : nullptr;
}

void DestroyObject(uint64_t& id) {
  if (engine::GameObject* obj = Alive(id)) S().engine->Destroy(obj);
  id = 0;
}

engine::Transform* OverlayParent() {
  const State& s = S();
  return Alive(s.parentId) ? s.parent : nullptr;
}

// The single way out of showing, shared by the close button, the countdown, a vanished overlay and
// the manual calls. A second call finds nothing showing, posts nothing and returns false.
bool EndShowing(bool watched) {
  State& s = S();
  if (!s.showing) return false;
  Unit& unit = *s.showing;
  const std::string id = s.showingId;
  // The reward is queued before the hidden event, so a handler of the latter can already know
  // whether the reward was earned.
  if (unit.rewarded) {
    if (watched) Post([id] { Ads::OnRewardedAdReceivedReward.Invoke(id); });
    Post([id] { Ads::OnRewardedAdHidden.Invoke(id); });
  } else {
    Post([id] { Ads::OnInterstitialHidden.Invoke(id); });
  }
  unit.status = UnitStatus::NotLoaded;
  s.showing = nullptr;
  s.showingId.clear();
  s.countdown = nullptr;
  DestroyObject(s.overlayId);
  return true;
}

// Any refusal, whether a wrong id, an ad not ready, a missing parent or another ad on screen,
// gives the same not-ready code and leaves the unit's status as it was.
void Show(Unit& unit, const std::string& unitId) {
  State& s = S();
  engine::Transform* parent = OverlayParent();
  const bool ready = unitId == IdOf(unit) && unit.status == UnitStatus::Ready;
  if (!ready || !parent || s.showing) {
    if (ready && !parent) log::Warn("ads: nowhere to show the ad (not initialised)");
    if (unit.rewarded)
      Post([unitId] { Ads::OnRewardedAdFailedToDisplay.Invoke(unitId, kAdErrorNotReady); });
    else
      Post([unitId] { Ads::OnInterstitialFailedToDisplay.Invoke(unitId, kAdErrorNotReady); });
    return;
  }
  unit.status = UnitStatus::Showing;
  s.showing = &unit;
  s.showingId = unitId;
  // The end time is fixed now; changing the video length later does not affect the ad on screen.
  s.showEnd = Now() + s.settings.videoSeconds;
  const AdOverlayWidgets w =
      BuildAdOverlay(*s.engine, *parent, unit.rewarded, [] { EndShowing(false); });
  s.overlayId = w.root->id;
  s.countdown = w.countdown;
  s.countdown->SetText(CountdownText(s.settings.videoSeconds));
  if (unit.rewarded)
    Post([unitId] { Ads::OnRewardedAdDisplayed.Invoke(unitId); });
  else
    Post([unitId] { Ads::OnInterstitialDisplayed.Invoke(unitId); });
}

std::string DebuggerText() {
  const State& s = S();
  const AdsSettings& a = s.settings;
  const char* force = s.force == Force::Ready ? "ready" : s.force == Force::Nothing ? "none" : "no";
  return fmt::format(
      "Rewarded {}: {}\nInterstitial {}: {}\n\nsdk key: {}\nconsent: {}\nfill rate: {}\n"
      "latency: {} s\nvideo: {} s\nforced: {}",
      a.rewardedAdUnitId, StatusName(s.rewarded.status), a.interstitialAdUnitId,
      StatusName(s.interstitial.status),
      // The key is a secret: the debugger says whether one is set, never any of it.
      a.sdkKey.empty() ? "(none)" : "set", s.consent ? "yes" : "no", a.fillRate, a.latencySeconds,
      a.videoSeconds, force);
}

// Loads are answered and the shown ad is advanced before the queue is delivered, so what they post
// goes out in the same frame. A system left on an engine other than the stored one does nothing.
void Tick(engine::Engine& engine) {
  State& s = S();
  if (s.engine != &engine) return;
  // Emptied before the call, so it runs once, and a callback that calls Initialize again can store
  // a new one without losing it.
  if (s.onInitialized) std::exchange(s.onInitialized, nullptr)();
  const double now = engine.RealtimeSinceStartup();
  for (Unit* unit : {&s.rewarded, &s.interstitial})
    if (unit->status == UnitStatus::Loading && now + 1e-9 >= unit->answerAt) Answer(*unit);
  if (s.showing) {
    // May go below zero for an interstitial, which stays up until it is closed; only a rewarded ad
    // ends by itself at zero.
    const double left = s.showEnd - now;
    if (ui::Text* text = Alive(s.overlayId) ? s.countdown : nullptr)
      text->SetText(CountdownText(left));
    if (!Alive(s.overlayId))
      EndShowing(false);  // the scene under it went away
    else if (s.showing->rewarded && left <= 1e-9)
      EndShowing(true);
  }
  if (s.debuggerId && !Alive(s.debuggerId)) s.debuggerId = 0;
  if (s.debuggerId) s.debuggerBody->SetText(DebuggerText());
  // Handlers may post more (a reload after "hidden"); those wait for the next frame.
  std::vector<std::function<void()>> events = std::exchange(s.queue, {});
  // Walks a local batch, because a handler that posts would otherwise grow the vector being
  // iterated.
  for (auto& event : events) event();
}

}  // namespace

namespace {

constexpr double kMaxLatencySeconds = 60;
constexpr double kMaxVideoSeconds = 600;

// The setting when it is a number from `least` (or just above it, unless `withLeast`) to `most`;
// otherwise the default and a log line naming it.
double Ranged(const nlohmann::json& j, const char* key, double least, double most, bool withLeast,
              double fallback) {
  // A missing key takes the default silently; only a present but unusable value is logged. With a
  // top of 60, a latency of 0 passes and 60.5 falls back, while a video length of 0 is refused
  // because its lower bound is exclusive.
  const auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (it->is_number()) {
    const double v = it->get<double>();
    if ((withLeast ? v >= least : v > least) && v <= most) return v;
  }
  log::Warn("ads: Settings/ads.json \"{}\" is {}, not a number {} {} to {}; using {}", key,
            it->dump(), withLeast ? "from" : "above", least, most, fallback);
  return fallback;
}

}  // namespace

AdsSettings LoadAdsSettings() {
  AdsSettings settings;
  const std::optional<std::string> text = engine::resources::LoadText("Settings/ads");
  if (!text) {
    log::Warn("ads: no Settings/ads.json, using the default ads settings");
  } else {
    // Parsing without exceptions gives a discarded value on bad syntax, which is turned into the
    // same failure as a missing or mistyped id below.
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    try {
      if (j.is_discarded() || !j.is_object()) throw std::runtime_error("not a JSON object");
      // Filled separately and copied over only when complete, so a file that fails halfway leaves
      // the defaults untouched.
      AdsSettings read;
      read.sdkKey = j.at("sdkKey").get<std::string>();
      read.rewardedAdUnitId = j.at("rewardedAdUnitId").get<std::string>();
      read.interstitialAdUnitId = j.at("interstitialAdUnitId").get<std::string>();
      // A number out of its range costs only that setting: it falls back to its default.
      read.fillRate = Ranged(j, "fillRate", 0, 1, true, read.fillRate);
      read.latencySeconds =
          Ranged(j, "latencySeconds", 0, kMaxLatencySeconds, true, read.latencySeconds);
      read.videoSeconds = Ranged(j, "videoSeconds", 0, kMaxVideoSeconds, false, read.videoSeconds);
      settings = read;
    } catch (const std::exception& e) {
      log::Warn("ads: Settings/ads.json is broken ({}), using the default ads settings", e.what());
    }
  }
  // Applied last, so the overrides hold even when the file is absent or broken.
  if (CommandLine().fillRate) settings.fillRate = *CommandLine().fillRate;
  if (CommandLine().latencySeconds) settings.latencySeconds = *CommandLine().latencySeconds;
  return settings;
}

void SetAdsSettingsOverrides(std::optional<double> fillRate, std::optional<double> latencySeconds) {
  CommandLine() = {fillRate, latencySeconds};
}

void Ads::Configure(const AdsSettings& settings) {
  // Replaces the whole block, including the sdk key, so a key given through SetSdkKey has to be
  // set after this.
  S().settings = settings;
}

const AdsSettings& Ads::Settings() {
  return S().settings;
}

bool Ads::UserConsent() {
  return S().consent;
}

void Ads::SetUserConsent(bool consent) {
  S().consent = consent;
}

void Ads::SetSdkKey(const std::string& key) {
  S().settings.sdkKey = key;
}

void Ads::Initialize(engine::Engine& engine, engine::Transform* overlayParent,
                     std::function<void()> onInitialized) {
  State& s = S();
  // Calling again with the same engine keeps the one registered system and replaces only the
  // parent and the callback.
  if (s.engine != &engine) {
    if (EngineReady() && s.system) s.engine->RemoveSystem(s.system);
    s.engine = &engine;
    s.system = engine.AddSystem(engine::Phase::Input, [e = &engine] { Tick(*e); });
  }
  s.parent = overlayParent;
  s.parentId = overlayParent ? overlayParent->gameObject->id : 0;
  s.onInitialized = std::move(onInitialized);
}

bool Ads::IsInitialized() {
  // True as soon as Initialize has run on the current engine, even before the callback has been
  // called.
  return EngineReady();
}

void Ads::LoadRewardedAd(const std::string& unitId) {
  Load(S().rewarded, unitId);
}

bool Ads::IsRewardedAdReady(const std::string& unitId) {
  return unitId == S().settings.rewardedAdUnitId && S().rewarded.status == UnitStatus::Ready;
}

void Ads::ShowRewardedAd(const std::string& unitId) {
  Show(S().rewarded, unitId);
}

void Ads::LoadInterstitial(const std::string& unitId) {
  Load(S().interstitial, unitId);
}

bool Ads::IsInterstitialReady(const std::string& unitId) {
  return unitId == S().settings.interstitialAdUnitId &&
         S().interstitial.status == UnitStatus::Ready;
}

void Ads::ShowInterstitial(const std::string& unitId) {
  Show(S().interstitial, unitId);
}

void Ads::ShowMediationDebugger() {
  State& s = S();
  if (Alive(s.debuggerId)) return;
  engine::Transform* parent = OverlayParent();
  if (!parent) {
    log::Warn("ads: the mediation debugger needs the ads layer initialised");
    return;
  }
  const DebuggerWidgets w =
      BuildDebugger(*s.engine, *parent, [] { DestroyObject(S().debuggerId); });
  s.debuggerId = w.root->id;
  s.debuggerBody = w.body;
  s.debuggerBody->SetText(DebuggerText());
}

bool Ads::IsDebuggerShowing() {
  return Alive(S().debuggerId) != nullptr;
}

void Ads::ForceReady() {
  State& s = S();
  s.force = Force::Ready;
  for (Unit* unit : {&s.rewarded, &s.interstitial}) {
    // A ready unit is skipped so that it does not announce itself twice, and a showing one so that
    // its closing still works. A loading unit becomes ready now, and Tick no longer answers it.
    if (unit->status == UnitStatus::Showing || unit->status == UnitStatus::Ready) continue;
    unit->status = UnitStatus::Ready;
    unit->failure = 0;
    PostLoaded(*unit, IdOf(*unit));
  }
}

// Ready ads are dropped without an event. A load already under way is left to Tick, which then
// fails it.
void Ads::ForceNone() {
  State& s = S();
  s.force = Force::Nothing;
  for (Unit* unit : {&s.rewarded, &s.interstitial})
    if (unit->status == UnitStatus::Ready) unit->status = UnitStatus::NotLoaded;
}

void Ads::ClearForce() {
  S().force = Force::Off;
}

void Ads::InjectLoadFailure(int errorCode) {
  S().injectedFailure = errorCode;
}

bool Ads::IsShowing() {
  return S().showing != nullptr;
}

bool Ads::FinishShowing() {
  return EndShowing(true);
}

bool Ads::SkipShowing() {
  return EndShowing(false);
}

std::string Ads::UnitState(const std::string& unitId) {
  const State& s = S();
  if (unitId == s.settings.rewardedAdUnitId) return StatusName(s.rewarded.status);
  if (unitId == s.settings.interstitialAdUnitId) return StatusName(s.interstitial.status);
  return "unknown";
}

void Ads::ResetStatics() {
  State& s = S();
  // The objects and the system go first, since removing them needs the engine pointer and ids that
  // the next assignment wipes. Events still queued are dropped with the old state.
  DestroyObject(s.overlayId);
  DestroyObject(s.debuggerId);
  if (EngineReady() && s.system) s.engine->RemoveSystem(s.system);
  s = State{};
  // Two loops, because events with an error code are of a different type from those without.
  for (auto* event : {&OnRewardedAdLoaded, &OnRewardedAdDisplayed, &OnRewardedAdClicked,
                      &OnRewardedAdHidden, &OnRewardedAdReceivedReward, &OnInterstitialLoaded,
                      &OnInterstitialHidden, &OnInterstitialClicked, &OnInterstitialDisplayed})
    event->Clear();
  for (auto* event : {&OnRewardedAdLoadFailed, &OnRewardedAdFailedToDisplay,
                      &OnInterstitialLoadFailed, &OnInterstitialFailedToDisplay})
    event->Clear();
}

}  // namespace vk::sdk
