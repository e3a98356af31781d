/*
 * Checks that a store can be exported to a text file and imported again without loss, and that a
 * bad file changes nothing. The round trip fills one store with edge values, writes its rows as
 * text, imports them over another store and compares the two after a reopen. The refusal tests
 * share a fixture whose helper compares the store in memory, the store on disk and the list of
 * backups with their state before the attempt. The rest checks the reason codes, the naming of
 * exported files and the hash behind the checksum.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <fstream>

#include "TestSupport.h"
#include "platform/prefs/SafetyNet.h"
#include "platform/prefs/SaveFile.h"
#include "platform/prefs/Sha256.h"

namespace vk::prefs {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Floats by their bits, so that -0 and 0 differ as they do on disk.
std::vector<std::string> Described(const Store& store) {
  // Each entry becomes a line with its key, type and value, so an int 5 and a string 5 under one
  // key compare as different.
  std::vector<std::string> out;
  for (const Entry& e : store.Entries()) {
    switch (e.type) {
      case Type::Int:
        out.push_back(e.key + " int " + std::to_string(e.intValue));
        break;
      case Type::Float:
        // Printed as a float, the smallest denormal would read 0.000000, the same as zero; its
        // bits read 1. For -0 they read 2147483648.
        out.push_back(e.key + " float " + std::to_string(std::bit_cast<uint32_t>(e.floatValue)));
        break;
      case Type::String:
        out.push_back(e.key + " string " + e.stringValue);
        break;
    }
  }
  return out;
}

void FillEveryKind(Store& store) {
  store.SetInt("int max", INT_MAX);
  store.SetInt("int min", INT_MIN);
  store.SetInt("IdCurGunSelect", -1);
  store.SetFloat("minus zero", -0.0f);
  store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
  store.SetFloat("huge", FLT_MAX);
  store.SetFloat("tenth", 0.1f);
  store.SetFloat("cellProduction", 100.0f);
  store.SetString("curMoney", "1234567,89");         // the wallet under de-DE
  store.SetString("slong", "-9223372036854775808");  // a 64-bit saved value
  store.SetString("sdouble", "1E+19");
  store.SetString("empty", "");
  store.SetString("words", "Привет, 你好 \"quoted\" \\ \n tab\t");
  // The length is given because the constructor would otherwise stop at the NUL after two bytes;
  // all seven are wanted.
  store.SetString("bytes", std::string("\xff\xfe\x00 raw", 7));  // not UTF-8, NUL included
  // 0xC3 opens a two-byte UTF-8 sequence and 0x28 cannot continue it, so here the key itself is
  // not valid UTF-8.
  store.SetString(std::string("\xc3\x28 key"), "broken key");
}

TEST(SaveFileTest, ExportThenImportRoundTripsEveryKeyAndTypeExactly) {
  TempDir from, to;
  const std::unique_ptr<Store> source = test::OpenStore(from.Path());
  FillEveryKind(*source);
  ASSERT_TRUE(source->Save());
  // The export time is passed in, so the expected date is fixed: 20000 days after 1970-01-01 is
  // 2024-10-04.
  const std::string text = savefile::Write(savefile::RowsOf(*source), "0.1.0",
                                           Clock::time_point{} + std::chrono::hours(24 * 20000));
  EXPECT_NE(text.find("\"exportedAt\": \"2024-10-04T00:00:00Z\""), std::string::npos) << text;

  {
    std::unique_ptr<Store> target = test::OpenStore(to.Path());
    // A key the source lacks: if the import merged instead of replacing, it would show up in the
    // final comparison.
    target->SetInt("old key", 5);
    ASSERT_TRUE(target->Save());
    Backups backups(target->File(), to / "backups");
    const SaveOutcome outcome = ImportSave(*target, backups, text);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(outcome.keys, source->Entries().size());
    // What it replaced is kept.
    const auto kept = ReadStoreFile(outcome.file);
    ASSERT_TRUE(kept) << kept.error();
    ASSERT_EQ(kept->size(), 1u);
    EXPECT_EQ(kept->at(0).key, "old key");
  }
  // On disk, as the next start reads it.
  const std::unique_ptr<Store> reopened = test::OpenStore(to.Path());
  EXPECT_EQ(Described(*reopened), Described(*source));
}

class RefusedImportTest : public ::testing::Test {
 protected:
  // The good text holds curGems 99 and no curMoney, so an import that wrongly went through would
  // change both keys and be noticed.
  void SetUp() override {
    store->SetString("curMoney", "500");
    store->SetInt("curGems", 7);
    ASSERT_TRUE(store->Save());
    before = Described(*store);
    other->SetInt("curGems", 99);
    good = savefile::Write(savefile::RowsOf(*other), "0.1.0", Clock::now());
  }
  // Refused with one line, the store and the backups as they were.
  void ExpectRefused(std::string_view text, std::string_view why) {
    // Many cases go through this helper, so a failure also prints the reason that was expected.
    SCOPED_TRACE(why);
    const SaveOutcome outcome = ImportSave(*store, backups, text);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.message.find(why), std::string::npos) << outcome.message;
    EXPECT_EQ(outcome.message.find('\n'), std::string::npos);
    EXPECT_EQ(Described(*store), before);
    // A refusal must come before the backup is made, not only before the store is changed.
    EXPECT_TRUE(backups.List().empty());
    // Opens the file a second time to compare what is on disk, since the open store answers from
    // its own state.
    EXPECT_EQ(Described(*test::OpenStore(dir.Path())), before);
  }

  // Members are built in this order and destroyed in reverse: the folder must exist before the
  // store opens in it, and the backups take their path from the store.
  TempDir dir;
  std::unique_ptr<Store> store = test::OpenStore(dir.Path());
  std::unique_ptr<Store> other = Store::InMemory();
  Backups backups{store->File(), dir / "backups"};
  std::vector<std::string> before;
  std::string good;
};

TEST_F(RefusedImportTest, AnyOneByteChangedIsRefused) {
  // Each edit leaves well-formed JSON that a store could hold, so only the checksum can give it
  // away.
  const std::vector<std::pair<std::string, std::string>> edits = {
      {"\"value\":99", "\"value\":98"},         // a value
      {"\"curGems\"", "\"curGemz\""},           // a key
      {"\n  \"entries\"", "\n \t\"entries\""},  // layout only: still every byte counts
      {"0.1.0", "0.1.1"},
  };
  for (const auto& [from, to] : edits) {
    std::string text = good;
    // If the layout changes and the text is not found, replace throws, so an outdated edit cannot
    // pass unnoticed.
    text.replace(text.find(from), from.size(), to);
    ExpectRefused(text, "checksum does not match");
  }
  std::string digest = good;
  // The searched text is 11 characters long, so this is the first digit of the digest.
  const size_t at = digest.find("\"sha256\": \"") + 11;
  // The new digit differs from the old one and is still valid hex.
  digest[at] = digest[at] == 'a' ? 'b' : 'a';
  ExpectRefused(digest, "checksum does not match");
  // And the good one goes in.
  EXPECT_TRUE(ImportSave(*store, backups, good).ok);
}

TEST_F(RefusedImportTest, JunkEmptyNewerAndMalformedFilesAreRefused) {
  std::string newer = good;
  // The searched text is 18 characters long. The checksum is now wrong as well, yet the expected
  // reason is the version, so the version must be judged first.
  newer.replace(newer.find("\"formatVersion\": 1"), 18, "\"formatVersion\": 2");
  ExpectRefused(newer, "newer Voskara (format 2");
  ExpectRefused("", "empty");
  // The literal is split because a hex escape takes every hex digit after it, and E is one.
  ExpectRefused(
      "\x7f"
      "ELF junk \x01\x02",
      "not a Voskara save file");
  ExpectRefused("[1, 2, 3]", "not a Voskara save file");
  ExpectRefused("{\"format\": \"something else\"}", "not a Voskara save file");
  ExpectRefused("{\"format\": \"voskara-save\", \"formatVersion\": 1}", "no checksum");

  // Well-formed, with a right checksum, but not what a store can hold.
  auto signedText = [](std::string entries) {
    // The digest covers the whole text with 64 zeros in its own place. The text is built that way,
    // hashed, and then the zeros are replaced by the 64 digits of the result, which keeps the
    // length.
    std::string text =
        "{\n  \"format\": \"voskara-save\",\n  \"formatVersion\": 1,\n  "
        "\"gameVersion\": \"0.1.0\",\n  \"exportedAt\": \"x\",\n  \"entries\": [" +
        entries + "],\n  \"sha256\": \"" + std::string(64, '0') + "\"\n}\n";
    const size_t at = text.find(std::string(64, '0'));
    std::string blank = text;
    text.replace(at, 64, Sha256Hex(blank));
    return text;
  };
  // 2147483648 is one more than the largest 32-bit int.
  ExpectRefused(signedText(R"({"key":"a","type":"int","value":2147483648})"), "beyond 32 bits");
  ExpectRefused(signedText(R"({"key":"a","type":"int","value":1.5})"), "fraction");
  // 1e300 fits a double but lies far beyond the largest float, about 3.4e38.
  ExpectRefused(signedText(R"({"key":"a","type":"float","value":1e300})"), "out of range");
  ExpectRefused(signedText(R"({"key":"a","type":"bool","value":1})"), "unknown type");
  ExpectRefused(signedText(R"({"key":"","type":"int","value":1})"), "no key");
  ExpectRefused(
      signedText(R"({"key":"a","type":"int","value":1},{"key":"a","type":"int","value":2})"),
      "twice");
}

TEST_F(RefusedImportTest, AHundredMegabyteFileIsRefusedUnread) {
  const fs::path big = dir / "big.json";
  {
    std::ofstream out(big, std::ios::binary);
    out << good;
  }
  // Grows the file to 104857600 bytes by adding zeros. The stream was closed by the block above,
  // so its text is already written.
  fs::resize_file(big, 100u << 20);
  const auto read = savefile::ReadFile(big);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.code(), savefile::Problem::TooLarge);
  EXPECT_NE(read.error().find("larger than 16 MB"), std::string::npos) << read.error();
  // The limit also holds for text already in memory, tested one byte past it.
  ExpectRefused(std::string(savefile::kMaxBytes + 1, ' '), "larger than 16 MB");
}

// The reason a player reads follows what is wrong with the file, whatever the detail says.
TEST_F(RefusedImportTest, EachRefusalNamesItsReason) {
  using savefile::Problem;
  std::string newer = good, changed = good;
  newer.replace(newer.find("\"formatVersion\": 1"), 18, "\"formatVersion\": 7");
  changed.replace(changed.find("99"), 2, "98");
  // A file with the right format name but no version counts as no save at all.
  const std::pair<std::string, Problem> cases[] = {
      {"", Problem::Empty},
      {"junk", Problem::NotASave},
      {"{\"format\": \"voskara-save\"}", Problem::NotASave},
      {newer, Problem::Newer},
      {changed, Problem::Checksum},
      {std::string(savefile::kMaxBytes + 1, ' '), Problem::TooLarge},
  };
  for (const auto& [text, expected] : cases) {
    const auto parsed = savefile::Parse(text);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.code(), expected) << parsed.error();
  }
}

// A name stands for one regular file; what else it may stand for is refused unread, without
// waiting on a pipe that no one writes to.
TEST_F(RefusedImportTest, ANameThatIsNoRegularFileIsRefusedUnread) {
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A folder, a pipe, a missing file and a dash, which many tools take for standard input but
  // which is a plain name here.
  for (const fs::path& name : {dir.Path(), fifo, dir / "missing.json", fs::path("-")}) {
    const auto read = savefile::ReadFile(name);
    ASSERT_FALSE(read) << name;
    EXPECT_EQ(read.code(), savefile::Problem::Unreadable) << name;
    EXPECT_NE(read.error().find(name.string()), std::string::npos) << read.error();
  }
}

TEST(SaveExportTest, ExportWritesANewFileUnderTheExportsFolder) {
  TempDir dir;
  const std::unique_ptr<Store> store = Store::InMemory();
  store->SetInt("curGems", 4);
  const Clock::time_point when = Clock::time_point{} + std::chrono::hours(24 * 20000);
  const SaveOutcome first = ExportSave(*store, dir / "exports", "0.1.0", when);
  // The same folder and instant again: the second export must take a new name and leave the first
  // file alone.
  const SaveOutcome second = ExportSave(*store, dir / "exports", "0.1.0", when);
  ASSERT_TRUE(first.ok && second.ok) << first.message << second.message;
  EXPECT_EQ(first.file, dir / "exports" / "voskara-save-20241004-000000.json");
  EXPECT_EQ(second.file, dir / "exports" / "voskara-save-20241004-000000-2.json");
  const auto text = savefile::ReadFile(first.file);
  ASSERT_TRUE(text) << text.error();
  const auto parsed = savefile::Parse(*text);
  ASSERT_TRUE(parsed) << parsed.error();
  const std::vector<Disk::Row>& rows = parsed->rows;
  ASSERT_EQ(rows.size(), 1u);
  // std::get throws if the value came back as another type, so this checks the type as well as the
  // number.
  EXPECT_EQ(std::get<int>(rows[0].value), 4);
  EXPECT_EQ(parsed->header.gameVersion, "0.1.0");
}

}  // namespace
}  // namespace vk::prefs

namespace vk::prefs {
namespace {

// The published test vectors, including the lengths where the padding spills into a second block.
TEST(Sha256Test, MatchesTheStandardVectors) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // These 56 bytes plus the 0x80 marker and the 8-byte length make 65, one too many for a 64-byte
  // block.
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // One million bytes fill exactly 15625 blocks, so the padding takes a block of its own.
  EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace
}  // namespace vk::prefs
