/*
 * Runs the real program on input it must refuse and checks the exit code, the single error line
 * and the words in it. Two parameterised suites share that shape: one breaks a file in a copy of
 * the assets and points the program at the copy, the other hands it scripts and a log path it
 * cannot use. Each case is a row of data with its own expected text, so a new case needs a row and
 * no new test body.
 */
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"

namespace vk::app {
namespace {

namespace fs = std::filesystem;
using test::IsOneErrorLine;
using test::RunVoskara;

struct BrokenContent {
  const char* name;
  // Gets the root of the test's own copy of the assets, so it may edit or remove files in place.
  std::function<void(const fs::path& assets)> breakIt;
  std::string says;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would print the struct as raw bytes.
void PrintTo(const BrokenContent& c, std::ostream* out) {
  *out << c.name;
}

class BrokenContentTest : public ::testing::TestWithParam<BrokenContent> {};

// A broken content file stops the start with one line naming it, before the save is touched.
TEST_P(BrokenContentTest, StopsTheStartNamingTheFile) {
  test::TempDir tmp;
  const fs::path assets = tmp / "assets";
  fs::copy(VOSKARA_ASSETS_FOR_TESTS, assets, fs::copy_options::recursive);
  GetParam().breakIt(assets);
  const auto r = RunVoskara({"--headless", "--seconds", "1", "--data-dir", (tmp / "d").string()},
                            {{"VOSKARA_ASSETS", assets.string()}});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
  EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
}

const fs::path kTable = fs::path("Localizations") / "Localization.json";

INSTANTIATE_TEST_SUITE_P(
    Content, BrokenContentTest,
    ::testing::Values(
        BrokenContent{"MissingTable", [](const fs::path& a) { fs::remove(a / kTable); },
                      "Localization is missing"},
        BrokenContent{"TruncatedTable",
                      [](const fs::path& a) {
                        const std::string text = test::ReadFile(a / kTable);
                        test::WriteFile(a / kTable, text.substr(0, text.size() / 2));
                      },
                      "the translation table is broken: "},
        BrokenContent{"BadByteInARow",
                      [](const fs::path& a) {
                        std::string text = test::ReadFile(a / kTable);
                        const size_t at = text.find("Zeitreise");
                        // Without this check a missing word would give npos, npos + 1 wraps to 0,
                        // and the first byte of the table would be damaged instead.
                        ASSERT_NE(at, std::string::npos);
                        // The byte 0xff never occurs in UTF-8. It replaces one letter and adds no
                        // line break, so the row and line expected below are those of the first
                        // "Zeitreise" in the shipped table; rows added above it move both numbers.
                        text[at + 1] = '\xff';
                        test::WriteFile(a / kTable, text);
                      },
                      "Localization.json is not valid JSON at row 3 (index 2), line 30: "},
        BrokenContent{"PriceBelowZero",
                      [](const fs::path& a) {
                        const fs::path file = a / "Guns" / "catalogue.json";
                        nlohmann::json doc = nlohmann::json::parse(test::ReadFile(file));
                        // The indices are the ones the message names, both counted from zero:
                        // guns[1] is "gun 1" and parts[0] is "part 0".
                        doc["guns"][1]["parts"][0]["priceUpgrade"] = -100;
                        test::WriteFile(file, doc.dump());
                      },
                      "catalogue.json: gun 1 \"R2-D2\": part 0: \"priceUpgrade\" must not be "
                      "below 0"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCommandLine {
  const char* name;
  std::vector<std::string> args;  // "$T" is the temp dir
  int exitCode;
  std::string says;
};

void PrintTo(const BadCommandLine& c, std::ostream* out) {
  *out << c.name;
}

class BadCommandLineTest : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(BadCommandLineTest, IsOneEscapedLineAndAnExitCode) {
  test::TempDir tmp;
  fs::create_directory(tmp / "folder");
  // An unknown command made of terminal escapes, on a line far longer than any message.
  test::WriteFile(tmp / "escapes.txt",
                  "wait 0.1\n\x1b]0;owned\x07\x1b[2J" + std::string(100000, 'x') + "\n");
  std::vector<std::string> args;
  for (std::string a : GetParam().args) {
    // Only a leading "$T" is replaced: "$T/folder" loses its first two characters and becomes the
    // temp path followed by "/folder".
    if (a.starts_with("$T")) a = tmp.Path().string() + a.substr(2);
    args.push_back(a);
  }
  args.insert(args.end(), {"--data-dir", (tmp / "d").string()});
  const auto r = RunVoskara(args);
  EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.err;
  EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
  EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
  // The escape character must reach the terminal spelled out as \x1b, not as the raw byte, and the
  // line of 100000 letters must be cut to fit the limit below.
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
  EXPECT_LT(r.err.size(), 600u);
}

// On Linux /dev/zero can be read without end, so the size limit has to stop the read, and
// /dev/full fails writes as a full disk does. A script that cannot be loaded gives exit code 2; a
// bad command inside one, or an unusable log, gives 1.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadCommandLineTest,
    ::testing::Values(BadCommandLine{"ScriptIsAFolder",
                                     {"--headless", "--script", "$T/folder"},
                                     2,
                                     "folder: it is a folder"},
                      BadCommandLine{"ScriptNeverEnds",
                                     {"--headless", "--script", "/dev/zero"},
                                     2,
                                     "it is larger than 1048576 bytes"},
                      BadCommandLine{
                          "ScriptOfEscapes",
                          {"--headless", "--script", "$T/escapes.txt"},
                          1,
                          "escapes.txt:2: unknown command \"\\x1b]0;owned\\x07\\x1b[2Jxxx"},
                      BadCommandLine{"LogTakesNothing",
                                     {"--headless", "--seconds", "1", "--log", "/dev/full"},
                                     1,
                                     "cannot write the log file /dev/full"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vk::app
