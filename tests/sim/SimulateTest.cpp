// The balance lab: the simulated player must play the game a script would play, frame for
// frame, whatever it leaves out to go fast; its files must repeat to the byte; a store it starts
// from stays as it was; and a command line it cannot run is one line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/Script.h"
#include "app/Simulate.h"
#include "core/UiController.h"
#include "guns/UiPartyContainer.h"
#include "platform/engine/EngineCore.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/Store.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Notifications.h"

namespace vk::app {
namespace {

namespace fs = std::filesystem;
using test::IsOneErrorLine;
using test::ReadFile;
using test::RunVoskara;
using test::TempDir;

// Holds plain copies of two values, because the containers they come from belong to an engine that
// is gone by the time the rows are used.
struct Row {
  int id;
  float maxProgress;
};

// Runs the simulation in this process and compares it with a replay of its own action script. The
// helpers bind a store to the global Prefs, build an engine on it, and unbind it before the store
// is destroyed.
class SimulateTest : public ::testing::Test {
 protected:
  // Script, Notifications and Attribution keep static state that would otherwise carry over into
  // the next test in the process.
  void TearDown() override {
    Script::ResetStatics();
    sdk::Notifications::ResetStatics();
    sdk::Attribution::ResetStatics();
    prefs::Prefs::Bind(nullptr);
  }

  // The first gun's rows as the shipped catalogue has them.
  static std::vector<Row> FirstGunRows() {
    // The store is declared before the engine, so it outlives it. Prefs holds only the raw pointer
    // and must be unbound before this function returns.
    auto store = prefs::Store::InMemory();
    prefs::Prefs::Bind(store.get());
    engine::Engine engine(1);
    std::string error;
    EXPECT_TRUE(PrepareSimulation(engine, &error)) << error;
    std::vector<Row> rows;
    // Index 0 is the first gun here, while the store keys and the milestones number the same gun
    // 1. The call to at() throws if the catalogue holds no guns.
    for (const guns::UiPartyContainer* r : core::Game().assembly.allUiPartyContainers.at(0))
      rows.push_back({r->id, r->maxProgress});
    prefs::Prefs::Bind(nullptr);
    return rows;
  }

  // A player a few purchases short of the first gun: every row 30 units before its end.
  static std::unique_ptr<prefs::Store> NearlyBuiltFirstGun() {
    // This store stays unbound while it is filled. FirstGunRows binds and unbinds one of its own,
    // so it must not run while another store is in use.
    auto store = prefs::Store::InMemory();
    for (const Row& r : FirstGunRows()) {
      // A row that ends at 100 starts at 70; one that ends at 20 is clamped to 0 instead of going
      // negative.
      const float progress = std::max(0.0f, r.maxProgress - 30);
      // Row 3 gives the suffix "3-1", so its values land under "curProgres3-1" and "lvl3-1".
      const std::string key = std::to_string(r.id) + "-1";
      store->SetFloat("curProgres" + key, progress);
      // The level is kept in step with the progress at a tenth of it: progress 70 is stored with
      // level 7.
      store->SetFloat("lvl" + key, progress / 10);
    }
    store->SetFloat("curMoneyInSecond", 2000);
    // Money is stored as a string, unlike the float income beside it.
    store->SetString("curMoney", "100000000");
    return store;
  }

  struct Run {
    SimulationResult result;
    std::string store;  // the whole store afterwards, as JSON
  };

  // Takes ownership of the store so that it lives as long as the engine using it. A failed
  // preparation is recorded with EXPECT, since ASSERT cannot return from a function that has a
  // result, and the run then goes on.
  static Run Play(std::unique_ptr<prefs::Store> store, const SimulationPlan& plan) {
    prefs::Prefs::Bind(store.get());
    engine::Engine engine(plan.seed);
    std::string error;
    EXPECT_TRUE(PrepareSimulation(engine, &error)) << error;
    Run run{Simulate(engine, plan), {}};
    // Dumped while the engine is still alive, so nothing done during its destruction can show up
    // in the comparison.
    run.store = store->DumpJson();
    prefs::Prefs::Bind(nullptr);
    return run;
  }

