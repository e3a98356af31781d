// The game window, the way the program opens it (SDL, window, renderer, main scene, loop) on
// SDL's offscreen driver unless a display is asked for. Budgets: start to the first drawn frame
// under 400 ms; a drawn main-screen frame of median 4 ms and p99 8 ms on a software renderer (every
// gun shown: 8 ms); a few dozen allocations a frame at most; peak resident size 120 MiB. Each
// measured frame ends with a one-pixel readback, which waits for the rasteriser, so a renderer
// that queues its work cannot look faster than it draws.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FrameStats.h"

#include "app/AdsCommands.h"
#include "app/Runner.h"
#include "app/Script.h"
#include "app/WindowLoop.h"
#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/UiPartyContainer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Scene.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/Ads.h"
#include "scenes/Scenes.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every measured frame plays 1/60 s of game time, as a paced window's does, however fast it ran:
// once-a-second events (income, the display cycles) then come as often per frame as in play.
constexpr double kFrameSeconds = 1.0 / 60;
// Past start-up: 3 s of play, so the gun is on screen, the opening tweens are done and every
// cycle has run.
constexpr int kWarmFrames = 180;

void UseOffscreenUnlessAsked() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// Lets each benchmark report its own peak rather than the highest of the whole process so far.
void ResetPeakResident() {
  std::ofstream("/proc/self/clear_refs") << "5\n";
}

// Peak resident size of the process so far, in MiB, from the kernel's own account.
double PeakResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (!line.starts_with("VmHWM:")) continue;
    return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  }
  return 0;
}

// CPU time of the whole process so far, every thread included.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The window's own line about its driver and renderer, which differ from machine to machine.
std::string WindowLine() {
  for (const std::string& line : vk::log::Recent())
    if (line.find("window on video driver") != std::string::npos) return line;
  return "";
}

struct StartTimes {
  Clock::time_point begin, windowOpen, sceneBuilt;
};

// One run of the game in its window, as RunGame starts it, with `body` run by a script line at
// the first frame boundary, so that it sees the live loop. False and the reason in the state
// when something could not start.
bool RunInWindow(benchmark::State& state, const std::function<void(vk::app::FrameLoop&)>& body,
                 StartTimes* times = nullptr, bool returningPlayer = false) {
  vk::log::SetEcho(false);
  vk::log::ClearRecent();
  vk::prefs::Prefs::Bind(nullptr);
  StartTimes local;
  StartTimes& t = times ? *times : local;
  t.begin = Clock::now();
  std::string error;
  std::unique_ptr<vk::app::Runner> runner = vk::app::MakeWindowRunner(&error);
  t.windowOpen = Clock::now();
  if (!runner) {
    state.SkipWithError(error.c_str());
    return false;
  }
  vk::app::RegisterAdsCommands();
  vk::app::Script::RegisterCommand("bench", {[&body](vk::app::FrameLoop& loop, std::string_view) {
                                               body(loop);
                                               return vk::app::CommandResult::Ok();
                                             },
                                             {}});
  bool ok = true;
  {
    vk::engine::Engine engine(1);
    engine.wallClock.SetFixed(1797940800000);
    vk::sdk::Ads::Configure(vk::sdk::LoadAdsSettings());
    vk::scenes::RegisterScenes(engine);
    // A returning player's screen has no first-run hand pointing at it.
    if (returningPlayer) vk::prefs::Prefs::Current().SetInt("SecondPlay", 1);
    if (!engine.LoadScene(vk::scenes::kMainScene) || !vk::scenes::ContentError().empty()) {
      state.SkipWithError("the main scene could not be built");
      ok = false;
    } else {
      t.sceneBuilt = Clock::now();
      state.SetLabel(WindowLine());
      const vk::app::Script script = vk::app::Script::FromText("bench\nquit\n", "bench.txt");
      const vk::app::RunOutcome outcome = runner->Run(engine, {&script, std::nullopt, {}});
      if (outcome.script.status == vk::app::Script::Status::Failed) {
        state.SkipWithError(outcome.script.message.c_str());
        ok = false;
      }
    }
  }
  runner.reset();
  // The store in memory outlives the run: the next benchmark starts as a first run again.
  if (returningPlayer) vk::prefs::Prefs::Current().DeleteKey("SecondPlay");
  vk::app::Script::ResetStatics();
  vk::prefs::Prefs::Bind(nullptr);
  return ok;
}

