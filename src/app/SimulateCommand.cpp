// `voskara simulate`: a copy of a store (or none) in memory, the simulated player, and its
// files: the timeline, the milestones, the run as a script, and the charts.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <system_error>

#include <fmt/format.h>

#include "app/ExitCode.h"
#include "app/Script.h"
#include "app/Simulate.h"
#include "platform/culture/CultureInfo.h"
#include "platform/engine/EngineCore.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SaveFile.h"
#include "platform/prefs/Store.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Notifications.h"

// Runs a simulated player against an in-memory store and leaves CSVs, a replayable script and
// charts in an output folder. Rows from a given store file are loaded first, then the store is
// bound, an engine is prepared and played, and the recorded milestones are turned into the per-gun
// table. The text files must all be on disk before gnuplot starts, because it runs inside that
// folder and reads them by their bare names. A failure before or during writing ends the command
// with an error, while a chart failure is only reported. The environment declared here is handed
// on to gnuplot.
extern char** environ;

namespace vk::app {
namespace {

namespace fs = std::filesystem;
using WallClock = std::chrono::steady_clock;

// A temporary folder that goes with everything in it.
class ScratchDir {
 public:
  // mkdtemp replaces the X's in the string's own buffer, so the pattern holds the real name
  // afterwards. If it fails, path_ stays empty, which callers must test and which the destructor
  // takes as nothing to remove.
  ScratchDir() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "voskara-simulate-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  // A copy would own the same folder, and whichever object died first would delete it under the
  // other.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Decides by the first byte that is not white space: '{' means an exported save. An empty, blank
// or unreadable file gives false and is then handled as a store file.
bool LooksLikeSaveFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char c = 0;
  while (in.get(c))
    if (!std::isspace(static_cast<unsigned char>(c))) return c == '{';
  return false;
}

// The rows of the given store, read without writing a byte of it: an exported save is parsed;
// a store file (with its write-ahead log, if one lies beside it) is copied and the copy opened,
// since even a reader of a logged database may write next to it.
bool ReadStoreRows(const fs::path& file, std::vector<prefs::Disk::Row>* rows, std::string* error) {
  // The rows are assigned only on success; each failure path fills the error instead.
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    *error = fmt::format("--store {}: no such file", file.string());
    return false;
  }
  if (LooksLikeSaveFile(file)) {
    auto text = prefs::savefile::ReadFile(file);
    auto parsed = text ? prefs::savefile::Parse(*text) : std::move(text).TakeError();
    if (!parsed) {
      *error = fmt::format("--store {}: {}", file.string(), parsed.error());
      return false;
    }
    *rows = std::move(parsed->rows);
    return true;
  }
  // Declared before the store opened from it, so it is destroyed after it: the store is gone
  // before its folder is deleted.
  ScratchDir scratch;
  if (scratch.Path().empty()) {
    *error = "--store: cannot make a temporary folder for the copy";
    return false;
  }
  const fs::path copy = scratch.Path() / prefs::Store::kFileName;
  fs::copy_file(file, copy, ec);
  // The log has to keep the copy's name plus the suffix to lie beside it as it did beside the
  // original. The check of ec comes first because a successful second copy would clear the error
  // of a failed first one.
  for (const char* suffix : {"-wal"}) {
    const fs::path log = fs::path(file.string() + suffix);
    if (!ec && fs::is_regular_file(log)) fs::copy_file(log, fs::path(copy.string() + suffix), ec);
  }
  if (ec) {
    *error = fmt::format("--store {}: cannot copy it: {}", file.string(), ec.message());
    return false;
  }
  prefs::OpenOptions options;
  options.setAsideBroken = false;
  const auto store = prefs::Store::Open(scratch.Path(), options);
  if (!store) {
    // After each replacement the search resumes past the inserted name, so a user's path that
    // happens to contain the copy's path is not replaced again without end.
    std::string why = store.error();
    // The reason names the copy; the user knows the file by its own name.
    for (size_t at = why.find(copy.string()); at != std::string::npos;
         at = why.find(copy.string(), at + file.string().size()))
      why.replace(at, copy.string().size(), file.string());
    *error = fmt::format("--store {}: not a Voskara store ({})", file.string(), why);
    return false;
  }
  *rows = prefs::savefile::RowsOf(**store);
  return true;
}

bool WriteText(const fs::path& file, const std::string& text, std::string* error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Buffered text may fail to reach the disk only here; without the flush the check below could
  // pass and the destructor would swallow the error. A file that could not be opened fails the
  // same check.
  out.flush();
  if (!out) {
    *error = fmt::format("cannot write {}", file.string());
    return false;
  }
  return true;
}

// Hours from one gun's start (the completion before it, or the prestige) to its completion, for
// the first time each gun was finished.
std::string GunsCsv(const std::vector<Recorder::Milestone>& milestones) {
  std::string out = "gun,hours\n";
  std::map<int, bool> seen;
  // Expects the milestones in time order. With gun 1 complete at 0.5 h and gun 2 at 1.25 h the
  // rows are 1,0.5000 and 2,0.7500. After a prestige at 2 h, gun 1 complete again at 2.2 h adds no
  // row but still moves the start, so gun 3 at 3 h gets 0.8000.
  double since = 0;
  for (const Recorder::Milestone& m : milestones) {
    const double hours = engine::TicksToSeconds(m.ticks) / 3600.0;
    if (m.event == "prestige") since = hours;
    if (m.event != "complete") continue;
    if (!seen[m.gun]) out += fmt::format("{},{:.4f}\n", m.gun, hours - since);
    seen[m.gun] = true;
    since = hours;
  }
  return out;
}

// The charts' program. It names only the fixed files of the folder gnuplot runs in, so no path
// a user typed ever becomes gnuplot text (which could run commands).
std::string ChartProgram(std::string_view strategy, bool anyGunFinished) {
  std::string p;
  p += "set datafile separator ','\n";
  p += "set grid\n";
  p += "set key top left\n";
  // gnuplot keeps its settings between plots, so each pass must undo what the guns chart set, or
  // the second format would draw the money chart with the wrong axes.
  for (const char* format : {"png", "svg"}) {
    const std::string ext = format;
    p += ext == "png" ? "set terminal pngcairo size 1100,650 font 'DejaVu Sans,11'\n"
                      : "set terminal svg size 1100,650 font 'DejaVu Sans,11' dynamic\n";
    p += fmt::format("set output 'economy.{}'\n", ext);
    p += fmt::format("set title 'Money and income, the {} model'\n", strategy);
    p += "set xlabel 'game hours'\nset ylabel 'money'\nset logscale y\nset format y '10^{%T}'\n";
    p += "set autoscale xfix\n";
    p += "set style data lines\nunset boxwidth\n";
    // A logarithmic axis has no place for zero or less, so such values become NaN and are left
    // out. The empty file name repeats the previous one.
    p += "plot 'timeline.csv' skip 1 using 1:($2 > 0 ? $2 : NaN) lw 2 title 'money', "
         "'' skip 1 using 1:($3 > 0 ? $3 : NaN) lw 2 title 'income per second'\n";
    p += "unset logscale y\nset format y '%g'\nset autoscale x\n";
    p += fmt::format("set output 'guns.{}'\n", ext);
    p += fmt::format("set title 'Hours to build each gun, the {} model'\n", strategy);
    p += "set xlabel 'gun'\nset ylabel 'game hours'\n";
    p += "set style fill solid 0.7 border -1\nset boxwidth 0.7\nset yrange [0:*]\n";
    // Boxes stand at the row number and take the gun number as their label, so they follow the
    // order of first completion. With no rows there is nothing to scale the axes by, so a constant
    // 2 is plotted outside the 0 to 1 range and only the label shows.
    p += anyGunFinished ? "plot 'guns.csv' skip 1 using 0:2:xtic(1) with boxes notitle\n"
                        : "set label 1 'no gun was finished' at graph 0.5,0.5 center\n"
                          "set xrange [0:1]\nset yrange [0:1]\nplot 2 notitle\n"
                          "unset label 1\nset xrange [*:*]\n";
    // An output set without a name closes the image file; the free y range keeps the guns chart's
    // limits out of the next pass.
    p += "set yrange [*:*]\nset output\n";
  }
  return p;
}

enum class Charts { Drawn, NoGnuplot, Failed };

// gnuplot from PATH, started with an argument vector in the output folder; nothing goes
// through a shell.
Charts DrawCharts(const fs::path& dir, std::string* error) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in order in the child, so changing folder first makes charts.log and the
  // script name resolve in the output folder, while this process stays where it is.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "charts.log",
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  char program[] = "gnuplot";
  char script[] = "charts.gp";
  char* argv[] = {program, script, nullptr};
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself and does not report through errno. A missing
  // program is kept apart from other failures and leaves the error text untouched.
  if (rc == ENOENT) return Charts::NoGnuplot;
  if (rc != 0) {
    *error = fmt::format("cannot start gnuplot: {}", std::strerror(rc));
    return Charts::Failed;
  }
  int status = 0;
  // A signal can interrupt the wait while gnuplot still runs, so EINTR only means waiting again.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      *error = fmt::format("lost gnuplot: {}", std::strerror(errno));
      return Charts::Failed;
    }
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *error = fmt::format("gnuplot failed (see {})", (dir / "charts.log").string());
    return Charts::Failed;
  }
  std::error_code ec;
  // The log is dropped only after success; on failure the message points the user to it.
  fs::remove(dir / "charts.log", ec);
  return Charts::Drawn;
}

