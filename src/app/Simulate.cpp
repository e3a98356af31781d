// The simulated player: the real main scene, driven through the automation script's own
// commands (pointer taps, waits, the app going away and coming back), so that everything it does
// could be typed into a script and replayed on a plain headless run.
#include "app/Simulate.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <unordered_map>

#include <fmt/format.h>

#include "app/AdsCommands.h"
#include "app/App.h"
#include "app/Script.h"
#include "app/Text.h"
#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/UiPartyContainer.h"
#include "guns/UiUpgradeContainer.h"
#include "guns/UnlockWindow.h"
#include "platform/engine/EngineCore.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DisplayWork.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Raycast.h"

namespace vk::app {
namespace {

using core::GameController;
using core::UiController;
using guns::UiPartyContainer;
using guns::UiUpgradeContainer;

constexpr int64_t kFrameTicks = engine::kTicksPerSecond / 60;
constexpr int kUpgradeTab = 5;
// A player takes the prestige once the points earned would raise the income by this share.
constexpr float kPrestigeShare = 1.0f;
// How often the player model watches a video when one is offered.
constexpr double kVideoShare = 0.3;
// The longest the model waits for money before it looks at the screen again.
constexpr double kLongestWaitSeconds = 30;
// Waits shorter than this keep the display's work on (a tapper never looks away).
constexpr int64_t kDeferAfterFrames = 30;

double HoursOf(int64_t ticks) {
  return engine::TicksToSeconds(ticks) / 3600.0;
}

int GunCount() {
  return int(core::Game().assembly.allUiPartyContainers.size());
}

float CompletionOf(int gun) {
  if (gun < 0 || gun >= GunCount()) return 0;
  const auto& rows = core::Game().assembly.allUiPartyContainers[size_t(gun)];
  if (rows.empty()) return 0;
  float share = 0;
  for (const UiPartyContainer* row : rows) share += row->curProgress / row->maxProgress;
  return 100.0f * share / float(rows.size());
}

bool GunComplete(int gun) {
  if (gun < 0 || gun >= GunCount()) return false;
  const auto& rows = core::Game().assembly.allUiPartyContainers[size_t(gun)];
  return !rows.empty() && std::all_of(rows.begin(), rows.end(),
                                      [](const UiPartyContainer* r) { return r->IsComplete(); });
}

// The income per second the earning tick pays, in its own arithmetic.
float PayPerSecond() {
  const float p = core::Game().economy.curPrestigeLvl / 100.0f + 1.0f;
  return core::Game().wallet.curMoneyInSecond * (core::Game().economy.x2_speed + p);
}

// A window counts as open once it has grown to its full size: before that a tap may miss it.
// The windows hang under the canvas, shown or hidden; looked up once, since a search of the
// whole scene for a hidden one would walk every object at every decision.
engine::GameObject* WindowObject(std::string_view name) {
  static std::unordered_map<std::string, std::pair<engine::Engine*, uint64_t>> found;
  engine::Engine& engine = engine::Engine::Current();
  const std::string key(name);
  if (auto it = found.find(key); it != found.end() && it->second.first == &engine)
    return engine.ObjectById(it->second.second);
  engine::GameObject* canvas = engine.Find("Canvas");
  engine::Transform* t = canvas ? canvas->transform->Find(name) : nullptr;
  // A window on a backdrop of its own sits deeper; it is found once it shows.
  engine::GameObject* w = t ? t->gameObject : engine.Find(name);
  if (w) found[key] = {&engine, w->id};
  return w;
}

bool WindowOpen(std::string_view name) {
  engine::GameObject* w = WindowObject(name);
  if (!w || w->IsDestroyed() || !w->ActiveInHierarchy()) return false;
  // Windows grow from zero on themselves or on a root above them.
  float scale = 1;
  for (const engine::Transform* t = w->transform; t; t = t->Parent()) scale *= t->LocalScale().x;
  return scale > 0.99f;
}

}  // namespace

// --- the loop

SimLoop::SimLoop(engine::Engine& engine, std::optional<double> limitSeconds, bool skipUnseen)
    : FrameLoop(engine, limitSeconds), skipUnseen_(skipUnseen) {
  ui::DisplayWork::SetHoverIgnored(skipUnseen_);
}

SimLoop::~SimLoop() {
  ui::DisplayWork::SetDeferred(false);
  ui::DisplayWork::SetHoverIgnored(false);
}

void SimLoop::Look(bool looking) {
  if (!skipUnseen_) return;
  if (looking && ui::DisplayWork::Deferred()) ui::DisplayWork::CatchUp(GetEngine());
  ui::DisplayWork::SetDeferred(!looking);
}

void SimLoop::Glance() {
  if (skipUnseen_ && ui::DisplayWork::Deferred()) {
    ui::DisplayWork::CatchUp(GetEngine());
    ui::DisplayWork::SetDeferred(false);
  }
}

void SimLoop::RunFrame() {
  const bool away = Paused();
  FrameLoop::RunFrame();
  if (!away) {
    // Whole milliseconds, as the time away moves it, so hours of frames add up exactly.
    playedTicks_ += kFrameTicks;
    const int64_t millis = playedTicks_ * 1000 / engine::kTicksPerSecond;
    GetEngine().wallClock.Advance(double(millis - playedMillisMoved_) / 1000.0);
    playedMillisMoved_ = millis;
  }
  if (afterFrame) afterFrame();
}

// --- the recorder

void Recorder::Observe() {
  const int64_t now = loop_.RunTicks();
  if (now >= nextSampleTicks_) {
    Sample();
    nextSampleTicks_ =
        now - now % engine::SecondsToTicks(kSampleSeconds) + engine::SecondsToTicks(kSampleSeconds);
  }
  const float prestige = core::Game().economy.curPrestigeLvl;
  if (prestige != lastPrestige_) {
    if (lastPrestige_ >= 0) {
      milestones_.push_back({now, "prestige", UiController::GetIdSelectedGun() + 1, prestige});
      // A new run: every gun may be completed and unlocked again.
      completeSeen_.assign(completeSeen_.size(), false);
      unlockSeen_.assign(unlockSeen_.size(), false);
    }
    lastPrestige_ = prestige;
  }
  const int gun = UiController::GetIdSelectedGun();
  const float income = core::Game().wallet.curMoneyInSecond;
  if (income != lastIncome_ || gun != lastGun_) {
    lastIncome_ = income;
    lastGun_ = gun;
    CheckGuns();
  }
  if (now >= nextUnlockCheckTicks_) {
    nextUnlockCheckTicks_ = now + engine::kTicksPerSecond;
    unlockSeen_.resize(size_t(std::max(GunCount(), 0)), false);
    // The first gun is open from the start; the others carry the flag "Gun_" + gun id.
    for (int g = 1; g < GunCount(); ++g) {
      if (unlockSeen_[size_t(g)]) continue;
      if (prefs::Prefs::GetInt("Gun_" + std::to_string(g - 1), 0) != 1) continue;
      unlockSeen_[size_t(g)] = true;
      milestones_.push_back({now, "unlock", g + 1, prestige});
    }
  }
}

void Recorder::CheckGuns() {
  completeSeen_.resize(size_t(std::max(GunCount(), 0)), false);
  const int gun = UiController::GetIdSelectedGun();
  if (gun < 0 || gun >= GunCount() || completeSeen_[size_t(gun)] || !GunComplete(gun)) return;
  completeSeen_[size_t(gun)] = true;
  milestones_.push_back(
      {loop_.RunTicks(), "complete", gun + 1, core::Game().economy.curPrestigeLvl});
}

void Recorder::Sample() {
  const int gun = UiController::GetIdSelectedGun();
  const int64_t now = loop_.RunTicks();
  if (!samples_.empty() && samples_.back().ticks == now) samples_.pop_back();
  samples_.push_back({now, core::Game().wallet.curMoney, double(PayPerSecond()),
                      core::Game().wallet.curGems, gun + 1, CompletionOf(gun),
                      core::Game().economy.curPrestigeLvl});
}

void Recorder::Finish() {
  Sample();
}

std::string Recorder::TimelineCsv() const {
  std::string out = "hours,money,income_per_second,gems,gun,completion_percent,prestige_level\n";
  for (const struct Sample& s : samples_)
    out += fmt::format("{:.4f},{:.6g},{:.6g},{},{},{:.2f},{:g}\n", HoursOf(s.ticks), s.money,
                       s.income, s.gems, s.gun, s.completion, s.prestige);
  return out;
}

std::string Recorder::MilestonesCsv() const {
  std::string out = "hours,event,gun,prestige_level\n";
  for (const Milestone& m : milestones_)
    out += fmt::format("{:.4f},{},{},{:g}\n", HoursOf(m.ticks), m.event, m.gun, m.prestige);
  return out;
}

std::optional<double> Recorder::FirstCompletionHours(int gun) const {
  for (const Milestone& m : milestones_)
    if (m.event == "complete" && m.gun == gun) return HoursOf(m.ticks);
  return std::nullopt;
}

// --- the player

namespace {

// Runs script lines on the loop and keeps those that did something as the run's script. Waits
// in a row are one line: frames are whole ticks, so their sum replays exactly.
class Driver {
 public:
  Driver(SimLoop& loop, const SimulationPlan& plan) : loop_(loop), plan_(plan) {}