// Each iteration is a whole start: SDL, the window and its renderer, the fonts, the scene, then
// one frame of the loop drawn and presented.
void BM_StartToFirstFrame(benchmark::State& state) {
  UseOffscreenUnlessAsked();
  ResetPeakResident();
  const auto ms = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
  };
  double window = 0, scene = 0, frame = 0;
  for (auto _ : state) {
    StartTimes times;
    Clock::time_point firstFrame;
    const bool ran = RunInWindow(
        state,
        [&](vk::app::FrameLoop& loop) {
          loop.Step();
          firstFrame = Clock::now();
        },
        &times);
    if (!ran) return;
    state.SetIterationTime(ms(times.begin, firstFrame) / 1000.0);
    window += ms(times.begin, times.windowOpen);
    scene += ms(times.windowOpen, times.sceneBuilt);
    frame += ms(times.sceneBuilt, firstFrame);
  }
  // Where the start goes, as means over the iterations.
  const double n = double(state.iterations());
  state.counters["window_ms"] = window / n;
  state.counters["scene_ms"] = scene / n;
  state.counters["first_frame_ms"] = frame / n;
  state.counters["peak_rss_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The player's own start: from exec of the program, as a menu starts it, to the loader's first
// drawn frame and to the first frame where the main screen takes a tap (the loader gone). Read
// off the lines the game logs to stderr, stamped as they arrive through a pipe. A fresh data dir
// each time, as at a first start; no network, so the loader waits for no service.
std::filesystem::path GameBinary() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "voskara";
}

