#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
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

bool WordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
}

// `word` standing alone in `text`, not as a piece of a longer option or name.
bool HasWord(const std::string& text, const std::string& word) {
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const size_t end = at + word.size();
    if ((at == 0 || !WordChar(text[at - 1])) && (end == text.size() || !WordChar(text[end])))
      return true;
  }
  return false;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const size_t start = line.find_first_not_of(" \t");
    lines.push_back(start == std::string::npos ? "" : line.substr(start));
  }
  return lines;
}

// Every -x and --name in the text.
std::set<std::string> Options(const std::string& text) {
  std::set<std::string> options;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '-' || (i > 0 && WordChar(text[i - 1]))) continue;
    size_t j = i + 1;
    if (j < text.size() && text[j] == '-') ++j;
    if (j >= text.size() || !std::islower(static_cast<unsigned char>(text[j]))) continue;
    while (j < text.size() && (std::islower(static_cast<unsigned char>(text[j])) || text[j] == '-'))
      ++j;
    options.insert(text.substr(i, j - i));
    i = j;
  }
  return options;
}

// The command of a line that starts "voskara prefs set KEY ...": "prefs set".
std::string CommandOf(const std::string& line) {
  if (!line.starts_with("voskara ")) return {};
  std::string command;
  std::istringstream words(line.substr(8));
  for (std::string word; words >> word;) {
    if (!std::all_of(word.begin(), word.end(),
                     [](char c) { return std::islower(static_cast<unsigned char>(c)); }))
      break;
    command += (command.empty() ? "" : " ") + word;
  }
  return command;
}

// The first whole number in `text`, or -1.
int FirstNumber(const std::string& text) {
  const size_t at = text.find_first_of("0123456789");
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at);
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
  const std::vector<std::string> lines = Lines(page);
  for (const auto& [command, positionals] : program.commands) {
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return CommandOf(l) == command; });
    EXPECT_NE(line, lines.end()) << "voskara " << command
                                 << " has no entry of its own in the man page";
    if (line == lines.end()) continue;
    for (const std::string& positional : positionals)
      EXPECT_TRUE(HasWord(*line, positional))
          << "voskara " << command << " takes " << positional << ": " << *line;
  }

  // And nothing the program does not have: an option or a command taken away stays out of it.
  for (const std::string& option : Options(page))
    EXPECT_TRUE(program.options.contains(option))
        << option << " is in the man page but not in --help";
  for (const std::string& line : lines) {
    const std::string command = CommandOf(line);
    if (command.empty()) continue;
    EXPECT_TRUE(program.commands.contains(command))
        << "voskara " << command << " is in the man page but is no command of the program";
  }
}

// The statuses a caller can see are the program's own list, every one and only those.
TEST(ManPageTest, TheExitStatusSectionListsTheProgramsExitCodes) {
  test::TempDir tmp;
  const std::string header = test::Read(fs::path(VOSKARA_SOURCE_DIR) / "src/app/ExitCode.h");
  std::set<int> codes;
  bool signal = false;
  for (const std::string& line : Lines(header)) {
    if (line.starts_with("kExit") && line.find('=') != std::string::npos)
      codes.insert(FirstNumber(line.substr(line.find('='))));
    if (line.starts_with("return ") && line.ends_with("+ signal;")) {
      codes.insert(FirstNumber(line));
      signal = true;
    }
  }
  ASSERT_TRUE(signal) << "the exit after a signal";
  ASSERT_GE(codes.size(), 4u) << header;

  const test::Ran source = Capture("gzip -dc " + Quoted(kPage), tmp / "voskara.6");
  ASSERT_EQ(source.status, 0) << source.text;
  const size_t start = source.text.find("\n.SH EXIT STATUS\n");
  ASSERT_NE(start, std::string::npos);
  const size_t end = source.text.find("\n.SH ", start + 1);
  const std::string section = source.text.substr(start, end - start);
  // Each status is the tag of a .TP paragraph.
  std::set<int> listed;
  const std::vector<std::string> lines = Lines(section);
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i] == ".TP") listed.insert(FirstNumber(lines[i + 1]));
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