// Game hours done and the speed-up, redrawn in place; only once a run has taken a second.
class ProgressBar {
 public:
  ProgressBar(double totalSeconds, std::string_view strategy)
      : total_(totalSeconds), strategy_(strategy), start_(WallClock::now()) {}

  void Update(double seconds) {
    // A bar of carriage returns is for a person at a terminal; a log or a pipe gets the summary.
    if (!onTerminal_) return;
    const WallClock::time_point now = WallClock::now();
    // Nothing is drawn in the first second, then at most one redraw per 100 ms, however often the
    // simulation reports.
    if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(100))
      return;
    last_ = now;
    Draw(seconds, now);
  }
  void Finish(double seconds) {
    // Without a bar on screen there is no line to end, so short runs and piped output get no stray
    // newline.
    if (!shown_) return;
    Draw(seconds, WallClock::now());
    std::fputc('\n', stderr);
  }
  double WallSeconds() const {
    return std::chrono::duration<double>(WallClock::now() - start_).count();
  }

 private:
  void Draw(double seconds, WallClock::time_point now) {
    shown_ = true;
    constexpr int kWidth = 30;
    // Capped at 1, since a run past its total would make the count of dots negative and, cast to
    // size_t, enormous. With 900 of 3600 seconds the share is 0.25, giving 7 hashes and 23 dots.
    const double share = total_ > 0 ? std::min(1.0, seconds / total_) : 1;
    const int filled = int(share * kWidth);
    const double wall = std::chrono::duration<double>(now - start_).count();
    std::fputs(
        fmt::format("\rsimulate {} [{}{}] {:.1f}/{:.1f} h, {:.0f}x real time ", strategy_,
                    std::string(size_t(filled), '#'), std::string(size_t(kWidth - filled), '.'),
                    seconds / 3600, total_ / 3600, wall > 0 ? seconds / wall : 0)
            .c_str(),
        stderr);
    std::fflush(stderr);
  }

  double total_;
  std::string strategy_;
  WallClock::time_point start_;
  WallClock::time_point last_{};
  bool shown_ = false;
  bool onTerminal_ = isatty(STDERR_FILENO) == 1;
};

}  // namespace

