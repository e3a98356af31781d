#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "platform/prefs/Store.h"
#include "support/DamagedStore.h"

namespace vk::app {
namespace {

namespace fs = std::filesystem;
using test::IsOneErrorLine;
using test::RunVoskara;
using vk::test::FileNames;

// The real program on a data dir that holds a player's wallet, with things in the way.
class StoreFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Run({"prefs", "set", "curGems", "777", "--type", "int"});
    Run({"prefs", "set", "curMoney", "7260000", "--type", "string"});
  }
  test::ProcessResult Run(std::vector<std::string> args, int expectedExit = 0) {
    args.insert(args.end(), {"--data-dir", data.string()});
    // A start that hangs is killed well before the suite's own timeout, and fails here.
    test::ProcessResult r = RunVoskara(args, {}, 30000);
    EXPECT_EQ(r.exitCode, expectedExit) << args[0] << " " << args[1] << ": " << r.err;
    return r;
  }
  std::string Get(const std::string& key) { return Run({"prefs", "get", key}).out; }
  void ExpectWalletKept() {
    EXPECT_EQ(Get("curGems"), "777\n");
    // A second of play pays: the money is only ever more.
    EXPECT_GE(std::stod(Get("curMoney")), 7260000.0);
  }
  test::TempDir tmp;
  fs::path data = tmp / "data";
};

// None of these may hold the start; the game plays on without what it could not read, and
// the thing in the way stays as it was.
TEST_F(StoreFilesTest, APipeAtAnyFileTheGameOpensNeverHoldsTheStart) {
  for (const char* name :
       {"advertising_id", "events.jsonl", "remote_config_cache.json", "notifications.json"}) {
    SCOPED_TRACE(name);
    const fs::path fifo = data / name;
    fs::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Run({"--headless", "--seconds", "2"});
    // Where it stood, or set aside under a name of its own as any unreadable list is.
    bool kept = fs::is_fifo(fifo);
    for (const std::string& other : FileNames(data))
      if (other.starts_with(std::string(name) + ".broken-") && fs::is_fifo(data / other)) {
        kept = true;
        fs::remove(data / other);
      }
    EXPECT_TRUE(kept);
    ExpectWalletKept();
    fs::remove(fifo);
  }
}

// A pipe beside the store, under a name SQLite opens, is someone else's: the start stops, the
// save stays; in place of the store itself it is set aside like any file that holds no save.
TEST_F(StoreFilesTest, APipeBesideTheStoreStopsTheStartAndMovesNothing) {
  const fs::path wal = data / "prefs.sqlite-wal";
  ASSERT_EQ(mkfifo(wal.c_str(), 0600), 0);
  const auto names = FileNames(data);
  const auto r = Run({"--headless", "--seconds", "1"}, 1);
  EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
  EXPECT_NE(r.err.find("is not a regular file"), std::string::npos) << r.err;
  EXPECT_EQ(FileNames(data), names);
  fs::remove(wal);
  ExpectWalletKept();
}

// A kill leaves these behind: the next start of the game removes them, a tool that only looks
// does not, and nothing of another name goes.
TEST_F(StoreFilesTest, LeftoversOfKilledWritesGoAtTheNextStart) {
  const std::vector<fs::path> leftovers = {
      data / "backups" / ".prefs-20261223-010203.sqlite.part",
      data / "backups" / ".prefs-20261223-010203.sqlite.part-journal",
      data / "exported.json.part",
      data / "exports" / "voskara-save-20261223-010203.json.part-a1B2c3",
      data / "advertising_id.part-Zz9Yy8",
  };
  const std::vector<fs::path> kept = {data / "backups" / "notes.txt",
                                      data / "exports" / "mine.json",
                                      data / "exports" / "x.part-toolong1"};
  for (const fs::path& file : leftovers) {
    fs::create_directories(file.parent_path());
    test::WriteFile(file, "half");
  }
  for (const fs::path& file : kept) test::WriteFile(file, "mine");
  // A link under a leftover's name is not ours to remove, nor what it points at.
  test::WriteFile(tmp / "target", "theirs");
  fs::create_symlink(tmp / "target", data / "linked.part");

  Run({"prefs", "dump"});
  for (const fs::path& file : leftovers) EXPECT_TRUE(fs::exists(file)) << file;

  Run({"--headless", "--seconds", "1"});
  for (const fs::path& file : leftovers) EXPECT_FALSE(fs::exists(file)) << file;
  for (const fs::path& file : kept) EXPECT_EQ(test::ReadFile(file), "mine") << file;
  EXPECT_TRUE(fs::is_symlink(data / "linked.part"));
  EXPECT_EQ(test::ReadFile(tmp / "target"), "theirs");
  ExpectWalletKept();
}

// A link planted where a temporary could be named never takes the export's write.
TEST_F(StoreFilesTest, ExportNeverWritesThroughAPlantedLink) {
  const fs::path file = tmp / "exported.json";
  test::WriteFile(tmp / "victim", "do not touch");
  fs::create_symlink(tmp / "victim", tmp / "exported.json.part");
  const auto r = Run({"saves", "export", file.string()});
  EXPECT_NE(r.out.find("exported"), std::string::npos) << r.out;
  EXPECT_EQ(test::ReadFile(tmp / "victim"), "do not touch");
  EXPECT_TRUE(fs::is_symlink(tmp / "exported.json.part"));
  EXPECT_NE(test::ReadFile(file).find("\"curGems\""), std::string::npos);
  for (const std::string& name : FileNames(data.parent_path()))
    EXPECT_FALSE(name.starts_with("exported.json.part-")) << name;
  // Into another data dir, it brings the wallet back whole.
  const fs::path other = tmp / "other";
  const auto imported =
      RunVoskara({"saves", "import", file.string(), "--data-dir", other.string()});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(RunVoskara({"prefs", "get", "curGems", "--data-dir", other.string()}).out, "777\n");
}

}  // namespace
}  // namespace vk::app