  bool Over() const { return loop_.Over(); }

  // The outcome of one line; `Failed` lines ran no frame and are not kept.
  CommandResult::Kind Do(std::string_view command, std::string_view args = {}) {
    const ScriptCommand* c = Script::FindCommand(command);
    if (!c) return CommandResult::Kind::Failed;
    // A finger on the glass: the screen must be as a player would see it, during the frames of
    // the gesture too. The display's work stays on until the player looks away for a while.
    loop_.Glance();
    const CommandResult r = c->run(loop_, args);
    if (r.kind == CommandResult::Kind::Failed) {
      log::Info("simulate {:.4f} h: {} {}: {}", loop_.ElapsedSeconds() / 3600, command, args,
                r.message);
      return r.kind;
    }
    pendingWaitTicks_ = Flush();
    actions_ += args.empty() ? fmt::format("{}\n", command) : fmt::format("{} {}\n", command, args);
    Progress();
    return r.kind;
  }

  bool Tap(std::string_view name) { return Do("tap", name) == CommandResult::Kind::Done; }

  // Plays `seconds` of frames (rounded up to whole frames), in slices so the progress shows.
  bool Wait(double seconds) {
    int64_t frames = std::max<int64_t>(1, int64_t(std::ceil(seconds * 60 - 1e-9)));
    // Catching up costs a walk of the whole screen: worth it only for a longer look away.
    if (frames >= kDeferAfterFrames)
      loop_.Look(false);
    else
      loop_.Glance();
    while (frames > 0 && !loop_.Over()) {
      const int64_t slice = std::min<int64_t>(frames, 60 * 60);
      const int64_t before = loop_.RunTicks();
      const ScriptCommand* wait = Script::FindCommand("wait");
      wait->run(loop_, fmt::format("{}", double(slice) / 60.0));
      pendingWaitTicks_ += loop_.RunTicks() - before;
      frames -= slice;
      Progress();
    }
    return !loop_.Over();
  }