  // Mirrors Play step for step, with the script in place of the strategy. Any set-up added to one
  // must be added to the other, or the stores and CSV files stop being comparable.
  static Run Replay(std::unique_ptr<prefs::Store> store, const std::string& actions, double hours,
                    uint64_t seed) {
    prefs::Prefs::Bind(store.get());
    engine::Engine engine(seed);
    std::string error;
    EXPECT_TRUE(PrepareSimulation(engine, &error)) << error;
    // The app:: qualifier is needed because this member function hides the free function of the
    // same name.
    Run run{app::Replay(engine, actions, hours), {}};
    run.store = store->DumpJson();
    prefs::Prefs::Bind(nullptr);
    return run;
  }
};

TEST_F(SimulateTest, GreedyFinishesTheFirstGunWhenAScriptOfItsPurchasesDoes) {
  SimulationPlan plan;
  plan.strategy = Strategy::Greedy;
  // 0.05 hours is 180 seconds.
  plan.hours = 0.05;
  const Run greedy = Play(NearlyBuiltFirstGun(), plan);
  ASSERT_TRUE(greedy.result.ok) << greedy.result.error;
  const auto built = std::find_if(
      greedy.result.milestones.begin(), greedy.result.milestones.end(),
      [](const Recorder::Milestone& m) { return m.event == "complete" && m.gun == 1; });
  // Must be an ASSERT: the iterator is dereferenced further down, which would be undefined at
  // end().
  ASSERT_NE(built, greedy.result.milestones.end()) << greedy.result.milestonesCsv;
  // Every purchase was a tap on a buy button, and the script says so.
  EXPECT_NE(greedy.result.actions.find("tap Row_"), std::string::npos);
  EXPECT_EQ(greedy.result.actions.find("click"), std::string::npos);

  // The same lines as a script, on a loop that leaves nothing out.
  const Run script = Replay(NearlyBuiltFirstGun(), greedy.result.actions, plan.hours, plan.seed);
  ASSERT_TRUE(script.result.ok) << script.result.error;
  // Guards the call to front() below, which is undefined on an empty list.
  ASSERT_FALSE(script.result.milestones.empty());
  // Compares the script's first milestone with the greedy run's completion of gun 1, so this also
  // requires that no other milestone comes before that completion.
  EXPECT_EQ(script.result.milestones.front().ticks, built->ticks);
  EXPECT_EQ(script.result.milestonesCsv, greedy.result.milestonesCsv);
  EXPECT_EQ(script.result.timelineCsv, greedy.result.timelineCsv);
  EXPECT_EQ(script.store, greedy.store);
  EXPECT_EQ(script.result.frames, greedy.result.frames);
}

TEST_F(SimulateTest, ThePlayersDayAwayAndBackLeavesTheGameAsAPlainRunOfTheSameFrames) {
  // Three minutes of play, half an hour away (the offline window, videos through the ad
  // simulator), and the return, twice.
  SimulationPlan plan;
  plan.strategy = Strategy::Player;
  plan.sessionSeconds = 3 * 60;
  plan.awaySeconds = 1800;
  // One round is 180 + 1800 = 1980 seconds. 1.15 hours is 4140 seconds: two rounds, 3960 seconds,
  // and one more session of 180.
  plan.hours = 1.15;
  plan.seed = 5;
  const Run player = Play(prefs::Store::InMemory(), plan);
  ASSERT_TRUE(player.result.ok) << player.result.error;
  // The 1800 in this text is awaySeconds above; the two must change together.
  EXPECT_NE(player.result.actions.find("pause\nwait 1800\nresume"), std::string::npos)
      << player.result.actions.substr(0, 2000);
  EXPECT_NE(player.result.actions.find("offlineWindow/collect"), std::string::npos);

  const Run script = Replay(prefs::Store::InMemory(), player.result.actions, plan.hours, plan.seed);
  ASSERT_TRUE(script.result.ok) << script.result.error;
  EXPECT_EQ(script.result.timelineCsv, player.result.timelineCsv);
  EXPECT_EQ(script.result.milestonesCsv, player.result.milestonesCsv);
  EXPECT_EQ(script.store, player.store);
}

// --- the command

std::vector<std::string> Simulate(const std::vector<std::string>& more) {
  // An overload of the simulation function, told apart by its parameter: it only builds the
  // argument list, with the subcommand first.
  std::vector<std::string> args{"simulate"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Lists names without descending into subdirectories. They are sorted because directory iteration
// has no fixed order, and an empty directory gives an empty string.
std::string Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& n : names) out += n + "\n";
  return out;
}

TEST(SimulateCommandTest, TwoRunsOfOneSeedWriteTheSameFilesToTheByte) {
  TempDir tmp;
  const std::vector<std::string> files{"timeline.csv", "milestones.csv", "guns.csv", "actions.txt"};
  // One slot for each entry of files, matched by index; a fifth file needs a larger array.
  std::string first[4];
  for (const char* out : {"a", "b"}) {
    // A PATH that leads nowhere keeps gnuplot from being found, so the result does not depend on
    // what the machine has installed.
    const auto r = RunVoskara(Simulate({"--hours", "3.4", "--strategy", "player", "--seed", "9",
                                        "--out", (tmp / out).string()}),
                              {{"PATH", "/nonexistent"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (size_t i = 0; i < files.size(); ++i) {
      const std::string text = ReadFile(tmp / out / files[i]);
      if (out[0] == 'a') {
        // Without this, two runs that both wrote empty files would count as equal.
        EXPECT_FALSE(text.empty()) << files[i];
        first[i] = text;
      } else {
        EXPECT_EQ(text, first[i]) << files[i];
      }
    }
  }
  // Without gnuplot the files are all there and one line says the charts were skipped.
  EXPECT_FALSE(fs::exists(tmp / "a" / "economy.png"));
}

TEST(SimulateCommandTest, WithoutGnuplotOneLineSaysTheChartsWereSkipped) {
  TempDir tmp;
  const auto r =
      RunVoskara(Simulate({"--hours", "0.01", "--strategy", "idle", "--out", (tmp / "o").string()}),
                 {{"PATH", "/nonexistent"}});
  // Skipped charts still count as success, although a line goes to the error stream.
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
  EXPECT_NE(r.err.find("charts skipped"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(tmp / "o" / "timeline.csv"));
  EXPECT_TRUE(fs::exists(tmp / "o" / "milestones.csv"));
}

TEST(SimulateCommandTest, WithGnuplotTheChartsArePngAndSvg) {
  // The shell's command -v returns non-zero when gnuplot is not on the PATH. The run below gets no
  // PATH of its own, unlike in the tests that hide gnuplot.
  if (system("command -v gnuplot >/dev/null 2>&1") != 0) GTEST_SKIP() << "no gnuplot here";
  TempDir tmp;
  const auto r = RunVoskara(
      Simulate({"--hours", "0.02", "--strategy", "tapper", "--out", (tmp / "o").string()}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  for (const char* chart : {"economy", "guns"}) {
    const std::string png = ReadFile(tmp / "o" / (std::string(chart) + ".png"));
    // These eight bytes are the PNG signature. The \x89 escape ends at the P, which is not a hex
    // digit.
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << chart;
    const std::string svg = ReadFile(tmp / "o" / (std::string(chart) + ".svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos) << chart;
  }
}

TEST(SimulateCommandTest, TheStoreItStartsFromIsOnlyRead) {
  TempDir tmp;
  const fs::path saved = tmp / "saved";
  fs::create_directories(saved);
  {
    auto opened = prefs::Store::Open(saved);
    ASSERT_TRUE(opened) << opened.error();
    auto store = std::move(opened).value();
    store->SetString("curMoney", "7000000");
    store->SetInt("curGems", 444);
    ASSERT_TRUE(store->Save());
    // Left with its write-ahead log beside it, as a running game leaves it.
  }
  const fs::path file = saved / prefs::Store::kFileName;
  // Taken before the run, so that a file added beside the store or removed from it shows up as a
  // difference.
  const std::string listing = Listing(saved);
  std::string bytes[2];
  for (const char* suffix : {"", "-wal"})
    if (fs::exists(file.string() + suffix))
      bytes[*suffix ? 1 : 0] = ReadFile(file.string() + suffix);
  struct stat before {};
  ASSERT_EQ(stat(file.c_str(), &before), 0);

  // An empty home for the run, with the XDG data directory inside it, so that anything created in
  // either place is seen by the last check.
  const fs::path home = tmp / "home";
  fs::create_directories(home);
  const auto r = RunVoskara(Simulate({"--hours", "0.01", "--strategy", "greedy", "--store",
                                      file.string(), "--out", (tmp / "o").string()}),
                            {{"HOME", home.string()},
                             {"XDG_DATA_HOME", (home / "data").string()},
                             {"PATH", "/nonexistent"}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // It played that store: the gems and the money it held.
  const std::string timeline = ReadFile(tmp / "o" / "timeline.csv");
  // 444 is the gem count saved above, matched with its commas so that it has to be a whole CSV
  // field.
  EXPECT_NE(timeline.find(",444,"), std::string::npos) << timeline.substr(0, 300);

  EXPECT_EQ(Listing(saved), listing);
  for (const char* suffix : {"", "-wal"}) {
    if (fs::exists(file.string() + suffix)) {
      EXPECT_EQ(ReadFile(file.string() + suffix), bytes[*suffix ? 1 : 0]) << suffix;
    }
  }
  struct stat after {};
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  // Rewriting the file with identical bytes would pass the comparison above; the modification
  // time, down to the nanosecond, catches that too.
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  // And the player's own data dir was never made.
  EXPECT_EQ(Listing(home), "");
}

TEST(SimulateCommandTest, ACommandLineItCannotRunIsOneLine) {
  TempDir tmp;
  const std::string out = (tmp / "o").string();
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  // Faults in the arguments themselves exit with 2; a well-formed command whose store cannot be
  // used exits with 1.
  const Case cases[] = {
      {{"--hours", "1", "--strategy", "lazy", "--out", out}, 2, "unknown strategy \"lazy\""},
      {{"--strategy", "idle", "--out", out}, 2, "--hours"},
      {{"--hours", "-2", "--out", out}, 2, "--hours needs"},
      {{"--hours", "soon", "--out", out}, 2, "--hours needs"},
      {{"--hours", "1", "--speed", "9", "--out", out}, 2, "--speed"},
      {{"--hours", "1", "--data-dir", (tmp / "d").string(), "--out", out}, 2, "--data-dir"},
      {{"--hours", "1", "--store", (tmp / "missing.sqlite").string(), "--out", out},
       1,
       "no such file"},
      {{"--hours", "1", "--store", (tmp / "junk.sqlite").string(), "--out", out},
       1,
       "junk.sqlite is damaged"},
      {{"--hours", "1", "--store", (tmp / "junk.json").string(), "--out", out},
       1,
       "not a Voskara save file"},
  };
  // The cases hold only paths, so the junk files can be written now, before the first run. The
  // file missing.sqlite is deliberately not created.
  test::WriteFile(tmp / "junk.sqlite", "not a database at all");
  test::WriteFile(tmp / "junk.json", "{\"x\": 1}");
  for (const Case& c : cases) {
    const auto r = RunVoskara(Simulate(c.args));
    EXPECT_EQ(r.exitCode, c.code) << c.says << ": " << r.err;
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // Refused before anything was written.
  EXPECT_FALSE(fs::exists(out));
  // The path given to the refused --data-dir option must not have been created either.
  EXPECT_FALSE(fs::exists(tmp / "d"));
}

}  // namespace
}  // namespace vk::app
