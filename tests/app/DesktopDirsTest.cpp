/*
 * Tables of cases check which folder the cache, the screenshots and the exports go to, given a
 * data dir, an environment and, for the last two, the answer of a folder tool. Environment and
 * tool answer are passed in as callables, so these tests depend neither on the machine's variables
 * nor on a process. The last test runs the real tool instead, so it has to change this process's
 * environment and put it back.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/DesktopDirs.h"
#include "support/TempDir.h"

namespace vk::app {
namespace {

namespace fs = std::filesystem;

// The callable keeps its own copy of the map, so a temporary may be passed. The pointers it
// returns point into that copy and last no longer than it does. An unset variable gives nullptr
// and an empty one "", as getenv does.
EnvLookup Env(const std::map<std::string, std::string>& vars) {
  return [vars](const char* name) -> const char* {
    const auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(DesktopDirsTest, TheCacheGoesWhereTheDesktopKeepsCachesUnlessTheRunNamesItsDataDir) {
  const fs::path data = "/data/voskara";
  // The flag's value is not the path expected: with "/d" given the result is still `data`. An
  // empty or relative XDG_CACHE_HOME counts as unset and HOME is used; with neither variable there
  // is no cache dir.
  const struct {
    std::optional<std::string> flag;
    std::map<std::string, std::string> env;
    std::optional<fs::path> want;
  } cases[] = {
      {std::nullopt, {{"XDG_CACHE_HOME", "/c"}, {"HOME", "/h"}}, fs::path("/c/voskara")},
      {std::nullopt, {{"HOME", "/h"}}, fs::path("/h/.cache/voskara")},
      {std::nullopt, {{"XDG_CACHE_HOME", "rel"}, {"HOME", "/h"}}, fs::path("/h/.cache/voskara")},
      {std::nullopt, {{"XDG_CACHE_HOME", ""}, {"HOME", "/h"}}, fs::path("/h/.cache/voskara")},
      {std::nullopt, {}, std::nullopt},
      {"/d", {{"XDG_CACHE_HOME", "/c"}}, data},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResolveCacheDir(c.flag, data, Env(c.env)), c.want)
        << (c.env.count("XDG_CACHE_HOME") ? c.env.at("XDG_CACHE_HOME") : "-");
}

TEST(DesktopDirsTest, ScreenshotsGoToThePicturesFolderElseTheDataDir) {
  const fs::path data = "/data/voskara";
  // Stands in for the tool whatever folder it is asked for; nullopt plays a tool that fails.
  const auto answers = [](std::optional<std::string> answer) {
    return [answer](const char*) { return answer; };
  };
  // An absolute variable beats the tool, while a relative one is passed over: "rel" with the
  // answer "/h/Pics" gives "/h/Pics/Voskara".
  const struct {
    std::map<std::string, std::string> env;
    std::optional<std::string> toolSays;
    fs::path want;
  } cases[] = {
      {{{"XDG_PICTURES_DIR", "/p"}, {"HOME", "/h"}}, "/h/Bilder", "/p/Voskara"},
      {{{"HOME", "/h"}}, "/h/Bilder", "/h/Bilder/Voskara"},
      {{{"HOME", "/h"}}, "/h", data / "screenshots"},   // none set: the tool names home
      {{{"HOME", "/h"}}, "/h/", data / "screenshots"},  // the same, with a slash
      {{{"HOME", "/h"}}, std::nullopt, data / "screenshots"},
      {{{"HOME", "/h"}}, "Pictures", data / "screenshots"},  // not a path
      {{{"XDG_PICTURES_DIR", "rel"}, {"HOME", "/h"}}, "/h/Pics", "/h/Pics/Voskara"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResolveScreenshotsDir(data, Env(c.env), answers(c.toolSays)), c.want)
        << c.toolSays.value_or("(fails)");
}

TEST(DesktopDirsTest, ExportsGoToTheDocumentsFolderUnlessTheRunNamesItsDataDir) {
  const fs::path data = "/data/voskara";
  // Answers for DOCUMENTS alone, so asking for another folder would fail the rows that expect
  // "/h/Dokumente".
  const auto answers = [](std::optional<std::string> answer) {
    return [answer](const char* name) {
      return std::string_view(name) == "DOCUMENTS" ? answer : std::nullopt;
    };
  };
  const struct {
    std::optional<std::string> flag;
    std::map<std::string, std::string> env;
    std::optional<std::string> toolSays;
    fs::path want;
  } cases[] = {
      {std::nullopt, {{"XDG_DOCUMENTS_DIR", "/d"}, {"HOME", "/h"}}, "/h/Dokumente", "/d/Voskara"},
      {std::nullopt, {{"HOME", "/h"}}, "/h/Dokumente", "/h/Dokumente/Voskara"},
      {std::nullopt, {{"HOME", "/h"}}, "/h", data / "exports"},  // none set: the tool names home
      {std::nullopt, {{"HOME", "/h"}}, std::nullopt, data / "exports"},
      {std::nullopt, {{"XDG_DOCUMENTS_DIR", "rel"}, {"HOME", "/h"}}, "Docs", data / "exports"},
      // The pictures folder is not the documents folder.
      {std::nullopt, {{"XDG_PICTURES_DIR", "/p"}, {"HOME", "/h"}}, std::nullopt, data / "exports"},
      {"/data/voskara", {{"XDG_DOCUMENTS_DIR", "/d"}}, "/h/Dokumente", data / "exports"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResolveExportsDir(c.flag, data, Env(c.env), answers(c.toolSays)), c.want)
        << c.toolSays.value_or("(fails)");
}

// The desktop's own tool, run for real against a home of the test's: it reads the user-dirs file
// of XDG_CONFIG_HOME.
TEST(DesktopDirsTest, TheDesktopToolIsAskedForTheFolder) {
  if (system("command -v xdg-user-dir >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdg-user-dir";
  test::TempDir home;
  fs::create_directories(home / "config");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // tool reads it. $HOME is written as it stands, for the tool to expand.
  std::ofstream(home / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/My Pictures\"\n";
  const std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
  const char* oldConfig = getenv("XDG_CONFIG_HOME");
  // Copied before setenv, which may invalidate what getenv returned; afterwards `oldConfig` just
  // tells whether the variable was set.
  const std::string keptConfig = oldConfig ? oldConfig : "";
  setenv("HOME", home.Path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  const std::optional<std::string> pictures = RunXdgUserDir("PICTURES");
  setenv("HOME", oldHome.c_str(), 1);
  if (oldConfig)
    setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(pictures, (home / "My Pictures").string());
}

}  // namespace
}  // namespace vk::app