  std::string TakeActions() {
    Flush();
    return std::move(actions_);
  }

  engine::Engine& GetEngine() { return loop_.GetEngine(); }
  // Brings the screen up to date before the player model reads where things are.
  void Look() { loop_.Glance(); }

 private:
  int64_t Flush() {
    if (pendingWaitTicks_ > 0)
      actions_ += fmt::format("wait {}\n", double(pendingWaitTicks_ / kFrameTicks) / 60.0);
    pendingWaitTicks_ = 0;
    return 0;
  }
  void Progress() {
    if (plan_.progress) plan_.progress(loop_.ElapsedSeconds());
  }

  SimLoop& loop_;
  const SimulationPlan& plan_;
  std::string actions_;
  int64_t pendingWaitTicks_ = 0;
};

struct Offer {
  UiPartyContainer* row = nullptr;
  UiUpgradeContainer* slot = nullptr;
  int step = 1;
  double price = 0;
  double value = 0;  // income per second gained per coin
};

float GainOfRow(const UiPartyContainer& row, float units) {
  const float inc = std::floor((units / 10.0f) * std::pow(float(row.id + 1), 1.05f) *
                               std::pow(row.GunFactor(), 0.6f)) *
                    10.0f;
  return inc > 0 ? inc : 1.0f;
}

// What the screen offers for money on the gun being built: each open row at each buy step, and
// the income slots of its parts. The best income per coin wins.
std::optional<Offer> BestOffer() {
  const int gun = UiController::GetIdSelectedGun();
  if (gun < 0 || gun >= GunCount()) return std::nullopt;
  std::optional<Offer> best;
  // The step on the switch wins near-ties: a player does not flip it for a percent.
  constexpr double kSameStepBonus = 1.03;
  const auto consider = [&best](Offer o) {
    if (!(o.price > 0)) return;
    o.value /= o.price;
    if (o.row && o.step == core::Game().economy.GlobalSecondX) o.value *= kSameStepBonus;
    if (!best || o.value > best->value) best = o;
  };
  for (UiPartyContainer* row : core::Game().assembly.allUiPartyContainers[size_t(gun)]) {
    if (row->IsComplete() || !row->IsOpen()) continue;
    for (const int step : {1, 10, 50, 100}) {
      const float units = std::min(float(step), row->maxProgress - row->curProgress);
      consider({row, nullptr, step, double(row->GetPrice() * units / 10.0f),
                double(GainOfRow(*row, units))});
      if (units < float(step)) break;  // the larger steps buy the same rest
    }
  }
  if (core::Game().ui) {
    for (UiUpgradeContainer* slot : core::Game().ui->allUiUpgradeContainer) {
      if (slot->curTypeUpgrade != guns::typeUpgrade::partyUpgrade) continue;
      const UiPartyContainer* row = slot->self_party_container;
      if (!row || row->id_gun != gun - 1) continue;
      slot->EnsureLoaded();
      if (!slot->OnOffer() || slot->isUse) continue;
      const double gain = row->countMoneyInSecondsAdded * 0.05;
      consider({nullptr, slot, 1, double(slot->GetPrice(slot->curTypeUpgrade)), gain});
    }
  }
  return best;
}

class Player {
 public:
  Player(Driver& d, const SimulationPlan& plan) : d_(d), plan_(plan), random_(plan.seed) {}

