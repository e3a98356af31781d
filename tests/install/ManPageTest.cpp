#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "install/InstallSupport.h"
#include "support/TempDir.h"

// The man page is written by hand, and --help comes from the program's option table; these
// tests keep the two saying the same, both ways, so neither can drift from the other.
namespace vk {
namespace {

namespace fs = std::filesystem;
using test::Capture;
using test::Quoted;

// The page as it is installed: compressed.
const fs::path kPage = fs::path(VOSKARA_BUILD_DIR) / "voskara.6.gz";

struct Help {
  std::vector<std::string> options;  // -h, --help, --seed, ...
  std::vector<std::string> positionals;
  std::vector<std::string> subcommands;
};

// Reads one --help: its sections list one item a line, two spaces in; longer descriptions go on
// to lines indented further.
Help ParseHelp(const std::string& text) {
  Help help;
  std::vector<std::string>* section = nullptr;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line == "Options:")
      section = &help.options;
    else if (line == "Positionals:")
      section = &help.positionals;
    else if (line == "Subcommands:")
      section = &help.subcommands;
    else if (line.empty() || line[0] != ' ')
      section = nullptr;
    if (!section || line.size() < 3 || line[0] != ' ' || line[1] != ' ' || line[2] == ' ') continue;
    const std::string first = line.substr(2, line.find(' ', 2) - 2);
    if (section == &help.options) {
      std::stringstream names(first);
      for (std::string name; std::getline(names, name, ',');) help.options.push_back(name);
    } else {
      section->push_back(first);
    }
  }
  return help;
}

struct Program {
  std::set<std::string> options;
  // "prefs set" -> its positionals, for every command that takes no further command.
  std::map<std::string, std::vector<std::string>> commands;
};

// Every --help the program has, from the top down through its commands.
void Walk(const std::string& path, const fs::path& scratch, Program& program) {
  const test::Ran ran =
      Capture(Quoted(VOSKARA_BINARY) + (path.empty() ? "" : " " + path) + " --help", scratch);
  ASSERT_EQ(ran.status, 0) << path << ": " << ran.text;
  const Help help = ParseHelp(ran.text);
  ASSERT_FALSE(help.options.empty()) << path << ": " << ran.text;
  program.options.insert(help.options.begin(), help.options.end());
  if (!path.empty() && help.subcommands.empty()) program.commands[path] = help.positionals;
  for (const std::string& sub : help.subcommands)
    Walk(path.empty() ? sub : path + " " + sub, scratch, program);
}

// The page as a reader sees it, one line per paragraph and tag (no hyphenation, a wide page).
std::string Rendered(const fs::path& scratch) {
  const test::Ran ran = Capture("{ LC_ALL=C.UTF-8 MANWIDTH=2000 man -P cat -E ascii --nh --nj -l " +
                                    Quoted(kPage) + " | col -b; }",
                                scratch);
  EXPECT_EQ(ran.status, 0) << ran.text;
  return ran.text;
}

bool HasWord(const std::string& text, const std::string& word) {
  const std::regex escaped(R"([.^$|()\[\]{}*+?\\])");
  const std::string pattern = std::regex_replace(word, escaped, R"(\$&)");
  return std::regex_search(text, std::regex("(^|[^A-Za-z0-9-])" + pattern + "([^A-Za-z0-9-]|$)"));
}

TEST(ManPageTest, EveryOptionAndCommandOfHelpIsInThePageAndNothingElse) {
  test::TempDir tmp;
  Program program;
  ASSERT_NO_FATAL_FAILURE(Walk("", tmp / "help.txt", program));
  // The walk itself must have found the program's commands, or the test proves nothing.
  ASSERT_TRUE(program.commands.contains("simulate"));
  ASSERT_TRUE(program.commands.contains("saves restore"));
  ASSERT_TRUE(program.options.contains("--ads-fill"));
  const std::string page = Rendered(tmp / "page.txt");
  ASSERT_NE(page.find("EXIT STATUS"), std::string::npos) << page;

  for (const std::string& option : program.options)
    EXPECT_TRUE(HasWord(page, option)) << option << " is missing from the man page";
  for (const auto& [command, positionals] : program.commands) {
    std::smatch line;
    const bool found = std::regex_search(
        page, line, std::regex("(^|\n)[ \t]*voskara " + command + "( [^\n]*)?(\n|$)"));
    EXPECT_TRUE(found) << "voskara " << command << " has no entry of its own in the man page";
    if (!found) continue;
    for (const std::string& positional : positionals)
      EXPECT_TRUE(HasWord(line.str(), positional))
          << "voskara " << command << " takes " << positional << ": " << line.str();
  }

  // And nothing the program does not have: an option or a command taken away stays out of it.
  std::smatch found;
  for (std::string rest = page;
       std::regex_search(rest, found, std::regex(R"((^|[^A-Za-z0-9-])(--?[a-z][a-z-]*))"));
       rest = found.suffix())
    EXPECT_TRUE(program.options.contains(found[2].str()))
        << found[2] << " is in the man page but not in --help";
  for (std::string rest = page;
       std::regex_search(rest, found, std::regex(R"((^|\n)[ \t]*voskara ((?:[a-z]+ ?)+))"));
       rest = found.suffix()) {
    std::string command = found[2];
    while (command.ends_with(' ')) command.pop_back();
    EXPECT_TRUE(program.commands.contains(command))
        << "voskara " << command << " is in the man page but is no command of the program";
  }
}

// The statuses a caller can see are the program's own list, every one and only those.
TEST(ManPageTest, TheExitStatusSectionListsTheProgramsExitCodes) {
  test::TempDir tmp;
  const std::string header = test::Read(fs::path(VOSKARA_SOURCE_DIR) / "src/app/ExitCode.h");
  std::set<int> codes;
  std::smatch found;
  for (std::string rest = header;
       std::regex_search(rest, found, std::regex(R"(kExit\w+\s*=\s*(\d+))")); rest = found.suffix())
    codes.insert(std::stoi(found[1]));
  ASSERT_TRUE(std::regex_search(header, found, std::regex(R"(return\s+(\d+)\s*\+\s*signal)")))
      << "the exit after a signal";
  codes.insert(std::stoi(found[1]));
  ASSERT_GE(codes.size(), 4u) << header;

  const test::Ran source = Capture("gzip -dc " + Quoted(kPage), tmp / "voskara.6");
  ASSERT_EQ(source.status, 0) << source.text;
  const size_t start = source.text.find("\n.SH EXIT STATUS\n");
  ASSERT_NE(start, std::string::npos);
  const size_t end = source.text.find("\n.SH ", start + 1);
  const std::string section = source.text.substr(start, end - start);
  // Each status is the tag of a .TP paragraph.
  std::set<int> listed;
  for (std::string rest = section;
       std::regex_search(rest, found, std::regex(R"(\n\.TP\n[^\n]*?(\d+))")); rest = found.suffix())
    listed.insert(std::stoi(found[1]));
  EXPECT_EQ(listed, codes) << section;
}

// What lintian runs on the page, and it must say nothing.
TEST(ManPageTest, ManRendersThePageWithoutWarnings) {
  test::TempDir tmp;
  const test::Ran ran = Capture(
      "{ LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 "
      "-l -Tutf8 -Z " +
          Quoted(kPage) + " 2>&1 >/dev/null; }",
      tmp / "warnings.txt");
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.text, "");
}

}  // namespace
}  // namespace vk
