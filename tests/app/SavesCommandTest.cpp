#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "AppTestSupport.h"
#include "platform/prefs/SaveFile.h"

namespace vk::app {
namespace {

namespace fs = std::filesystem;
using test::RunVoskara;

// The saves commands and the settings panel's save buttons, on the real program.
class SavesTest : public ::testing::Test {
 protected:
  std::string Dir(const char* name = "data") const { return (tmp / name).string(); }
  test::ProcessResult Voskara(std::vector<std::string> args, const char* dir = "data") {
    args.insert(args.end(), {"--data-dir", Dir(dir)});
    return RunVoskara(args);
  }
  void Set(const std::string& key, const std::string& value, const char* type,
           const char* dir = "data") {
    ASSERT_EQ(Voskara({"prefs", "set", key, value, "--type", type}, dir).exitCode, 0);
  }
  std::string Dump(const char* dir = "data") {
    const auto r = Voskara({"prefs", "dump"}, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
  }
  std::vector<std::string> Backups(const char* dir = "data") {
    const auto r = Voskara({"saves", "list"}, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> names;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
      names.push_back(line.substr(0, line.find('\t')));
    return names;
  }
  // A headless run of the real game through a script; the prefs-dump at its end, as JSON.
  nlohmann::json Play(const std::string& script, const char* dir = "data") {
    const fs::path file = tmp / "script.txt";
    const fs::path dump = tmp / "dump.json";
    test::WriteFile(file, script + "\nprefs-dump " + dump.string() + "\n");
    const auto r = Voskara({"--headless", "--script", file.string()}, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.exitCode == 0 ? nlohmann::json::parse(test::ReadFile(dump)) : nlohmann::json{};
  }
  test::TempDir tmp;
};

TEST_F(SavesTest, ExportThenImportCarriesEveryKeyUnderAGermanCulture) {
  Set("curMoney", "1234567,5", "string");
  Set("bigNumber", "-9223372036854775807", "string");
  Set("curGems", "7", "int");
  // The wallet writes its money text in the culture of the run.
  ASSERT_EQ(Voskara({"--headless", "--seconds", "1", "--culture", "de-DE"}).exitCode, 0);
  const std::string file = (tmp / "save.json").string();
  const auto exported = Voskara({"saves", "export", file});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  const auto imported = Voskara({"saves", "import", file}, "other");
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(Dump("other"), Dump());
  EXPECT_NE(Dump().find("\"curMoney\": \"1234"), std::string::npos) << Dump();
  EXPECT_NE(Dump().find(","), std::string::npos);

  // Standard output and input serve as well.
  const auto out = Voskara({"saves", "export", "-"});
  ASSERT_EQ(out.exitCode, 0);
  EXPECT_TRUE(nlohmann::json::parse(out.out).contains("sha256"));
  test::WriteFile(tmp / "piped.json", out.out);
  // Our own temp paths, so a shell line is safe here; it stands for `< file` at a terminal.
  auto importPiped = [&](const fs::path& input, const char* dir) {
    const std::string line = "'" + std::string(VOSKARA_BINARY) + "' saves import - --data-dir '" +
                             Dir(dir) + "' < '" + input.string() + "' > /dev/null 2>&1";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(importPiped(tmp / "piped.json", "piped"), 0);
  EXPECT_EQ(Dump("piped"), Dump());
  EXPECT_EQ(importPiped("/dev/null", "piped"), 1);
  EXPECT_EQ(Dump("piped"), Dump());
}

TEST_F(SavesTest, ABrokenFileIsRefusedInOneLineAndChangesNothing) {
  Set("curGems", "7", "int");
  const std::string file = (tmp / "save.json").string();
  ASSERT_EQ(Voskara({"saves", "export", file}).exitCode, 0);
  std::string text = test::ReadFile(file);
  text[text.find("\"value\":7") + 8] = '8';
  test::WriteFile(file, text);
  const std::string before = Dump();
  for (const std::string& bad : {file, (tmp / "missing.json").string()}) {
    const auto r = Voskara({"saves", "import", bad});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(test::IsOneErrorLine(r.err)) << r.err;
    EXPECT_EQ(r.err.find("not imported: "), 9u) << r.err;
  }
  EXPECT_EQ(Dump(), before);
  EXPECT_TRUE(Backups().empty());
  const auto unknown = Voskara({"saves", "restore", "prefs-19990101-000000.sqlite"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_TRUE(test::IsOneErrorLine(unknown.err)) << unknown.err;
}

// Start (nothing to keep yet), every ten minutes of play, quit; then restore puts one back and
// keeps what it replaced.
TEST_F(SavesTest, TheGameBacksUpAsItPlaysAndRestoreKeepsWhatItReplaces) {
  const auto run = Voskara({"--headless", "--seconds", "1300"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(Backups().size(), 3u);
  const std::string played = Dump();
  Set("curGems", "99", "int");
  const auto restored = Voskara({"saves", "restore", "latest"});
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_NE(restored.out.find("kept as prefs-"), std::string::npos) << restored.out;
  EXPECT_EQ(Dump(), played);
  const std::vector<std::string> after = Backups();
  ASSERT_EQ(after.size(), 4u);
  ASSERT_EQ(Voskara({"saves", "restore", after.front()}).exitCode, 0);
  EXPECT_NE(Dump().find("\"curGems\": 99"), std::string::npos);
}

TEST_F(SavesTest, ABackupThatFailsIsALogLineAndTheGamePlaysOn) {
  fs::create_directories(tmp / "data");
  test::WriteFile(tmp / "data" / "backups", "a file where the folder should be");
  const fs::path log = tmp / "game.log";
  // Long enough after the first request (at ten minutes) that the thread has surely given up
  // before the game ends, however busy the machine: a few seconds of play is only a few
  // milliseconds of a headless run.
  const auto r = Voskara({"--headless", "--seconds", "3000", "--log", log.string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string text = test::ReadFile(log);
  EXPECT_NE(text.find("backup at quit failed"), std::string::npos) << text;
  // The one taken in play by the thread is logged while the game runs, not only at its end.
  const size_t played = text.find("backup failed: ");
  ASSERT_NE(played, std::string::npos) << text;
  EXPECT_LT(played, text.find("left after")) << text;
  EXPECT_NE(Dump().find("curMoney"), std::string::npos);
}

TEST_F(SavesTest, RestoreBackupFromTheSettingsPanel) {
  Set("curMoney", "500000", "string");
  ASSERT_EQ(Voskara({"--headless", "--seconds", "1"}).exitCode, 0);  // kept at quit
  Set("curMoney", "1000", "string");
  const nlohmann::json after = Play(
      "wait 1.2\ntap settings_bt\nwait 0.6\ntap restore_backup_bt\nwait 0.4\n"
      "expect-text backup_0/text 1.00K\nexpect-text backup_1/text 500\n"
      "tap backup_1\nwait 0.4\nexpect-text saveConfirmWindow/confirm_detail_text 500\n"
      "tap confirm_yes_bt\nwait 1");
  const double money = std::stod(after.value("curMoney", std::string("0")));
  EXPECT_GE(money, 500000);
  EXPECT_LT(money, 510000);
  // What was replaced is kept: the save with the thousand, just before the one kept at quit.
  const auto list = Voskara({"saves", "list"});
  std::vector<std::string> lines;
  std::istringstream in(list.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 4u) << list.out;
  EXPECT_NE(lines[1].find("\t1.0"), std::string::npos) << list.out;
  EXPECT_NE(lines[1].find('K'), std::string::npos) << list.out;
}

// A save file with a sound checksum whose values the game could not hold once played: the
// gems overflow at the next gem, the income's pay is infinite after a second, a money text the
// game's own reader refuses, or the one it reads as spoiled. Each is refused naming its key, and
// the player's wallet stays as it was.
TEST_F(SavesTest, AnImportTheGameCouldNotHoldIsRefusedNamingTheKey) {
  Set("curGems", "777", "int");
  Set("curMoney", "7260000", "string");
  using prefs::Disk;
  struct Case {
    const char* name;
    std::vector<Disk::Row> rows;
    const char* key;
  };
  const std::vector<Case> cases = {
      {"int max gems and a part one step from done",
       {{"curGems", INT_MAX, {}}, {"curProgres3-1", 99.5f, {}}},
       "\"curGems\" holds 2147483647"},
      {"negative gems", {{"curGems", -5, {}}}, "\"curGems\" holds -5"},
      {"income at the float's limit", {{"curMoneyInSecond", 3.4e38f, {}}}, "\"curMoneyInSecond\""},
      {"money past the double's range as the game writes it",
       {{"curMoney", std::string("1.79769313486232E+308"), {}}},
       "\"curMoney\" holds \"1.79769313486232E+308\", text the game does not read"},
      {"money at the double's limit",
       {{"curMoney", std::string("1.797e308"), {}}},
       "\"curMoney\" holds 1.797e308, more than"},
      {"money the game reads as spoiled",
       {{"curMoney", std::string("1E+19"), {}}},
       "\"curMoney\" holds \"1E+19\", the balance the game reads as spoiled"},
      {"gems stored as text", {{"curGems", std::string("777"), {}}}, "\"curGems\" holds a string"},
      {"a part beyond done", {{"curProgres0-1", 100.5f, {}}}, "\"curProgres0-1\""},
  };
  const std::string before = Dump();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = tmp / "crafted.json";
    test::WriteFile(file,
                    prefs::savefile::Write(c.rows, "0.1.0", std::chrono::system_clock::now()));
    const auto r = Voskara({"saves", "import", file.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(test::IsOneErrorLine(r.err)) << r.err;
    EXPECT_NE(r.err.find(c.key), std::string::npos) << r.err;
    EXPECT_EQ(Dump(), before);
  }
  EXPECT_TRUE(Backups().empty());

  // At the limits themselves the file is taken.
  const fs::path edge = tmp / "edge.json";
  test::WriteFile(edge, prefs::savefile::Write({{"curGems", 1000000000, {}},
                                                {"curMoney", std::string("1E+300"), {}},
                                                {"curProgres3-1", 100.0f, {}}},
                                               "0.1.0", std::chrono::system_clock::now()));
  const auto taken = Voskara({"saves", "import", edge.string()});
  EXPECT_EQ(taken.exitCode, 0) << taken.err;
  EXPECT_NE(Dump().find("\"curGems\": 1000000000"), std::string::npos) << Dump();

  // The settings panel refuses the same file in the player's language, and the game plays on.
  const fs::path crafted = tmp / "crafted.json";
  test::WriteFile(crafted, prefs::savefile::Write({{"curGems", INT_MAX, {}}}, "0.1.0",
                                                  std::chrono::system_clock::now()));
  const nlohmann::json played = Play(
      "wait 1.2\ntap settings_bt\nwait 0.6\ntap import_save_bt\nwait 0.4\n"
      "tap import_path_field\ntype " +
      crafted.string() +
      "\ntap import_confirm_bt\n"
      "expect-text import_status_text The file holds values the game cannot take\n"
      "tap import_close_bt\nwait 1");
  EXPECT_EQ(played.value("curGems", 0), 1000000000);
}

// A typed path names one file to read, nothing more: not standard input, not a folder, not a
// pipe that would hold the game. Each is refused on the window, in the player's language, and
// the game goes on.
TEST_F(SavesTest, APathThatIsNoSaveFileIsRefusedUnreadInThePlayersLanguage) {
  Set("curGems", "5", "int");
  fs::create_directories(tmp / "folder");
  const fs::path fifo = tmp / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string script = "wait 1.2\ntap settings_bt\nwait 0.6\ntap import_save_bt\nwait 0.4\n";
  for (const std::string& path : {std::string("-"), (tmp / "folder").string(), fifo.string()})
    script += "clipboard " + path + "\ntap paste_bt\ntap import_confirm_bt\n" +
              "expect-text import_status_text The file cannot be read\n";
  script += "tap import_close_bt\nwait 1";
  EXPECT_EQ(Play(script).value("curGems", 0), 5);

  Set("CurrentLanguage", "7", "int");  // German
  const std::string file = (tmp / "save.json").string();
  ASSERT_EQ(Voskara({"saves", "export", file}).exitCode, 0);
  std::string text = test::ReadFile(file);
  text[text.find("\"value\":5") + 8] = '6';
  test::WriteFile(file, text);
  Play(
      "wait 1.2\ntap settings_bt\nwait 0.6\ntap import_save_bt\nwait 0.4\n"
      "tap import_path_field\ntype " +
      file +
      "\ntap import_confirm_bt\n"
      "expect-text import_status_text Nicht importiert\n"
      "expect-text import_status_text Prüfsumme stimmt nicht");
  EXPECT_NE(Dump().find("\"curGems\": 5"), std::string::npos);
}

// Confirmed, but the current save cannot be backed up first: nothing is replaced, and the game,
// back from its loader, says so instead of carrying on as if the import had happened.
TEST_F(SavesTest, AReplacementThatCannotBeMadeIsSaidAfterTheConfirmation) {
  Set("curGems", "42", "int", "other");
  const std::string file = (tmp / "other.json").string();
  ASSERT_EQ(Voskara({"saves", "export", file}, "other").exitCode, 0);
  Set("curGems", "5", "int");
  test::WriteFile(tmp / "data" / "backups", "a file where the folder should be");
  const nlohmann::json after =
      Play("clipboard " + file +
           "\nwait 1.2\ntap settings_bt\nwait 0.6\ntap import_save_bt\n"
           "wait 0.4\ntap paste_bt\ntap import_confirm_bt\nwait 0.4\ntap confirm_yes_bt\n"
           "wait 1.5\nexpect-text saveFailedWindow/title Nothing was replaced\n"
           "expect-text failed_detail_text could not back up the current save first\n"
           "tap failed_close_bt\nwait 0.5\ntap settings_bt\nwait 0.6\n"
           "expect-text save_title Your save");
  EXPECT_EQ(after.value("curGems", 0), 5);
}

TEST_F(SavesTest, ImportAndExportFromTheSettingsPanel) {
  Set("curGems", "42", "int", "other");
  const std::string file = (tmp / "other.json").string();
  ASSERT_EQ(Voskara({"saves", "export", file}, "other").exitCode, 0);
  std::string broken = test::ReadFile(file);
  broken.replace(broken.find("42"), 2, "43");
  test::WriteFile(tmp / "broken.json", broken);

  // A broken file, typed: refused on the window, nothing asked.
  Play(
      "wait 1.2\ntap settings_bt\nwait 0.6\ntap import_save_bt\nwait 0.4\n"
      "tap import_path_field\ntype " +
      (tmp / "broken.json").string() +
      "\n"
      "tap import_confirm_bt\nexpect-text import_status_text checksum\n"
      "tap import_close_bt");
  EXPECT_EQ(Dump().find("\"curGems\": 42"), std::string::npos);

  // A good one, pasted as a file manager copies it.
  const nlohmann::json after = Play(
      "clipboard file://" + file +
      "\nwait 1.2\ntap settings_bt\nwait 0.6\n"
      "tap import_save_bt\nwait 0.4\ntap paste_bt\ntap import_confirm_bt\nwait 0.4\n"
      "tap confirm_yes_bt\nwait 1\n"
      "tap settings_bt\nwait 0.6\ntap export_save_bt\nwait 0.4\ntap export_confirm_bt\n"
      "expect-text export_path_text " +
      (tmp / "data" / "exports").string() + "\nexpect-text export_path_text File: voskara-save-");
  EXPECT_EQ(after.value("curGems", 0), 42);
  ASSERT_TRUE(fs::is_directory(tmp / "data" / "exports"));
  const fs::path exported = fs::directory_iterator(tmp / "data" / "exports")->path();
  ASSERT_EQ(Voskara({"saves", "import", exported.string()}, "third").exitCode, 0);
  EXPECT_NE(Dump("third").find("\"curGems\": 42"), std::string::npos);
}

// Without --data-dir, as a player starts it: the export window says where the file will go
// before it is written, then names the folder and the file; the file is there and reads back.
TEST_F(SavesTest, TheExportWindowSaysWhereItWritesInTheDocumentsFolder) {
  const fs::path home = tmp / "home";
  fs::create_directories(home);
  const struct {
    std::optional<std::string> documents;  // XDG_DOCUMENTS_DIR
    std::string shown;                     // the folder as the window writes it
    fs::path folder;
  } cases[] = {
      {(home / "Dokumente").string(), "~/Dokumente/Voskara", home / "Dokumente" / "Voskara"},
      // No documents folder set: the desktop's tool names the home folder, so the data dir.
      {std::nullopt, "~/.local/share/voskara/exports", home / ".local/share/voskara/exports"},
  };
  for (const auto& c : cases) {
    const test::EnvChanges env = {{"HOME", home.string()},
                                  {"XDG_DATA_HOME", (home / ".local/share").string()},
                                  {"XDG_CONFIG_HOME", std::nullopt},
                                  {"XDG_DOCUMENTS_DIR", c.documents}};
    const fs::path script = tmp / "export.txt";
    test::WriteFile(script, fmt::format("wait 1.2\ntap settings_bt\nwait 0.6\n"
                                        "tap export_save_bt\nwait 0.4\n"
                                        "expect-text export_path_text Into the folder: {0}\n"
                                        "tap export_confirm_bt\n"
                                        "expect-text done_text Saved.\n"
                                        "expect-text export_path_text Folder: {0}\n"
                                        "expect-text export_path_text File: voskara-save-\n",
                                        c.shown));
    const auto r = RunVoskara({"--headless", "--script", script.string()}, env);
    ASSERT_EQ(r.exitCode, 0) << c.shown << ": " << r.err;
    ASSERT_TRUE(fs::is_directory(c.folder)) << c.folder;
    const fs::path file = fs::directory_iterator(c.folder)->path();
    EXPECT_EQ(file.filename().string().rfind("voskara-save-", 0), 0u) << file;
    const auto imported = Voskara({"saves", "import", file.string()}, "other");
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
  }
}

}  // namespace
}  // namespace vk::app