  void Run() {
    switch (plan_.strategy) {
      case Strategy::Idle:
        d_.Wait(plan_.hours * 3600 + 1);
        return;
      case Strategy::Tapper:
        while (!d_.Over()) {
          d_.Tap("addMoneyButton");  // three frames
          d_.Wait(0.15);
        }
        return;
      case Strategy::Greedy:
        while (!d_.Over()) Decide();
        return;
      case Strategy::Player:
        while (!d_.Over()) {
          const double end = engine::TicksToSeconds(RunTicks()) + plan_.sessionSeconds;
          while (!d_.Over() && engine::TicksToSeconds(RunTicks()) < end) Decide();
          if (d_.Over()) return;
          d_.Do("pause");
          d_.Wait(plan_.awaySeconds);
          if (d_.Over()) return;
          d_.Do("resume");
          d_.Wait(1.5);  // the offline window and the calendar grow in
        }
        return;
    }
  }

 private:
  int64_t RunTicks() { return d_.GetEngine().RealTicks(); }

  bool Video() {
    if (plan_.strategy != Strategy::Player) return false;
    return std::uniform_real_distribution<double>(0, 1)(random_) < kVideoShare;
  }

  // A video through the ad simulator: one is ready, the button asks for it, it is watched.
  bool WatchVideoFor(std::string_view button) {
    d_.Do("ads", "ready");
    if (!d_.Tap(button)) return false;
    if (!sdk::Ads::IsShowing()) return false;
    d_.Do("ad", "watch");
    d_.Wait(0.5);
    return true;
  }