void BM_ExecToMainScreen(benchmark::State& state) {
  UseOffscreenUnlessAsked();
  const std::string binary = GameBinary().string();
  if (!std::filesystem::exists(binary)) {
    state.SkipWithError(("no game binary at " + binary).c_str());
    return;
  }
  double firstFrameSum = 0, mainScreenSum = 0;
  for (auto _ : state) {
    const vk::test::TempDir dir;
    const std::string data = (dir.Path() / "data").string();
    int out[2];
    if (pipe(out) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    const auto begin = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
      dup2(out[1], 2);
      close(out[0]);
      close(out[1]);
      execl(binary.c_str(), binary.c_str(), "--verbose", "--network", "off", "--data-dir",
            data.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    std::optional<double> firstFrame, mainScreen;
    std::string pending;
    char buffer[4096];
    while (!mainScreen) {
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      const double at = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
      pending.append(buffer, size_t(n));
      if (!firstFrame && pending.find("first frame drawn") != std::string::npos) firstFrame = at;
      if (pending.find("main screen up") != std::string::npos) mainScreen = at;
    }
    kill(child, SIGTERM);
    while (read(out[0], buffer, sizeof buffer) > 0) {
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!firstFrame || !mainScreen) {
      state.SkipWithError("the game never showed its main screen");
      return;
    }
    state.SetIterationTime(*mainScreen / 1000.0);
    firstFrameSum += *firstFrame;
    mainScreenSum += *mainScreen;
  }
  const double n = double(state.iterations());
  state.counters["exec_to_loader_frame_ms"] = firstFrameSum / n;
  state.counters["exec_to_main_screen_ms"] = mainScreenSum / n;
}
BENCHMARK(BM_ExecToMainScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// Shows every gun's rows and models at once, the most the main screen can hold.
void ShowEveryGun() {
  for (const auto& rows : vk::core::Game().assembly.allUiPartyContainers)
    for (vk::guns::UiPartyContainer* row : rows) row->gameObject->SetActive(true);
  for (vk::engine::GameObject* gun : vk::core::Game().wallet.allGunsCreate)
    if (gun) gun->SetActive(true);
}

// Waits until the renderer has drawn what it was given: reading a pixel back cannot be queued.
void ReadBack(vk::app::FrameLoop& loop) {
  auto* window = dynamic_cast<vk::app::WindowLoop*>(&loop);
  if (!window) return;
  const SDL_Rect one{0, 0, 1, 1};
  Uint32 pixel = 0;
  SDL_RenderReadPixels(window->Target(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  benchmark::DoNotOptimize(pixel);
}

// One frame of the window loop: its events, an engine step, the drawing, the present and the
// readback.
void FrameTimes(benchmark::State& state, bool everyGun) {
  UseOffscreenUnlessAsked();
  ResetPeakResident();
  vk::bench::FrameStats stats(1e3);
  RunInWindow(state, [&](vk::app::FrameLoop& loop) {
    // The window's own pacing is off, so a frame is its work and no sleep; its game time is
    // still a paced frame's.
    if (auto* window = dynamic_cast<vk::app::WindowLoop*>(&loop)) {
      window->PaceFrames(false);
      window->FixFrameTime(kFrameSeconds);
    }
    const auto frame = [&] {
      loop.Step();
      ReadBack(loop);
    };
    for (int i = 0; i < kWarmFrames; ++i) frame();
    if (everyGun) {
      ShowEveryGun();
      for (int i = 0; i < 10; ++i) frame();
    }
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
      // The game may hide rows again (a refresh, a gun chosen by its own timers); shown again
      // between frames, so that every measured frame really holds every gun.
      if (everyGun) ShowEveryGun();
      stats.Frame(frame);
    }
    // Every thread's time, the rasteriser's included: on a busy machine the wall-clock figures
    // wait on other programs, this one mostly does not.
    state.counters["cpu_ms_per_frame"] =
        (ProcessCpuSeconds() - cpuBefore) * 1e3 / double(std::max<int64_t>(1, state.iterations()));
    stats.Report(state, "frame_ms");
    // Load-independent: what the frame asks of the rasteriser.
    const vk::render::DrawCounts& counts = vk::render::Renderer::LastFrameCounts();
    state.counters["geometry_calls"] = counts.geometryCalls;
    state.counters["vertices"] = double(counts.vertices);
    state.counters["text_copies"] = counts.textureCopies;
    state.counters["redrawn_pct"] = counts.RedrawnShare() * 100;
    state.counters["commands"] = counts.recordedCommands;
    state.counters["objects"] = double(loop.GetEngine().ObjectCount());
  });
  state.counters["peak_rss_MiB"] = PeakResidentMiB();
}

void BM_MainScreenFrame(benchmark::State& state) {
  FrameTimes(state, false);
}
BENCHMARK(BM_MainScreenFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_MainScreenFrameEveryGunShown(benchmark::State& state) {
  FrameTimes(state, true);
}
BENCHMARK(BM_MainScreenFrameEveryGunShown)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A returning player's main screen left alone, in the real paced loop as the program runs it, for
// 20 s of wall time after 10 s of play: what share of a core the whole process uses (every thread),
// how many frames it draws and how often it wakes. Game time is reported beside wall time, since an
// idle loop must still play every second it sleeps.
void IdleMainScreen(benchmark::State& state, bool risingIncome) {
  UseOffscreenUnlessAsked();
  using Seconds = std::chrono::duration<double>;
  RunInWindow(
      state,
      [&](vk::app::FrameLoop& loop) {
        auto* window = dynamic_cast<vk::app::WindowLoop*>(&loop);
        if (!window) {
          state.SkipWithError("not a window loop");
          return;
        }
        // The runner keeps every frame shown under a script; a player's window has no script.
        window->SleepWhenStill(std::getenv("VOSKARA_BENCH_DRAW_ALWAYS") == nullptr);
        const auto runFor = [&](double seconds) {
          const Clock::time_point end =
              Clock::now() + std::chrono::duration_cast<Clock::duration>(Seconds(seconds));
          while (Clock::now() < end) loop.Step();
        };
        if (!risingIncome) vk::core::Game().wallet.OnEarned.Clear();
        // Past the opening: the gun takes about 7 s to glide into its place.
        runFor(10);
        for (auto _ : state) {
          const double cpuBefore = ProcessCpuSeconds();
          const int64_t drawnBefore = window->FramesDrawn(), wakesBefore = window->WakeUps();
          const int64_t gameBefore = loop.GetEngine().RealTicks();
          const Clock::time_point begin = Clock::now();
          runFor(20);
          const double wall = Seconds(Clock::now() - begin).count();
          state.SetIterationTime(wall);
          state.counters["cpu_pct_of_core"] = (ProcessCpuSeconds() - cpuBefore) / wall * 100;
          state.counters["frames_drawn_per_s"] = double(window->FramesDrawn() - drawnBefore) / wall;
          state.counters["wake_ups_per_s"] = double(window->WakeUps() - wakesBefore) / wall;
          state.counters["game_s_per_wall_s"] =
              vk::engine::TicksToSeconds(loop.GetEngine().RealTicks() - gameBefore) / wall;
        }
      },
      nullptr, true);
}

void BM_IdleMainScreen(benchmark::State& state) {
  IdleMainScreen(state, true);
}
// Set VOSKARA_BENCH_DRAW_ALWAYS to measure the loop as it was, every frame drawn and shown.
BENCHMARK(BM_IdleMainScreen)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

// The same screen without the "+N" that rises from the coin for a second every second, so that
// between the money counter's changes nothing moves: what the loop costs when the screen is still.
void BM_IdleMainScreenNoRisingIncome(benchmark::State& state) {
  IdleMainScreen(state, false);
}
BENCHMARK(BM_IdleMainScreenNoRisingIncome)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
