/*
 * Checks the Notifications layer: scheduling, listing by time, and a JSON store that survives
 * restarts and damaged files. Time comes from a fixed clock that tests move by hand, so due times
 * and the names of set-aside files can be predicted. Each test gets a folder of its own and names
 * a store file in it only when it needs one. A restart is played by resetting the static state and
 * opening the same file again. The layer's state is static, so the fixture resets it before and
 * after every test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/EngineCore.h"
#include "platform/log/Log.h"
#include "platform/sdk/Notifications.h"

namespace vk::sdk {
namespace {

namespace fs = std::filesystem;

// 2026-12-23 01:05:07 local, as milliseconds since 1970-01-01 00:00 local.
constexpr int64_t kStart = 1797987907000;
// In milliseconds, like every time given to Schedule. The clock's Advance takes seconds, so an
// hour there is 3600.
constexpr int64_t kHour = 3600 * 1000;

// Binary mode keeps the bytes as they are, which the byte-for-byte comparisons need. A file that
// can't be opened reads as an empty string.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Lists the direct entries of a folder, files and folders alike. They are sorted because a
// directory iterator promises no order.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

class NotificationsTest : public ::testing::Test {
 protected:
  // The recent log is cleared because some tests count its lines. The folder name joins the
  // process id and the test name, so runs don't meet. A parameterized test's name has a slash in
  // it, so its folder is nested, and create_directories makes both levels.
  void SetUp() override {
    Notifications::ResetStatics();
    clock.SetFixed(kStart);
    Notifications::SetClock(&clock);
    log::ClearRecent();
    dir = fs::temp_directory_path() /
          ("vk-notify-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "notifications.json";
  }
  void TearDown() override {
    // The layer holds a pointer to the fixture's clock and has to drop it before the fixture is
    // destroyed.
    Notifications::ResetStatics();
    fs::remove_all(dir);
  }
  // What the game sees after leaving and starting again on the same data dir.
  void Reopen() {
    // Clock and file are handed over again after the reset. The clock goes first, since opening a
    // damaged file stamps the set-aside name with the current time.
    Notifications::ResetStatics();
    Notifications::SetClock(&clock);
    Notifications::SetStoreFile(file);
    Notifications::Initialize();
  }

  engine::WallClock clock;
  fs::path dir;
  fs::path file;
};

TEST_F(NotificationsTest, ScheduleListsEarliestFirstAndDropsWhatHasFired) {
  const int64_t late = Notifications::Schedule("T", "late", kStart + 12 * kHour);
  const int64_t soon = Notifications::Schedule("", "soon", kStart + kHour);
  EXPECT_NE(late, soon);

  auto pending = Notifications::Pending();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0], (PendingNotification{soon, "", "soon", kStart + kHour, kStart}));
  EXPECT_EQ(pending[1], (PendingNotification{late, "T", "late", kStart + 12 * kHour, kStart}));

  // Exactly at its time an entry counts as delivered.
  clock.Advance(3600);
  // The clock now reads kStart + 3600 * 1000, exactly the due time of the first entry, so only the
  // one twelve hours out is left.
  pending = Notifications::Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].id, late);

  // One in the past is delivered at once.
  Notifications::Schedule("", "past", kStart - 1);
  EXPECT_EQ(Notifications::Pending().size(), 1u);

  Notifications::CancelAll();
  EXPECT_TRUE(Notifications::Pending().empty());
  // Cancelling doesn't restart the numbering, so an old id can't come to mean a new entry.
  EXPECT_GT(Notifications::Schedule("", "again", kStart + 2 * kHour), late);
}

// With no clock given, time is read from the current engine's wall clock, here five seconds past
// kStart. A clock that is given wins even while that engine is alive.
TEST_F(NotificationsTest, TimeComesFromTheCurrentEngineUnlessAClockIsGiven) {
  Notifications::SetClock(nullptr);
  engine::Engine engine;
  engine.wallClock.SetFixed(kStart + 5000);
  EXPECT_EQ(Notifications::NowLocalMillis(), kStart + 5000);
  Notifications::Schedule("", "x", kStart + kHour);
  EXPECT_EQ(Notifications::Pending().at(0).scheduledAt, kStart + 5000);
  Notifications::SetClock(&clock);
  EXPECT_EQ(Notifications::NowLocalMillis(), kStart);
}

TEST_F(NotificationsTest, EntriesAndIdsSurviveAReopen) {
  Notifications::SetStoreFile(file);
  Notifications::Schedule("A", "first", kStart + kHour);
  // Quotes and a line break have to be escaped on writing and come back unchanged, as whole
  // entries are compared below.
  const int64_t second = Notifications::Schedule("", "second \"quoted\"\nline", kStart + 2 * kHour);
  const auto before = Notifications::Pending();

  Reopen();
  EXPECT_EQ(Notifications::Pending(), before);

  // Ids are not handed out twice, even once everything was cancelled and the game restarted.
  Notifications::CancelAll();
  Reopen();
  // The list is empty after the restart, so the next id can't be worked out from the entries: the
  // file has to carry it separately.
  EXPECT_TRUE(Notifications::Pending().empty());
  EXPECT_GT(Notifications::Schedule("", "third", kStart + 3 * kHour), second);
}

// Listing filters out due entries without saving, so the file keeps its bytes until the next
// change. Two hours on, scheduling another entry writes the file again with only that one in it.
TEST_F(NotificationsTest, DeliveredEntriesLeaveTheFileAtTheNextWriteOnly) {
  Notifications::SetStoreFile(file);
  Notifications::Schedule("", "soon", kStart + kHour);
  const std::string written = Read(file);
  clock.Advance(2 * 3600);
  EXPECT_TRUE(Notifications::Pending().empty());
  EXPECT_EQ(Read(file), written);  // looking changes nothing

  Notifications::Schedule("", "later", kStart + 5 * kHour);
  const auto stored = Notifications::ReadFile(file);
  ASSERT_TRUE(stored) << stored.error();
  ASSERT_EQ(stored->entries.size(), 1u);
  EXPECT_EQ(stored->entries[0].text, "later");
}

TEST_F(NotificationsTest, WritesLeaveOnlyTheFileBehind) {
  Notifications::SetStoreFile(file);
  // From the second round on, a file is already there and has to be replaced without leaving a
  // temporary one beside it.
  for (int i = 0; i < 3; ++i) {
    Notifications::CancelAll();
    Notifications::Schedule("", "x", kStart + kHour);
  }
  EXPECT_EQ(Names(dir), std::vector<std::string>{"notifications.json"});
}

TEST_F(NotificationsTest, AFailedWriteKeepsTheEntriesInMemoryAndSaysSo) {
  // The parent folder doesn't exist and isn't created, so the write fails. The entry is still
  // listed, and the log reports the failure.
  Notifications::SetStoreFile(dir / "missing" / "notifications.json");
  const int64_t id = Notifications::Schedule("", "x", kStart + kHour);
  EXPECT_TRUE(log::RecentContains("notifications: cannot write"));
  ASSERT_EQ(Notifications::Pending().size(), 1u);
  EXPECT_EQ(Notifications::Pending()[0].id, id);
  EXPECT_EQ(Names(dir), std::vector<std::string>{});
}

// One damaged store file: the test name suffix, which must be unique and free of punctuation for
// GoogleTest, the file's content, and a piece of the warning it should cause.
struct Broken {
  const char* name;
  std::string text;
  const char* why;
};

// WithParamInterface adds only the parameter, since the fixture already derives from Test.
class BrokenFileTest : public NotificationsTest, public ::testing::WithParamInterface<Broken> {};

// The broken file is kept byte for byte beside the new one, the layer starts empty, and one
// warning says where the old one went.
TEST_P(BrokenFileTest, IsKeptAsideAndTheLayerStartsEmpty) {
  Write(file, GetParam().text);
  Notifications::SetStoreFile(file);
  Notifications::Initialize();
  EXPECT_TRUE(Notifications::Pending().empty());

  // The suffix is the fixed clock's local time, 2026-12-23 01:05:07. The plain file name is absent
  // from the folder until something is scheduled.
  const fs::path aside = dir / "notifications.json.broken-20261223-010507";
  EXPECT_EQ(Names(dir), std::vector<std::string>{aside.filename().string()});
  EXPECT_EQ(Read(aside), GetParam().text);
  const auto lines = log::Recent();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(GetParam().why), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(aside.string()), std::string::npos) << lines[0];

  Notifications::Schedule("", "fresh", kStart + kHour);
  // Reads back the new file written by Schedule and shows that the set-aside copy plays no further
  // part.
  Reopen();
  ASSERT_EQ(Notifications::Pending().size(), 1u);
  EXPECT_EQ(Read(aside), GetParam().text);
}

// A valid entry due twelve hours after kStart. Placed before a bad one, it shows that a single bad
// entry rejects the whole file: it would otherwise still be pending.
const std::string kEntry =
    R"({"id":1,"title":"","text":"t","fireAt":1798031107000,"scheduledAt":1797987907000})";

// Entries are counted from 1 in the warnings. The too-large time is the highest unsigned 64-bit
// value, which is valid JSON but doesn't fit the signed type used for times.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFileTest,
    ::testing::Values(
        Broken{"Empty", "", "not valid JSON"},
        Broken{"Truncated", R"({"version":1,"notifications":[)", "not valid JSON"},
        Broken{"NotAnObject", "[1,2]", "no \"notifications\" list"},
        Broken{"NoVersion", R"({"notifications":[]})", "not version 1"},
        Broken{"FutureVersion", R"({"version":2,"notifications":[]})", "not version 1"},
        Broken{"TextIsANumber",
               R"({"version":1,"notifications":[{"id":1,"title":"","text":5,"fireAt":1,)"
               R"("scheduledAt":1}]})",
               "entry 1"},
        Broken{"FireAtTooLarge",
               R"({"version":1,"notifications":[)" + kEntry +
                   R"(,{"id":2,"title":"","text":"t","fireAt":18446744073709551615,)"
                   R"("scheduledAt":1}]})",
               "entry 2"},
        Broken{"BadNextId", R"({"version":1,"nextId":"x","notifications":[]})", "nextId"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotificationsTest, AnEarlierBrokenFileIsNeverOverwritten) {
  Write(file, "first");
  Notifications::SetStoreFile(file);
  Notifications::Initialize();
  Write(file, "second");
  // The clock hasn't moved, so both damaged files ask for the same name, and the second gets "-2"
  // added.
  Reopen();
  EXPECT_EQ(Read(dir / "notifications.json.broken-20261223-010507"), "first");
  EXPECT_EQ(Read(dir / "notifications.json.broken-20261223-010507-2"), "second");
}

// A name this long leaves no room for the ".broken-..." suffix, so the rename fails.
TEST_F(NotificationsTest, ABrokenFileThatCannotBeMovedIsNeverOverwritten) {
  // The name has 245 characters. The suffix adds 23 and makes 268, over the usual limit of 255,
  // while the file itself can still be created.
  const fs::path stuck = dir / (std::string(240, 'n') + ".json");
  Write(stuck, "{broken");
  Notifications::SetStoreFile(stuck);
  Notifications::Initialize();
  const auto lines = log::Recent();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("cannot be renamed"), std::string::npos) << lines[0];

  // With the damaged file stuck in place, scheduling and cancelling go on in memory only: ids keep
  // rising and the file keeps its bytes.
  const int64_t id = Notifications::Schedule("", "kept in memory", kStart + kHour);
  Notifications::CancelAll();
  Notifications::Schedule("", "still", kStart + kHour);
  EXPECT_EQ(Read(stuck), "{broken");
  ASSERT_EQ(Notifications::Pending().size(), 1u);
  EXPECT_GT(Notifications::Pending()[0].id, id);
  EXPECT_EQ(Names(dir).size(), 1u);
}

TEST_F(NotificationsTest, AFolderInThePlaceOfTheFileIsSetAsideToo) {
  fs::create_directories(file / "inner");
  Notifications::SetStoreFile(file);
  // No Initialize call is needed: by the time the list is asked for, the store has been opened and
  // the folder moved away with its contents.
  EXPECT_TRUE(Notifications::Pending().empty());
  EXPECT_TRUE(fs::is_directory(dir / "notifications.json.broken-20261223-010507" / "inner"));
  Notifications::Schedule("", "x", kStart + kHour);
  EXPECT_TRUE(fs::is_regular_file(file));
}

// Reading alone changes nothing on disk: a damaged file gives an error and stays under its name,
// unlike one opened as the store. A missing file is an empty list, not an error.
TEST_F(NotificationsTest, ReadFileTakesNothingOver) {
  const auto missing = Notifications::ReadFile(file);  // an empty list
  ASSERT_TRUE(missing) << missing.error();
  EXPECT_TRUE(missing->entries.empty());

  Write(file, "{broken");
  const auto broken = Notifications::ReadFile(file);
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error(), "is broken: not valid JSON");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"notifications.json"});
}

// The limit itself is excluded, so the entry at 100 drops out. The one at 200 comes first, and the
// two at 300 are ordered by id, giving 2, 3, 4.
TEST(NotificationsDueAfter, KeepsLaterEntriesEarliestFirstThenById) {
  const std::vector<PendingNotification> all{
      {3, "", "c", 300, 0}, {1, "", "a", 100, 0}, {4, "", "d", 300, 0}, {2, "", "b", 200, 0}};
  std::vector<int64_t> ids;
  for (const auto& e : Notifications::DueAfter(all, 100)) ids.push_back(e.id);
  EXPECT_EQ(ids, (std::vector<int64_t>{2, 3, 4}));
}

}  // namespace
}  // namespace vk::sdk