  // The windows a player closes or collects, in the order they would be on top.
  bool CloseWindows() {
    if (WindowOpen("noInternet_window")) return d_.Tap("noInternet_window/close_bt");
    if (WindowOpen("buymoreWindow")) return d_.Tap("buymoreWindow/close_bt");
    if (WindowOpen("DailyRewardPanel")) {
      if (Video() && WatchVideoFor("DailyRewardPanel/ShowVideo_bt")) return true;
      return d_.Tap("DailyRewardPanel/GetReward_bt") && d_.Wait(0.5);
    }
    if (WindowOpen("offlineWindow")) {
      if (Video() && WatchVideoFor("offlineWindow/collect_video_bt")) return true;
      return d_.Tap("offlineWindow/collect_bt") && d_.Wait(0.5);
    }
    if (WindowOpen("flyReward_window_pickup")) {
      if (Video() && WatchVideoFor("flyReward_window_pickup/ClickFlyRewardPickup_bt")) return true;
      return d_.Tap("flyReward_window_pickup/GetFlyRewardPickup_bt") && d_.Wait(0.5);
    }
    if (WindowOpen("timeTrevel_window_get"))
      return d_.Tap("timeTrevel_window_get/timeTrevelGet_bt") && d_.Wait(0.5);
    if (WindowOpen("timeTrevel_window")) {
      engine::GameObject* cross = d_.GetEngine().Find("timeTrevel_window/timeTrevel_close_bt");
      // Offered for a video (the cross shows) the model declines; a free one it takes.
      if (cross && cross->ActiveInHierarchy())
        return d_.Tap("timeTrevel_window/timeTrevel_close_bt");
      return d_.Tap("timeTrevel_window/timeTrevel_bt") && d_.Wait(3);
    }
    if (!covering_.empty()) {
      const std::string window = std::move(covering_);
      covering_.clear();
      return d_.Tap(window + "/close_bt");
    }
    if (WindowOpen("congratulation_panel"))
      return d_.Tap("congratulation_panel/close_bt") && d_.Wait(1.5);
    if (WindowOpen("panelShare")) return d_.Tap("panelShare/NotShare_bt") && d_.Wait(0.5);
    if (WindowOpen("panelShareDone"))
      return d_.Tap("panelShareDone/CloseShareDonePanel_bt") && d_.Wait(0.5);
    if (WindowOpen("level_complete")) return d_.Tap("level_complete/reward_bt") && d_.Wait(0.5);
    return false;
  }

  bool TakePrestige() {
    const float cur = core::Game().economy.curPrestigeLvl;
    const float gain = UiController::PrestigeMultiplier(cur + core::Game().prestige.tempPrestige) /
                       UiController::PrestigeMultiplier(cur);
    if (core::Game().prestige.tempPrestige <= 0 || gain < 1.0f + kPrestigeShare) return false;
    if (!d_.Tap("prestige_bt")) return false;
    d_.Wait(0.4);
    if (!d_.Tap("prestigeNow_bt")) return false;
    d_.Wait(0.4);
    if (!d_.Tap("prestigeConfirm_bt")) return false;
    d_.Wait(6);  // the loading panel covers the screen for five seconds
    return true;
  }

  // A finished gun with nothing after it on screen: the choice panel, the first gun not yet
  // built, and its unlock with money once the wallet covers the price the window showed.
  bool MoveOn() {
    const int gun = UiController::GetIdSelectedGun();
    if (!GunComplete(gun) || WindowOpen("congratulation_panel")) {
      stuckSince_ = -1;
      return false;
    }
    // The game puts the next gun on screen by itself when it can; the model steps in only when
    // it has stayed on a finished one.
    if (stuckSince_ < 0) stuckSince_ = RunTicks();
    if (RunTicks() - stuckSince_ < engine::SecondsToTicks(5)) return false;
    if (skipPrestige_ != core::Game().economy.curPrestigeLvl) {
      skipPrestige_ = core::Game().economy.curPrestigeLvl;
      skip_.clear();
    }
    const auto candidate = [this](int g) { return !GunComplete(g) && !skip_.count(g); };
    int next = -1;
    for (int g = gun + 1; g < GunCount() && next < 0; ++g)
      if (candidate(g)) next = g;
    for (int g = 0; g < GunCount() && next < 0; ++g)
      if (candidate(g)) next = g;
    if (next < 0 || core::Game().wallet.curMoney <= unlockPrice_ || RunTicks() < nextChoiceTicks_)
      return false;
    nextChoiceTicks_ = RunTicks() + engine::SecondsToTicks(kLongestWaitSeconds);
    if (!d_.Tap("choiseGun_bt")) return false;
    d_.Wait(1);
    // A gun unlocked by videos asks for one; the daily player watches it, the others pass.
    const bool videos = plan_.strategy == Strategy::Player;
    if (videos) d_.Do("ads", "ready");
    const std::string button = "ChoiseGunBT_" + std::to_string(next - 1);
    engine::GameObject* card = d_.GetEngine().Find(button);
    if (card && ScrollTo(card->transform, "gun_scroll") && d_.Tap(button)) {
      d_.Wait(0.5);
      if (sdk::Ads::IsShowing()) {
        d_.Do("ad", "watch");
        d_.Wait(0.5);
      } else if (UiController::GetIdSelectedGun() == gun && !WindowOpen("UnlockWindow")) {
        skip_.insert(next);  // neither put on screen nor offered for money
      }
      if (WindowOpen("UnlockWindow") && guns::UnlockWindow::Instance()) {
        const double price = guns::UnlockWindow::Instance()->_cost;
        if (core::Game().wallet.curMoney > price) {
          d_.Tap("UnlockWindow/btUnlock");
          unlockPrice_ = 0;
        } else {
          unlockPrice_ = price;
          d_.Tap("UnlockWindow/close_bt");
        }
        d_.Wait(0.5);
      }
    }
    if (engine::GameObject* close = d_.GetEngine().Find("choiceClose_bt");
        close && close->ActiveInHierarchy())
      d_.Tap("choiceClose_bt");
    d_.Wait(1.5);
    return true;
  }

