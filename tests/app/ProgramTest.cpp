/*
 * Runs the program as a separate process and judges it from outside, by its exit code, its output,
 * its log and the store read back through the prefs commands. A test usually seeds a store in its
 * own temp folder, runs the game headless on it and dumps the result. The codes checked are 0 for
 * a good run, 1 for a failure met on the way, 2 for refused arguments and 3 for a data dir already
 * in use. Headless time is counted in frames, 60 to the second, so long stretches of play need no
 * real waiting. The last tests also break a copy of the assets and press the developer keys.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"

namespace vk::app {
namespace {

namespace fs = std::filesystem;
using test::IsOneErrorLine;
using test::RunVoskara;
using test::TempDir;

// The data dir is only named here, not created, so a test can tell whether the program made it.
class ProgramTest : public ::testing::Test {
 protected:
  std::string Dir() const { return (tmp / "data").string(); }
  // Wraps the arguments on both sides: {"get", "gems"} becomes prefs get gems --data-dir followed
  // by the test's folder. The list is taken by value, so the caller's copy stays as it was.
  test::ProcessResult Prefs(std::vector<std::string> args) {
    args.insert(args.begin(), "prefs");
    args.insert(args.end(), {"--data-dir", Dir()});
    return RunVoskara(args);
  }
  // A bad exit code is only noted, but output that is not JSON makes parse throw, which ends the
  // test as a failure. An empty store gives an empty object.
  nlohmann::json Dump() {
    const auto r = Prefs({"dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return nlohmann::json::parse(r.out);
  }
  TempDir tmp;
};

// A headless run without a script leaves the screen's own work for later (nothing looks, no
// finger lands); what it saves must be what a run doing that work every frame saves. A script
// keeps it on: the run with one line of waiting is that run.
TEST_F(ProgramTest, AnUnseenHeadlessRunSavesWhatARunDoingTheScreensWorkSaves) {
  const fs::path script = tmp / "wait.txt";
  test::WriteFile(script, "wait 0\n");
  // Each call gets a folder of its own, so both runs begin with an empty store and differ only in
  // the script option.
  const auto save = [&](const fs::path& dir, bool withScript) {
    std::vector<std::string> args{"--headless", "--seconds", "900", "--data-dir", dir.string()};
    if (withScript) args.insert(args.end(), {"--script", script.string()});
    const auto run = RunVoskara(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto dump = RunVoskara({"prefs", "dump", "--data-dir", dir.string()});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    nlohmann::json saved = nlohmann::json::parse(dump.out);
    // The wall clock at quit, to the second: the two runs end at different instants.
    saved.erase("timeWhenClose");
    saved.erase("LastRewardDate");
    return saved;
  };
  const nlohmann::json unseen = save(tmp / "unseen", false);
  const nlohmann::json seen = save(tmp / "seen", true);
  // Two nearly empty stores would also be equal; the size shows that the game really saved its
  // state before the comparison counts.
  EXPECT_GT(unseen.size(), 20u) << unseen.dump(2);
  EXPECT_EQ(unseen, seen) << unseen.dump(2) << "\n---\n" << seen.dump(2);
}

TEST_F(ProgramTest, HeadlessRunLogsItsSetupAndKeepsTheStore) {
  // "gems" is not a key of the game, whose own is "curGems". Setting it first creates the store
  // that the run must then share.
  ASSERT_EQ(Prefs({"set", "gems", "7", "--type", "int"}).exitCode, 0);
  const fs::path log = tmp / "run.log";
  const auto run =
      RunVoskara({"--headless", "--seconds", "5", "--data-dir", Dir(), "--log", log.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "");

  const std::string text = test::ReadFile(log);
  EXPECT_NE(text.find("Voskara 0.1.0"), std::string::npos) << text;
  EXPECT_NE(text.find("data dir " + Dir()), std::string::npos) << text;
  EXPECT_NE(text.find("culture "), std::string::npos) << text;
  // No seed was passed, so this is the one used by default.
  EXPECT_NE(text.find("seed 1\n"), std::string::npos) << text;
  // 5 seconds at 60 frames each make 300.
  EXPECT_NE(text.find("left after 300 frames"), std::string::npos) << text;

  // The game's own keys join the one set before; nothing it did not own is lost.
  const nlohmann::json dump = Dump();
  EXPECT_EQ(dump.at("gems"), 7);
  EXPECT_EQ(dump.at("curGems"), 30);
}

// Two minutes on an empty store, through the loader: the first tick (20, the boost flag still at
// its default) and one tick of 10 a second, with or without a network.
TEST_F(ProgramTest, TwoHeadlessMinutesPassThroughTheLoaderAndEarnAsBefore) {
  for (const char* network : {"on", "off"}) {
    // A new folder for each pass; in a shared one the second run would continue with the first
    // one's money.
    test::TempDir dir;
    const fs::path log = dir / "run.log";
    const auto run = RunVoskara({"--headless", "--seconds", "120", "--network", network,
                                 "--data-dir", dir.Path().string(), "--log", log.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = test::ReadFile(log);
    EXPECT_NE(text.find("the loader handed over after"), std::string::npos) << text;
    // 120 seconds x 60 frames = 7200.
    EXPECT_NE(text.find("left after 7200 frames"), std::string::npos) << text;
    const auto money = RunVoskara({"prefs", "get", "curMoney", "--data-dir", dir.Path().string()});
    // 1000 to start with, 20 from the first tick and 120 x 10 from the others give 2220, whichever
    // way the network is set.
    EXPECT_EQ(money.out, std::to_string(1000 + 20 + 120 * 10) + "\n") << network;
  }
}

// One row of the table below: a command line, the exit code it must end with and words its error
// must contain.
struct Refusal {
  std::vector<std::string> args;  // "$D" is the data dir, "$T" the temp dir
  int exitCode;
  // Looked for anywhere in the error line, so a row needs only the telling part of the message.
  std::string says;
};

class RefusalTest : public ::testing::TestWithParam<Refusal> {};

// Each refusal is one line on stderr, nothing on stdout, and leaves no data dir behind when the
// command line itself was at fault.
TEST_P(RefusalTest, OneClearLineAndAnExitCode) {
  TempDir tmp;
  const fs::path data = tmp / "data";
  // An ordinary file, for the rows that give a file where a folder is needed.
  test::WriteFile(tmp / "a-file", "not a folder");
  std::vector<std::string> args;
  // Taken by copy because the placeholders are replaced in it; the parameter itself is const.
  for (std::string a : GetParam().args) {
    // "$D" has to be the whole argument, while "$T" is a prefix: "$T/a-file/sub" loses its first
    // two characters and gets the temp path in front.
    if (a == "$D") a = data.string();
    if (a.starts_with("$T")) a = tmp.Path().string() + a.substr(2);
    args.push_back(a);
  }
  // No display, whatever the machine has: the plain command must refuse, not open a window.
  const auto r = RunVoskara(args, {{"DISPLAY", std::nullopt},
                                   {"WAYLAND_DISPLAY", std::nullopt},
                                   {"SDL_VIDEODRIVER", std::nullopt}});
  EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.err;
  EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
  EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  // Code 2 promises that the arguments were refused before anything was written. Rows with code 1
  // leave the folder unchecked.
  if (GetParam().exitCode == 2) {
    EXPECT_FALSE(fs::exists(data));
  }
}

// A row with code 2 also asserts that no data dir appears, so the code chosen for a new row
// decides how much is checked. The row with nothing but a data dir gets as far as opening a
// window, which fails because the test removes the display variables. The rows ending in 1 have
// well-formed arguments that the file system cannot satisfy: a file as the data dir, a file as its
// parent, and a log in a folder that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Program, RefusalTest,
    ::testing::Values(
        Refusal{{"--bogus", "--data-dir", "$D"}, 2, "--bogus"},
        Refusal{{"--headless", "--seconds", "1", "--culture", "xx-YY", "--data-dir", "$D"},
                2,
                "unknown culture \"xx-YY\""},
        Refusal{{"--headless", "--data-dir", "$D"}, 2, "--headless needs --seconds"},
        Refusal{{"--headless", "--seconds", "soon", "--data-dir", "$D"}, 2, "--seconds"},
        Refusal{{"--headless", "--seconds", "-3", "--data-dir", "$D"}, 2, "--seconds"},
        Refusal{{"--headless", "--seconds", "1", "--network", "maybe", "--data-dir", "$D"},
                2,
                "--network needs on or off"},
        Refusal{{"--headless", "--seconds", "1", "--seed", "-1", "--data-dir", "$D"}, 2, "--seed"},
        Refusal{{"--data-dir", "$D"}, 2, "cannot open a window"},
        Refusal{{"--headless", "--script", "$T/missing.txt", "--data-dir", "$D"},
                2,
                "cannot read the script"},
        Refusal{{"prefs", "get", "--data-dir", "$D"}, 2, "KEY"},
        Refusal{{"prefs", "dump", "--headless", "--data-dir", "$D"}, 2, "--headless"},
        Refusal{{"prefs", "set", "k", "1", "--type", "bool", "--data-dir", "$D"}, 2, "bool"},
        Refusal{{"--headless", "--seconds", "1", "--data-dir", "$T/a-file/sub"},
                1,
                "cannot create the data folder"},
        Refusal{{"--headless", "--seconds", "1", "--data-dir", "$T/a-file"}, 1, "is not a folder"},
        Refusal{
            {"--headless", "--seconds", "1", "--log", "$T/no/such/dir/x.log", "--data-dir", "$D"},
            1,
            "cannot open the log file"}));

TEST_F(ProgramTest, SecondCopyIsRefusedWhileTheFirstRunsOn) {
  ASSERT_EQ(Prefs({"set", "gems", "7", "--type", "int"}).exitCode, 0);
  // Far more game time than the test lasts, even at thousands of frames a millisecond.
  test::RunningVoskara first(
      {"--headless", "--seconds", "100000000", "--data-dir", Dir(), "--verbose"});
  // The second copy may start only after the first reports that it is running; otherwise the two
  // would race for the folder and either could be refused. The message is read from stderr, so the
  // first copy runs with --verbose.
  ASSERT_TRUE(first.WaitForStderr("running headless")) << first.Stderr();

  const auto second = RunVoskara({"--headless", "--seconds", "1", "--data-dir", Dir()});
  EXPECT_EQ(second.exitCode, 3);
  EXPECT_EQ(second.err, "voskara: another Voskara is already running on " + Dir() + "\n");
  // Even dump and get, which change nothing, are refused while the game holds the folder.
  for (auto args : std::vector<std::vector<std::string>>{
           {"dump"}, {"get", "gems"}, {"set", "gems", "8", "--type", "int"}}) {
    const auto r = Prefs(args);
    EXPECT_EQ(r.exitCode, 3) << args[0];
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
  }
  EXPECT_TRUE(first.StillRunning());

  const auto stopped = first.Stop(SIGTERM);
  // The game handles SIGTERM and leaves by itself, with 128 + 15 = 143 as its exit code.
  EXPECT_EQ(stopped.exitCode, 128 + SIGTERM) << stopped.err;
  EXPECT_NE(stopped.err.find("stopped by signal"), std::string::npos) << stopped.err;
  const nlohmann::json dump = Dump();
  // Still 7, so the refused attempt to set 8 wrote nothing. That the dump works at all shows the
  // folder was released.
  EXPECT_EQ(dump.at("gems"), 7);
  EXPECT_TRUE(dump.contains("curMoney"));
}

// A gun finished and its congratulation never closed: a kill at any moment after the finish
// leaves the next gun stored as the one the player starts on.
TEST_F(ProgramTest, AKillBeforeTheCongratulationClosesLeavesTheNextGunSelected) {
  // The keys join the part's number and the gun's id, from "curProgres0-1" to "curProgres7-1".
  // With so much progress stored on all eight, gun -1 finishes soon after the start.
  for (int id = 0; id < 8; ++id)
    ASSERT_EQ(Prefs({"set", "curProgres" + std::to_string(id) + "-1", "100000", "--type", "float"})
                  .exitCode,
              0);
  test::RunningVoskara game(
      {"--headless", "--seconds", "100000000", "--data-dir", Dir(), "--verbose"});
  ASSERT_TRUE(game.WaitForStderr("gun -1 finished")) << game.Stderr();
  // SIGKILL cannot be caught, so no saving on exit can help: the store holds just what was written
  // while the game ran.
  const auto killed = game.Stop(SIGKILL);
  EXPECT_EQ(killed.signal, SIGKILL);
  const nlohmann::json dump = Dump();
  // Gun -1 is marked as done, and gun 0, which follows it, is both unlocked and selected.
  EXPECT_EQ(dump.at("designed_-1"), 1);
  EXPECT_EQ(dump.at("Gun_0"), 1);
  EXPECT_EQ(dump.at("IdCurGunSelect"), 0);
}

// What is passed to set, and what get must print. The two differ only where a float is written in
// another form, as 3.4e38 is printed as 3.4e+38.
struct Typed {
  std::string type, value, printed;
};

TEST_F(ProgramTest, PrefsSetThenGetPrintsTheValueBack) {
  // Covers the largest int, negative values, text beyond ASCII and floats that must print in short
  // form: 0.1 has no exact float, yet must not come back as 0.100000001.
  const std::vector<Typed> cases = {
      {"int", "42", "42"},
      {"int", "-7", "-7"},
      {"int", "2147483647", "2147483647"},
      {"float", "0.1", "0.1"},
      {"float", "10", "10"},
      {"float", "-0.0025", "-0.0025"},
      {"float", "3.4e38", "3.4e+38"},
      {"string", "hello world", "hello world"},
      {"string", "ünïcode ✓", "ünïcode ✓"},
  };
  for (const Typed& c : cases) {
    SCOPED_TRACE(c.type + " " + c.value);
    // The same key is used for every case, so a later value also has to replace one of another
    // type.
    const auto set = Prefs({"set", "key", c.value, "--type", c.type});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const auto get = Prefs({"get", "key"});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, c.printed + "\n");
  }
  // The printed text cannot tell an int 3 from a float 3; the dump can, because JSON keeps them as
  // different kinds of number.
  ASSERT_EQ(Prefs({"set", "n", "3", "--type", "int"}).exitCode, 0);
  ASSERT_EQ(Prefs({"set", "f", "3", "--type", "float"}).exitCode, 0);
  const nlohmann::json dump = Dump();
  EXPECT_TRUE(dump["n"].is_number_integer());
  EXPECT_TRUE(dump["f"].is_number_float());
}

TEST_F(ProgramTest, PrefsSetRefusesAValueOfTheWrongShapeAndChangesNothing) {
  ASSERT_EQ(Prefs({"set", "gems", "7", "--type", "int"}).exitCode, 0);
  // Trailing letters, a value above the int limit of 2147483647, a fraction, nothing at all, a
  // float beyond about 3.4e38, values that are not finite, and a decimal comma.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"int", "12x"},    {"int", "3000000000"}, {"int", "1.5"},   {"int", ""},
      {"float", "1e40"}, {"float", "nan"},      {"float", "inf"}, {"float", "1,5"},
  };
  for (const auto& [type, value] : bad) {
    SCOPED_TRACE(type + " " + value);
    // Aimed at a key that already has a value, so a refused write that still changed or removed it
    // would show in the final dump.
    const auto r = Prefs({"set", "gems", value, "--type", type});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
  }
  // The whole store is compared, which also rules out an extra key.
  EXPECT_EQ(Dump(), nlohmann::json({{"gems", 7}}));
}

TEST_F(ProgramTest, PrefsGetOfAMissingKeyFailsWithoutCreatingAnything) {
  auto r = Prefs({"get", "nope"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "voskara: no key nope\n");
  EXPECT_EQ(r.out, "");
  // Dumping a store that does not exist is no error and gives an empty object, but it must not
  // create the folder either.
  r = Prefs({"dump"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "{}\n");
  EXPECT_FALSE(fs::exists(Dir()));

  // Now the store exists but lacks the key; the answer has to be the same as without a store.
  ASSERT_EQ(Prefs({"set", "gems", "7", "--type", "int"}).exitCode, 0);
  r = Prefs({"get", "nope"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "voskara: no key nope\n");
}

TEST_F(ProgramTest, DefaultDataDirFollowsTheEnvironment) {
  // With both variables set, XDG_DATA_HOME wins. Without it the folder goes under .local/share in
  // HOME, and with neither there is no place to use, which ends in code 1.
  const std::string xdg = (tmp / "xdg").string(), home = (tmp / "home").string();
  auto r = RunVoskara({"prefs", "set", "a", "1", "--type", "int"},
                      {{"XDG_DATA_HOME", xdg}, {"HOME", home}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::exists(tmp / "xdg/voskara/prefs.sqlite"));

  r = RunVoskara({"prefs", "set", "b", "2", "--type", "int"},
                 {{"XDG_DATA_HOME", std::nullopt}, {"HOME", home}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::exists(tmp / "home/.local/share/voskara/prefs.sqlite"));

  r = RunVoskara({"prefs", "dump"}, {{"XDG_DATA_HOME", std::nullopt}, {"HOME", std::nullopt}});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
}

TEST_F(ProgramTest, ScriptFailureNamesTheFileAndLine) {
  const fs::path script = tmp / "check.txt";
  test::WriteFile(script, "# a comment\n\nwait 0.5\nexpect-text Canvas 1,000 gems\nwait 1\n");
  const auto r = RunVoskara({"--headless", "--script", script.string(), "--data-dir", Dir()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.starts_with("voskara: script " + script.string() + ":4: expect-text:"))
      << r.err;
  EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
}

TEST_F(ProgramTest, ScriptWithAnUnknownCommandFailsBeforeTheGameStarts) {
  const fs::path script = tmp / "typo.txt";
  test::WriteFile(script, "wait 1\r\nwiat 2\r\n");
  const auto r = RunVoskara({"--headless", "--script", script.string(), "--data-dir", Dir()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "voskara: script " + script.string() + ":2: unknown command \"wiat\"\n");
  EXPECT_FALSE(fs::exists(Dir()));
}

TEST_F(ProgramTest, ScriptRunsToItsEndAndLeaves) {
  const fs::path script = tmp / "dump.txt", out = tmp / "dump.json";
  ASSERT_EQ(Prefs({"set", "gems", "7", "--type", "int"}).exitCode, 0);
  // The wait after quit would last for ages, so the run can finish only if quit takes effect at
  // once.
  test::WriteFile(script, "wait 0.5\nprefs-dump " + out.string() + "\nquit\nwait 100000000\n");
  const auto r = RunVoskara({"--headless", "--script", script.string(), "--data-dir", Dir()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const nlohmann::json dump = nlohmann::json::parse(test::ReadFile(out));
  EXPECT_EQ(dump.at("gems"), 7);
  // Money is stored as text, unlike the gems, so it is compared with a string.
  EXPECT_EQ(dump.at("curMoney"), "1020");  // only the first tick, paid at start-up, in 0.5 s
}

TEST_F(ProgramTest, SecondsCutAScriptShortAndSaySo) {
  const fs::path script = tmp / "long.txt";
  test::WriteFile(script, "wait 5\nexpect-text Canvas never checked\n");
  const auto r = RunVoskara(
      {"--headless", "--seconds", "1", "--script", script.string(), "--data-dir", Dir()});
  // Being cut short is not a failure: the code stays 0 and stderr only tells where the script
  // stopped.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "voskara: --seconds 1 ended the run at line 1 of the script, before its end\n");
}

}  // namespace
}  // namespace vk::app

namespace vk::app {
namespace {

TEST(ContentTest, ABrokenCatalogueStopsTheStartWithTheGunAndTheField) {
  test::TempDir tmp;
  const fs::path assets = tmp / "assets";
  // Works on a copy, since the catalogue is about to be damaged and other tests use the same
  // assets.
  fs::copy(VOSKARA_ASSETS_FOR_TESTS, assets, fs::copy_options::recursive);
  const fs::path catalogue = assets / "Guns" / "catalogue.json";
  nlohmann::json doc = nlohmann::json::parse(test::ReadFile(catalogue));
  // Both indexes count from 0, as the numbers in the expected message do.
  doc["guns"][3]["parts"][2].erase("keyForTranslate");
  test::WriteFile(catalogue, doc.dump());

  const auto r = RunVoskara({"--headless", "--seconds", "1", "--data-dir", (tmp / "d").string()},
                            {{"VOSKARA_ASSETS", assets.string()}});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
  EXPECT_NE(r.err.find("gun 3 \"Air\": part 2: missing \"keyForTranslate\""), std::string::npos)
      << r.err;
}

TEST(ContentTest, AttributionEventsAreWrittenToTheDataDir) {
  test::TempDir tmp;
  const std::string dir = (tmp / "d").string();
  // Gun id 0 on screen, the one whose 30 % the event reports.
  for (const auto& [key, value] : {std::pair{"IdCurGunSelect", "0"}, std::pair{"Gun_0", "1"}})
    ASSERT_EQ(RunVoskara({"prefs", "set", key, value, "--type", "int", "--data-dir", dir}).exitCode,
              0);
  // The developer key P brings every row of the gun on screen within a step of complete.
  const fs::path script = tmp / "s.txt";
  // The first wait gets the run past its start-up before the key is pressed, and the last one
  // leaves time for the event to be written.
  test::WriteFile(script, "wait 1.2\nkey p\nwait 1\n");
  const auto r =
      RunVoskara({"--headless", "--developer", "--script", script.string(), "--data-dir", dir});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string events = test::ReadFile(tmp / "d" / "events.jsonl");
  // The space before the closing quote belongs to the event's name and has to match.
  EXPECT_NE(events.find("\"event\":\"Progress1 \""), std::string::npos) << events;
}

// M is the developer's money key; a player's keyboard must not be a cheat.
TEST(ContentTest, TheMoneyKeyAddsMoneyAndGemsOnlyForADeveloper) {
  for (const bool developer : {false, true}) {
    test::TempDir tmp;
    const std::string dir = (tmp / "d").string();
    const fs::path script = tmp / "s.txt";
    // The run lasts about 0.6 s, too short for the next earning tick, so the sums below are exact.
    test::WriteFile(script, "wait 0.5\nkey m\nwait 0.1\n");
    std::vector<std::string> args{"--headless", "--script", script.string(), "--data-dir", dir};
    if (developer) args.push_back("--developer");
    const auto r = RunVoskara(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto money = RunVoskara({"prefs", "get", "curMoney", "--data-dir", dir});
    const auto gems = RunVoskara({"prefs", "get", "curGems", "--data-dir", dir});
    // 1000 to start and the 20 that start-up pays, nothing from the key without the flag.
    EXPECT_EQ(money.out, developer ? "601020\n" : "1020\n") << developer;
    // The key is worth 10 gems on top of the 30 at the start, as it is worth 600000 on top of the
    // 1020 in money.
    EXPECT_EQ(gems.out, developer ? "40\n" : "30\n") << developer;
  }
}

}  // namespace
}  // namespace vk::app
