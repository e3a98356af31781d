/*
 * Turns parsed options into one whole play session and an exit code. RunGame first lets Check
 * settle culture, runner and script, then resolves the data dir, opens the session, builds the
 * engine and hands over to LoadGame. The runner steps the frames, and Report maps the outcome to
 * an exit code. The order of the local objects in RunGame matters, because they are destroyed in
 * reverse: engine, then backups, then session. Overrides for ads, services and network are set
 * before LoadGame, so the scenes start with them in place.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <variant>

#include <fmt/format.h>

#include "app/AdsCommands.h"
#include "app/App.h"
#include "app/CommitReport.h"
#include "app/DataDir.h"
#include "app/DesktopDirs.h"
#include "app/ExitCode.h"
#include "app/GameBackups.h"
#include "app/Runner.h"
#include "app/SavesCommand.h"
#include "app/Session.h"
#include "app/Signals.h"
#include "app/Version.h"
#include "device/ScreenshotMaker.h"
#include "platform/culture/CultureInfo.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Scene.h"
#include "platform/log/Log.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/RemoteConfig.h"
#include "scenes/Scenes.h"
#include "scenes/StoreNotice.h"
#include "services/ServiceSettings.h"

namespace vk::app {
namespace {

std::string KnownCultures() {
  std::string names;
  for (const culture::CultureInfo& c : culture::All()) {
    // The invariant culture has an empty name, which would show up in the list as a stray comma.
    if (c.name.empty()) continue;
    if (!names.empty()) names += ", ";
    names += c.name;
  }
  return names;
}

// Headless runs repeat exactly unless told otherwise; real play should not.
uint64_t DefaultSeed(bool headless) {
  if (headless) return 1;
  const auto now = std::chrono::system_clock::now().time_since_epoch().count();
  // The random number fills the upper 32 bits and the clock count is mixed over the whole, so two
  // starts at different moments differ even if the random source repeats itself.
  return (uint64_t(std::random_device{}()) << 32) ^ uint64_t(now);
}

// The order of the tests is the order of importance. A failed script wins over a failed save, and
// a failed save over a signal, so a signal's exit code also tells the caller that the preferences
// were saved.
int Report(const RunOutcome& outcome, const RunPlan& plan) {
  if (outcome.script.status == Script::Status::Failed) {
    PrintError(outcome.script.message);
    log::Error("{}", outcome.script.message);
    return kExitFailure;
  }
  if (!outcome.saved) {
    PrintError("could not save the preferences (see the log)");
    return kExitFailure;
  }
  if (outcome.end == FrameLoop::End::Signal) {
    log::Info("stopped by signal {}", outcome.signal);
    return ExitForSignal(outcome.signal);
  }
  // This is a notice and no failure: the run did what --seconds asked, so the exit code stays
  // kExitOk although the script did not reach its end.
  if (plan.script && outcome.end == FrameLoop::End::TimeUp &&
      outcome.script.status == Script::Status::Stopped) {
    PrintError(fmt::format("--seconds {} ended the run at line {} of the script, before its end",
                           *plan.seconds, outcome.script.line));
  }
  return kExitOk;
}

// What the command line asks for, checked before the data dir is touched, so that a typo leaves
// no trace.
struct Checked {
  // Borrowed, not owned; it is not null in a Checked that Check has returned.
  const culture::CultureInfo* culture = nullptr;
  std::unique_ptr<Runner> runner;
  // Empty without --script. RunPlan later points straight at this object, so the Checked has to
  // outlive the run.
  std::optional<Script> script;
};

std::variant<Checked, int> Check(const Options& options) {
  Checked c;
  // FromEnvironment returns a reference, so a null pointer can come from Find alone. That is why
  // the message below may read *options.culture without testing it.
  c.culture = options.culture ? culture::Find(*options.culture) : &culture::FromEnvironment();
  if (!c.culture) {
    PrintError(
        fmt::format("unknown culture \"{}\" (known: {})", *options.culture, KnownCultures()));
    return kExitUsage;
  }
  std::string error;
  if (options.headless) {
    if (!options.seconds && !options.script) {
      PrintError("--headless needs --seconds S or --script FILE, or it would never end");
      return kExitUsage;
    }
    c.runner = std::make_unique<HeadlessRunner>();
  } else {
    c.runner = MakeWindowRunner(&error);
    if (!c.runner) {
      PrintError(error);
      return kExitUsage;
    }
  }
  // Both registrations come before the script is loaded and checked, so what they add is already
  // there when its lines are looked at.
  RegisterAdsCommands();
  RegisterTextCommands();
  if (options.script) {
    c.script = Script::Load(*options.script, &error);
    if (!c.script) {
      PrintError(error);
      return kExitUsage;
    }
    // A script that cannot be loaded is a usage error, while one that loads but fails this check
    // counts as a failed script line and gives kExitFailure.
    if (const Script::Result r = c.script->Check(); r.status == Script::Status::Failed) {
      PrintError(r.message);
      return kExitFailure;
    }
  }
  return c;
}

}  // namespace

// Writes *error when it returns false and leaves it alone otherwise. With showLoader it stops at
// the loader scene, and the game scene opens later while the frame loop runs; a content error
// found then is picked up by RunGame after the run.
bool LoadGame(engine::Engine& engine, std::string* error, bool showLoader) {
  sdk::Ads::Configure(sdk::LoadAdsSettings());
  scenes::RegisterScenes(engine);
  if (!engine.LoadScene(scenes::kLoaderScene)) {
    *error = "the loader scene could not be built (see the log)";
    return false;
  }
  if (showLoader) return true;
  // Without a loader to watch, the game scene opens here and now, so a script's first line already
  // meets the game.
  if (!scenes::OpenGameScene(engine)) {
    *error = scenes::ContentError().empty() ? "the main scene could not be built (see the log)"
                                            : scenes::ContentError();
    return false;
  }
  return true;
}

int RunGame(const Options& options) {
  auto checked = Check(options);
  // An int in the variant means Check has printed its message, so the code is passed on as it is.
  if (const int* code = std::get_if<int>(&checked)) return *code;
  const Checked& c = std::get<Checked>(checked);

  std::string error;
  const auto dir = ResolveDataDir(options.dataDir, std::getenv, &error);
  if (!dir) {
    PrintError(error);
    return kExitFailure;
  }
  // A default that Session::Open can replace through the pointer when it knows a more exact code.
  int failure = kExitFailure;
  const std::unique_ptr<Session> session = Session::Open(*dir, &error, &failure);
  if (!session) {
    PrintError(error);
    c.runner->ShowError(error);
    return failure;
  }
  session->SayUnsavedAtClose();
  // Stands between session and engine on purpose: its destructor takes the last backup after the
  // engine has gone and while the store is still open.
  GameBackups backups(*session);
  // Found when the export window first opens, then kept: a plain start asks the desktop nothing.
  backups.SetExportsDir([flag = options.dataDir, dir = session->Dir(),
                         found = std::optional<std::filesystem::path>()]() mutable {
    if (!found) found = ResolveExportsDir(flag, dir, std::getenv, RunXdgUserDir);
    return *found;
  });
  culture::SetCurrent(*c.culture);
  const uint64_t seed = options.seed.value_or(DefaultSeed(options.headless));
  log::Info("Voskara {}", kVersion);
  log::Info("data dir {}", session->Dir().string());
  log::Info("culture {}", c.culture->name.empty() ? "invariant" : c.culture->name);
  log::Info("seed {}", seed);

  // Declared after the session, so the scene is gone before the store closes.
  engine::Engine engine(seed);
  engine.wallClock.UseSystem();
  engine.input.SetDeveloper(options.developer);
  // Has to come before LoadGame, which loads the ads settings and configures the ads from them.
  sdk::SetAdsSettingsOverrides(options.adsFill, options.adsLatency);
  services::SetServiceOverrides(options.geoUrl, options.supportUrl);
  sdk::Device::ForceNetwork(options.network);
  // Only the developer key takes pictures: a plain start asks the desktop nothing.
  if (options.developer)
    device::ScreenshotMaker::folder =
        ResolveScreenshotsDir(session->Dir(), std::getenv, RunXdgUserDir);
  if (const auto cache = ResolveCacheDir(options.dataDir, session->Dir(), std::getenv))
    sdk::RemoteConfig::SetCacheFile(*cache / kRemoteConfigCacheFile,
                                    session->Dir() / kRemoteConfigCacheFile);
  if (const auto& recovery = session->GetRecovery()) {
    // Stays empty when the recovery had no backup to restore; otherwise it carries that backup's
    // time into the notice.
    std::optional<prefs::Clock::time_point> from;
    if (recovery->restored) from = recovery->restored->time;
    scenes::SetStoreNotice(recovery->keptAs.filename().string(), from,
                           static_cast<double>(recovery->lost.count()));
  }
  // The loader is shown in a window run without a script; headless and scripted runs open the game
  // scene directly.
  if (!LoadGame(engine, &error, !options.headless && !c.script)) {
    PrintError(error);
    return kExitFailure;
  }
  log::Info("running {}", options.headless ? "headless" : "in a window");
  // Counted from the game scene's opening, as --seconds is.
  const int64_t loaderFrames = engine.FrameCount();
  if (loaderFrames > 0) log::Info("the loader handed over after {} frames", loaderFrames);
  backups.Attach(engine);
  CommitReport commits(session->GetStore(), options.logCommits);
  commits.Attach(engine);

  const RunPlan plan{c.script ? &*c.script : nullptr, options.seconds,
                     session->Dir() / "window.json"};
  RunOutcome outcome;
  {
    // The handlers' object lives just as long as the run, and the pending signal is copied into
    // the outcome before it goes.
    const StopSignals signals;
    outcome = c.runner->Run(engine, plan);
  }
  commits.Check();
  // With 40 loader frames and a final count of 640 this logs 600, which is ten seconds of play at
  // 1/60 s a frame.
  log::Info("left after {} frames", engine.FrameCount() - loaderFrames);
  if (!scenes::ContentError().empty()) {
    // Found while the window showed the loader.
    PrintError(scenes::ContentError());
    return kExitFailure;
  }
  return Report(outcome, plan);
}

}  // namespace vk::app