  // Puts the row's button on screen: its category's tab, then the list scrolled to it.
  bool Show(UiPartyContainer& row) {
    if (!row.gameObject->ActiveInHierarchy()) {
      d_.Tap("tab_" + std::to_string(row.id_party));
      if (!row.gameObject->ActiveInHierarchy()) return false;
    }
    return ScrollTo(row.gameObject->transform);
  }

  bool ScrollTo(engine::Transform* target, std::string_view listName = "scrollRectMiddlePanel") {
    for (int tries = 0; tries < 40; ++tries) {
      d_.Look();
      const engine::RectTransform* rect = target->gameObject->Rect();
      engine::GameObject* list = d_.GetEngine().Find(listName);
      if (!rect || !list || !list->Rect()) return false;
      const engine::Rect r = ui::WorldRectOf(*rect);
      const engine::Rect view = ui::WorldRectOf(*list->Rect());
      // Canvas units, y up: the row must sit inside the list's own rectangle.
      if (r.y >= view.y && r.y + r.height <= view.y + view.height) return true;
      const bool below = r.y < view.y;
      if (d_.Do("wheel", fmt::format("{} {}", listName, below ? -1 : 1)) !=
          CommandResult::Kind::Done)
        return false;
      d_.Wait(0.2);
    }
    return false;
  }