int RunSimulate(const Options& options) {
  const Strategy strategy = *FindStrategy(options.strategy);
  std::unique_ptr<prefs::Store> store = prefs::Store::InMemory();
  std::string error;
  if (options.storeFile) {
    std::vector<prefs::Disk::Row> rows;
    if (!ReadStoreRows(*options.storeFile, &rows, &error)) {
      PrintError(error);
      return kExitFailure;
    }
    if (auto replaced = prefs::savefile::Replace(*store, rows); !replaced) {
      PrintError(replaced.error());
      return kExitFailure;
    }
  }
  // The folder is made before the run, so a bad output path fails at once and not after the whole
  // simulation.
  const fs::path out = options.outDir;
  std::error_code ec;
  fs::create_directories(out, ec);
  if (ec || !fs::is_directory(out)) {
    PrintError(fmt::format("--out {}: cannot make the folder: {}", out.string(),
                           ec ? ec.message() : "it is not a folder"));
    return kExitFailure;
  }

  // PrepareSimulation needs the store bound already. The binding is a bare pointer to a local, so
  // it is cleared again on the paths that return after this.
  prefs::Prefs::Bind(store.get());
  sdk::Notifications::ResetStatics();
  sdk::Attribution::ResetStatics();
  culture::SetCurrent(culture::Invariant());
  const uint64_t seed = options.seed.value_or(1);
  SimulationResult result;
  // The clock starts here, so the reported speed-up also counts preparing the engine and tearing
  // it down.
  ProgressBar bar(options.simHours * 3600, options.strategy);
  {
    engine::Engine engine(seed);
    if (!PrepareSimulation(engine, &error)) {
      prefs::Prefs::Bind(nullptr);
      PrintError(error);
      return kExitFailure;
    }
    SimulationPlan plan;
    plan.strategy = strategy;
    plan.hours = options.simHours;
    plan.seed = seed;
    plan.progress = [&bar](double seconds) { bar.Update(seconds); };
    result = Simulate(engine, plan);
    bar.Finish(options.simHours * 3600);
  }
  // The engine's block has ended, so the engine is destroyed while its store is still bound.
  prefs::Prefs::Bind(nullptr);
  const double wall = bar.WallSeconds();

  const std::string guns = GunsCsv(result.milestones);
  // Writing stops at the first failure and leaves the earlier files in place. The header of the
  // guns table is one newline, so a count above 1 means at least one gun was finished.
  if (!WriteText(out / "timeline.csv", result.timelineCsv, &error) ||
      !WriteText(out / "milestones.csv", result.milestonesCsv, &error) ||
      !WriteText(out / "guns.csv", guns, &error) ||
      !WriteText(out / "actions.txt", result.actions, &error) ||
      !WriteText(out / "charts.gp",
                 ChartProgram(options.strategy, std::count(guns.begin(), guns.end(), '\n') > 1),
                 &error)) {
    PrintError(error);
    return kExitFailure;
  }
  switch (DrawCharts(out, &error)) {
    case Charts::Drawn:
      break;
    case Charts::NoGnuplot:
      PrintError("gnuplot is not installed (Debian: gnuplot-nox): charts skipped, CSVs written");
      break;
    case Charts::Failed:
      PrintError(error + ": charts skipped, CSVs written");
      break;
  }
  int complete = 0, prestiges = 0;
  for (const Recorder::Milestone& m : result.milestones) {
    // Counts every completion, repeats after a prestige included, so the total can exceed the rows
    // of guns.csv.
    complete += m.event == "complete";
    prestiges += m.event == "prestige";
  }
  std::fputs(fmt::format("simulated {:g} h of the {} player in {:.2f} s ({:.0f}x real time, {} "
                         "frames): {} guns finished, {} prestiges; files in {}\n",
                         options.simHours, options.strategy, wall,
                         wall > 0 ? options.simHours * 3600 / wall : 0, result.frames, complete,
                         prestiges, out.string())
                 .c_str(),
             stdout);
  return kExitOk;
}

}  // namespace vk::app
