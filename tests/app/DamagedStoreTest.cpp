/*
 * Damages the store file in a temp data dir, runs the real program on it and checks what is
 * reported and what is left on disk. The tools must fail with exit code 1 and change nothing,
 * while the game must start, move the damaged file aside byte for byte under a ".broken-" name and
 * go on with a fresh store. The tests therefore snapshot the file before the runs and look at the
 * tools first, since the game's run replaces the store. A link to nothing is the exception: there
 * the game refuses to start too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "AppTestSupport.h"
#include "platform/prefs/Store.h"
#include "support/DamagedStore.h"

namespace vk::app {
namespace {

namespace fs = std::filesystem;
using test::IsOneErrorLine;
using test::RunVoskara;
using test::TempDir;

using vk::test::FileNames;

class DamagedStoreTest : public ::testing::Test {
 protected:
  std::string Dir() const { return data.string(); }
  TempDir tmp;
  // Built from tmp, as file is from data, so the three must stay declared in this order. The
  // directory is not created here; each test makes its own.
  fs::path data = tmp / "data";
  fs::path file = data / prefs::Store::kFileName;
};

// The prefs tools only report damage; the game sets the store aside and says where it went.
TEST_F(DamagedStoreTest, ToolsReportItAndLeaveItTheGameSetsItAsideAndSaysSo) {
  ASSERT_TRUE(vk::test::MakeOutOfOrderStore(data, "curMoney"));
  const std::string before = test::ReadFile(file);
  const std::vector<std::vector<std::string>> tools = {
      {"prefs", "dump", "--data-dir", Dir()},
      {"prefs", "get", "curMoney", "--data-dir", Dir()},
      {"prefs", "set", "curMoney", "42", "--type", "int", "--data-dir", Dir()},
  };
  for (const auto& args : tools) {
    const auto r = RunVoskara(args);
    EXPECT_EQ(r.exitCode, 1) << args[1] << ": " << r.err;
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
    EXPECT_NE(r.err.find("is damaged: integrity check failed"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << args[1];
    // The "set" tool is held to this as well: it must refuse to write into a damaged store, not
    // repair or replace it.
    EXPECT_EQ(test::ReadFile(file), before) << args[1];
    for (const std::string& name : FileNames(data))
      EXPECT_EQ(name.find("broken"), std::string::npos) << args[1] << ": " << name;
  }

  const auto run = RunVoskara({"--headless", "--seconds", "1", "--data-dir", Dir()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(IsOneErrorLine(run.err)) << run.err;
  EXPECT_NE(run.err.find("kept as " + file.string() + ".broken-"), std::string::npos) << run.err;
  std::string aside;
  // SQLite's -wal and -shm side files may carry the same prefix; only the main file can be
  // compared with the bytes read before.
  for (const std::string& name : FileNames(data))
    if (name.starts_with("prefs.sqlite.broken-") && !name.ends_with("-wal") &&
        !name.ends_with("-shm"))
      aside = name;
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(test::ReadFile(data / aside), before);

  // The fresh store takes a save and gives it back.
  const auto set =
      RunVoskara({"prefs", "set", "curMoney", "42", "--type", "int", "--data-dir", Dir()});
  EXPECT_EQ(set.exitCode, 0) << set.err;
  const auto get = RunVoskara({"prefs", "get", "curMoney", "--data-dir", Dir()});
  EXPECT_EQ(get.out, "42\n") << get.err;
}

// Damage SQLite's own check cannot see, and files that hold no save at all: the game never takes
// them for a new game in silence. It says so, keeps the file byte for byte, and the wallet it
// plays with is a new game's, not the damaged one's values.
TEST_F(DamagedStoreTest, WhatHoldsNoSaveOrWasChangedOnDiskIsSetAsideAndSaid) {
  // Writes the values through the program itself, so the store is sound until patch changes it.
  // The money is set as a string, and patch looks for its digits as text in the file.
  auto wallet = [&] {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"prefs", "set", "curGems", "777", "--type", "int"},
          std::vector<std::string>{"prefs", "set", "curMoney", "7260000", "--type", "string"}}) {
      std::vector<std::string> full = args;
      full.insert(full.end(), {"--data-dir", Dir()});
      ASSERT_EQ(RunVoskara(full).exitCode, 0);
    }
  };
  // Replaces the first match only. Both uses swap text of equal length, such as 7260000 for
  // 1260000, so no offset in the database moves and SQLite still sees a well-formed file; the
  // checksum has to notice.
  auto patch = [&](const std::string& from, const std::string& to) {
    std::string bytes = test::ReadFile(file);
    const size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, from.size(), to);
    test::WriteFile(file, bytes);
  };
  struct Case {
    const char* name;
    std::function<void()> damage;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"zero-length", [&] { test::WriteFile(file, ""); }, "holds no saved game"},
      {"one byte", [&] { test::WriteFile(file, "S"); }, ""},
      {"renamed key",
       [&] {
         wallet();
         patch("curGems", "curGemr");
       },
       "checksum"},
      {"flipped value",
       [&] {
         wallet();
         patch("7260000", "1260000");
       },
       "checksum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty directory. Otherwise the file set aside in the case before
    // would still be there, and the search for the ".broken-" name could pick it up.
    fs::remove_all(data);
    fs::create_directories(data);
    c.damage();
    const std::string before = test::ReadFile(file);
    // The lock file is the one a tool may make: it stays by design (DataDirLock).
    auto names = [&] {
      std::set<std::string> all = FileNames(data);
      all.erase("voskara.lock");
      return all;
    };
    const auto was = names();

    // A tool that only looks reports it and leaves everything as it was.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"prefs", "dump", "--data-dir", Dir()},
          std::vector<std::string>{"saves", "export", (tmp / "out.json").string(), "--data-dir",
                                   Dir()}}) {
      const auto look = RunVoskara(args);
      EXPECT_EQ(look.exitCode, 1) << args[0] << ": " << look.err;
      EXPECT_TRUE(IsOneErrorLine(look.err)) << look.err;
      EXPECT_NE(look.err.find("is damaged"), std::string::npos) << look.err;
      EXPECT_EQ(names(), was) << args[0];
    }
    // A failed export must not leave an output file that could pass for a backup.
    EXPECT_FALSE(fs::exists(tmp / "out.json"));

    const auto run = RunVoskara({"--headless", "--seconds", "1", "--data-dir", Dir()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("the saved game was damaged"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    std::string aside;
    for (const std::string& name : FileNames(data))
      if (name.starts_with("prefs.sqlite.broken-") && !name.ends_with("-wal") &&
          !name.ends_with("-shm"))
        aside = name;
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(test::ReadFile(data / aside), before);
    // A new game has 30 gems, where the damaged wallet held 777.
    EXPECT_EQ(RunVoskara({"prefs", "get", "curGems", "--data-dir", Dir()}).out, "30\n");
    // The bound lies below both the 7260000 first saved and the 1260000 patched over it, so
    // neither can have been carried into the new game.
    EXPECT_LT(std::stod(RunVoskara({"prefs", "get", "curMoney", "--data-dir", Dir()}).out),
              1260000.0);
  }
}

// The player sees the notice on the first frame and closes it with its button.
TEST_F(DamagedStoreTest, TheFirstFrameSaysSoAndThePlayerClosesIt) {
  fs::create_directories(data);
  test::WriteFile(file, std::string(5000, 'j'));
  const fs::path script = tmp / "notice.txt";
  test::WriteFile(script,
                  "expect-text storeNoticeFile prefs.sqlite.broken-\n"
                  "tap storeNoticeClose\n"
                  "tap storeNoticeClose\n");
  const auto r = RunVoskara({"--headless", "--script", script.string(), "--data-dir", Dir()});
  // The second tap finds nothing to press: the first one closed the notice.
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("notice.txt:3: tap"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("kept as " + file.string() + ".broken-"), std::string::npos) << r.err;

  // A start without damage shows nothing.
  const fs::path plain = tmp / "plain.txt";
  test::WriteFile(plain, "tap storeNoticeClose\n");
  const auto again = RunVoskara({"--headless", "--script", plain.string(), "--data-dir", Dir()});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("plain.txt:1: tap"), std::string::npos) << again.err;
}

// Creating a store through the link would put a new game at the link's target, so both the game
// and the tool must stop, leave the target uncreated and set nothing aside.
TEST_F(DamagedStoreTest, ALinkToNothingStopsTheStartAndStays) {
  fs::create_directories(data);
  fs::create_symlink(tmp / "elsewhere.sqlite", file);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--headless", "--seconds", "1", "--data-dir", Dir()},
        std::vector<std::string>{"prefs", "dump", "--data-dir", Dir()}}) {
    const auto r = RunVoskara(args);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
    EXPECT_NE(r.err.find("which does not exist"), std::string::npos) << r.err;
    // is_symlink looks at the link itself; exists would follow it and be false for a link to
    // nothing.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_FALSE(fs::exists(tmp / "elsewhere.sqlite"));
    for (const std::string& name : FileNames(data))
      EXPECT_EQ(name.find("broken"), std::string::npos) << name;
  }
}

// The two names differ only in their ending: the one with digits after ".tmp-" is removed at the
// start, and the one with a word there is left alone.
TEST_F(DamagedStoreTest, TemporariesOfAKilledWriteAreRemovedAtTheNextStart) {
  fs::create_directories(data);
  test::WriteFile(data / "notifications.json.tmp-4242", "{\"half\": ");
  test::WriteFile(data / "notifications.json.tmp-keep", "not ours");
  const auto run = RunVoskara({"--headless", "--seconds", "1", "--data-dir", Dir()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(fs::exists(data / "notifications.json.tmp-4242"));
  EXPECT_TRUE(fs::exists(data / "notifications.json.tmp-keep"));
}

}  // namespace
}  // namespace vk::app