  // What covers a button that did not answer, for the log: a window the model does not know.
  void ReportCovered(engine::GameObject& button) {
    d_.Look();
    const engine::Rect r = ui::WorldRectOf(*button.Rect());
    const ui::Graphic* hit =
        ui::RaycastUi(d_.GetEngine(), {r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    std::string path;
    for (const engine::Transform* t = hit ? hit->transform : nullptr; t; t = t->Parent())
      path = path.empty() ? t->gameObject->name : t->gameObject->name + "/" + path;
    log::Info("simulate {:.4f} h: {} did not answer; on top: {}",
              engine::TicksToSeconds(d_.GetEngine().RealTicks()) / 3600, button.name,
              path.empty() ? "nothing" : path);
    // "Canvas/<window>/...": the window is what the next look tries to close.
    const size_t first = path.find('/');
    if (first == std::string::npos) return;
    const size_t second = path.find('/', first + 1);
    const std::string window = path.substr(
        first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (window != "scrollRectMiddlePanel") covering_ = window;
  }

  bool Buy(const Offer& o) {
    if (o.row) {
      if (!Show(*o.row)) return false;
      for (int i = 0; i < 4 && core::Game().economy.GlobalSecondX != o.step; ++i)
        d_.Tap("secondX_bt");
      if (core::Game().economy.GlobalSecondX != o.step) {
        if (engine::GameObject* sw = d_.GetEngine().Find("secondX_bt")) ReportCovered(*sw);
        return false;
      }
      // The button weighs the money against the price it last showed; a player waits for the
      // new step's price to appear before pressing.
      // The button also lights, and a newly opened row loses its lock cover, only at the row's
      // next redraw.
      const auto ready = [&o] {
        const UiPartyContainer& r = *o.row;
        return std::fabs(r.curPrice - float(o.price)) <= 1e-4f * float(o.price) && r.upgrade_bt &&
               r.upgrade_bt->interactable && !(r.blockPanel && r.blockPanel->ActiveSelf());
      };
      for (int i = 0; i < 40 && !ready(); ++i) d_.Wait(1.0 / 60);
      const float before = o.row->curProgress;
      const bool tapped = d_.Tap(fmt::format("{}/upgrade_bt", o.row->gameObject->name));
      if (tapped && o.row->curProgress == before)
        if (engine::GameObject* bt =
                d_.GetEngine().Find(fmt::format("{}/upgrade_bt", o.row->gameObject->name)))
          ReportCovered(*bt);
      return tapped && o.row->curProgress > before;
    }
    if (!o.slot->gameObject->ActiveInHierarchy()) d_.Tap("tab_" + std::to_string(kUpgradeTab));
    if (!o.slot->gameObject->ActiveInHierarchy() || !ScrollTo(o.slot->gameObject->transform))
      return false;
    return d_.Tap(fmt::format("{}/upgradeBt", o.slot->gameObject->name));
  }

  void Decide() {
    if (CloseWindows()) return;
    if (TakePrestige()) return;
    if (MoveOn()) return;
    const std::optional<Offer> best = BestOffer();
    if (!best) {
      d_.Wait(kLongestWaitSeconds);
      return;
    }
    const bool row = best->row != nullptr;
    const bool lit = row ? core::Game().wallet.curMoney > best->price
                         : core::Game().wallet.curMoney >= best->price;
    if (lit) {
      if (!Buy(*best)) d_.Wait(1);
      return;
    }
    const double pay = std::max(1.0f, PayPerSecond());
    const double seconds = (best->price - core::Game().wallet.curMoney) / pay;
    d_.Wait(std::clamp(seconds + 1.0 / 60, 1.0 / 60, kLongestWaitSeconds));
  }

  Driver& d_;
  const SimulationPlan& plan_;
  std::mt19937_64 random_;
  std::string covering_;    // a window found over a button that did not answer
  double unlockPrice_ = 0;  // the money the next gun's unlock asks, once seen
  int64_t nextChoiceTicks_ = 0;
  int64_t stuckSince_ = -1;
  std::set<int> skip_;       // guns the choice panel would not give in this run
  float skipPrestige_ = -1;  // when the gun on screen was first seen finished and left there
};

SimulationResult Collect(Recorder& recorder, SimLoop& loop, std::string actions) {
  recorder.Finish();
  SimulationResult result;
  result.ok = true;
  result.timelineCsv = recorder.TimelineCsv();
  result.milestonesCsv = recorder.MilestonesCsv();
  result.milestones = recorder.Milestones();
  result.actions = std::move(actions);
  result.frames = loop.GetEngine().FrameCount();
  return result;
}

}  // namespace

bool PrepareSimulation(engine::Engine& engine, std::string* error) {
  engine.wallClock.SetFixed(kSimulationStartMillis);
  sdk::Device::ForceNetwork(false);
  // The simulated phone reaches nothing outside: no browser opens for a prompt the model taps,
  // and the machine's clipboard stays the user's.
  sdk::Device::launcher = [](const std::vector<std::string>&) { return true; };
  sdk::Device::clipboardWriter = [](const std::string&) {};
  sdk::Device::clipboardReader = [] { return std::optional<std::string>(); };
  RegisterAdsCommands();
  return LoadGame(engine, error);
}

SimulationResult Simulate(engine::Engine& engine, const SimulationPlan& plan) {
  SimLoop loop(engine, plan.hours * 3600, plan.skipUnseen);
  Recorder recorder(loop);
  loop.afterFrame = [&recorder] { recorder.Observe(); };
  recorder.Observe();
  Driver driver(loop, plan);
  Player player(driver, plan);
  player.Run();
  return Collect(recorder, loop, driver.TakeActions());
}

SimulationResult Replay(engine::Engine& engine, const std::string& actions, double hours) {
  SimLoop loop(engine, hours * 3600, false);
  Recorder recorder(loop);
  loop.afterFrame = [&recorder] { recorder.Observe(); };
  recorder.Observe();
  const Script script = Script::FromText(actions, "actions.txt");
  const Script::Result r = script.Run(loop);
  if (r.status == Script::Status::Failed) {
    SimulationResult failed;
    failed.error = r.message;
    return failed;
  }
  while (loop.Step()) {
  }
  return Collect(recorder, loop, actions);
}

}  // namespace vk::app
