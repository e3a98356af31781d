#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/FrameLoop.h"
#include "app/Options.h"
#include "app/SimulateStrategy.h"
#include "platform/engine/Forward.h"

namespace vk::app {

// The wall clock a simulation starts on: 2027-01-04 09:00 local, a Monday morning. Fixed, so
// that two runs of one seed agree to the byte; it moves with play and with the time away.
inline constexpr int64_t kSimulationStartMillis = 1799053200000;

// The headless loop of a simulated player. The wall clock follows the frames, as a phone's would
// (a plain headless run keeps it where the run put it); time away passes in one step.
//
// With `skipUnseen` the frames leave out work whose only outcome is on a screen that does not
// exist here; the game's state after each frame is the same either way (the sim tests compare
// a run with and without it).
class SimLoop : public FrameLoop {
 public:
  SimLoop(engine::Engine& engine, std::optional<double> limitSeconds, bool skipUnseen);
  ~SimLoop() override;

  // Called after every frame, paused ones included: the recorder looks at the game there.
  std::function<void()> afterFrame;

  // While a finger is on the glass (or the model reads the screen) nothing is left out: the
  // deferred work is caught up first. Look(false) defers it again. Without `skipUnseen` these
  // do nothing.
  void Look(bool looking);
  // Look(true) and stay looking.
  void Glance();

 protected:
  void RunFrame() override;

 private:
  int64_t playedTicks_ = 0;
  int64_t playedMillisMoved_ = 0;
  bool skipUnseen_;
};

// What the economy looked like over the run, and its events.
class Recorder {
 public:
  static constexpr double kSampleSeconds = 60;

  explicit Recorder(const FrameLoop& loop) : loop_(loop) {}
  // Every frame: cheap checks, the timeline once a game minute.
  void Observe();
  // The last row, at the end of the run.
  void Finish();

  std::string TimelineCsv() const;
  std::string MilestonesCsv() const;

  struct Milestone {
    int64_t ticks;
    std::string event;  // "complete", "unlock", "prestige"
    int gun;            // catalogue position from 1
    float prestige;
  };
  const std::vector<Milestone>& Milestones() const { return milestones_; }
  // The game time of the first completion of a gun (catalogue position from 1), if it happened.
  std::optional<double> FirstCompletionHours(int gun) const;

 private:
  struct Sample {
    int64_t ticks;
    double money;
    double income;
    int gems;
    int gun;
    float completion;
    float prestige;
  };
  void Sample();
  void CheckGuns();

  const FrameLoop& loop_;
  std::vector<struct Sample> samples_;
  std::vector<Milestone> milestones_;
  int64_t nextSampleTicks_ = 0;
  int64_t nextUnlockCheckTicks_ = 0;
  float lastIncome_ = -1;
  float lastPrestige_ = -1;
  int lastGun_ = -2;
  std::vector<bool> completeSeen_;  // per gun, in the current prestige run
  std::vector<bool> unlockSeen_;
};

struct SimulationPlan {
  Strategy strategy = Strategy::Greedy;
  double hours = 1;
  uint64_t seed = 1;
  bool skipUnseen = true;
  // The daily player's shape: a session of play, then time away.
  double sessionSeconds = 20 * 60;
  double awaySeconds = 3 * 3600;
  // Called now and then with the game seconds done; the command draws its progress bar there.
  std::function<void(double seconds)> progress;
};

struct SimulationResult {
  bool ok = false;
  std::string error;        // one line when !ok
  std::string timelineCsv;  // game time, money, income, gems, gun, completion, prestige
  std::string milestonesCsv;
  std::string actions;  // the run as an automation script: every command the player gave
  std::vector<Recorder::Milestone> milestones;
  int64_t frames = 0;
};

// What a simulation puts into the engine before its first frame: the fixed start of the wall
// clock, no network, the scenes and the game scene (LoadGame). The store must be bound already.
bool PrepareSimulation(engine::Engine& engine, std::string* error);

// Plays the prepared engine for plan.hours of game time with the strategy.
SimulationResult Simulate(engine::Engine& engine, const SimulationPlan& plan);

// Plays an actions script (a simulation's own, or one written by hand) on a loop that skips
// nothing, recording the same way: the reference a simulation must match.
SimulationResult Replay(engine::Engine& engine, const std::string& actions, double hours);

// `voskara simulate`: the store copy, the run, the files and the charts.
int RunSimulate(const Options& options);

}  // namespace vk::app
