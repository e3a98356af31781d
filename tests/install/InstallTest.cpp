#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "golden/ImageDiff.h"
#include "support/TempDir.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

// Our own paths under a fresh temp dir, so a shell line is safe here.
int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

size_t Colours(const golden::Image& image) {
  std::set<uint32_t> seen;
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
    seen.insert(uint32_t(image.rgba[i]) << 16 | uint32_t(image.rgba[i + 1]) << 8 |
                image.rgba[i + 2]);
  return seen.size();
}

// Runs a game binary from `cwd` with none of the build's hints about where its content lies.
int Play(const fs::path& binary, const fs::path& cwd, const fs::path& script,
         const fs::path& dataDir, const fs::path& log) {
  return Shell("cd " + Quoted(cwd) +
               " && env -u VOSKARA_ASSETS SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
               Quoted(binary) + " --script " + Quoted(script) + " --data-dir " + Quoted(dataDir) +
               " > " + Quoted(log) + " 2>&1");
}

// The installed tree stands on its own: run from another folder, the game plays and draws its
// screen with its fonts and sprites, as the build tree's game does.
TEST(InstallTest, TheInstalledGamePlaysAndDrawsFromAnotherFolder) {
  test::TempDir tmp;
  const fs::path prefix = tmp / "prefix";
  const fs::path log = tmp / "install.log";
  ASSERT_EQ(Shell(std::string(CMAKE_COMMAND) + " --install " + Quoted(VOSKARA_BUILD_DIR) +
                  " --prefix " + Quoted(prefix) + " > " + Quoted(log) + " 2>&1"),
            0)
      << Read(log);
  for (const char* file : {"bin/voskara", "share/voskara/Localizations/Localization.json",
                           "share/voskara/Sprites/sprites.json", "share/voskara/Sounds/ammo.wav",
                           "share/applications/voskara.desktop", "share/man/man6/voskara.6"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  EXPECT_NE(Read(prefix / "share/applications/voskara.desktop").find("Exec=voskara"),
            std::string::npos);
  std::string error;
  const auto icon =
      golden::LoadPng(prefix / "share/icons/hicolor/256x256/apps/voskara.png", &error);
  ASSERT_TRUE(icon) << error;
  EXPECT_EQ(icon->width, 256);
  EXPECT_EQ(icon->height, 256);
  EXPECT_EQ(icon->At(0, 0)[3], 0) << "the corners are see-through";
  EXPECT_GE(Colours(*icon), 5u) << "the card, its face, the gun and the coin";

  // A copy of the whole tree elsewhere still works: nothing points back at the first prefix.
  const fs::path moved = tmp / "moved";
  fs::copy(prefix, moved, fs::copy_options::recursive);
  fs::remove_all(prefix);
  const fs::path elsewhere = tmp / "elsewhere";
  fs::create_directories(elsewhere);
  const fs::path script = tmp / "shot.txt";
  // Before the first frame: a window's frames follow the real clock, so any later picture would
  // depend on how busy the machine is. Fonts and sprites are there from the start.
  std::ofstream(script) << "screenshot " << (tmp / "installed.png").string() << "\n";
  ASSERT_EQ(Play(moved / "bin/voskara", elsewhere, script, tmp / "data", tmp / "installed.log"), 0)
      << Read(tmp / "installed.log");
  std::ofstream(script) << "screenshot " << (tmp / "built.png").string() << "\n";
  ASSERT_EQ(Play(VOSKARA_BINARY, elsewhere, script, tmp / "data2", tmp / "built.log"), 0)
      << Read(tmp / "built.log");

  // And it plays headless from there: a minute of frames, the earnings saved in its store.
  ASSERT_EQ(Shell("cd " + Quoted(elsewhere) + " && env -u VOSKARA_ASSETS " +
                  Quoted(moved / "bin/voskara") + " --headless --seconds 60 --data-dir " +
                  Quoted(tmp / "played") + " > " + Quoted(tmp / "played.log") + " 2>&1 && " +
                  Quoted(moved / "bin/voskara") + " prefs get curMoney --data-dir " +
                  Quoted(tmp / "played") + " > " + Quoted(tmp / "money.txt") + " 2>&1"),
            0)
      << Read(tmp / "played.log") << Read(tmp / "money.txt");
  EXPECT_GT(std::stod(Read(tmp / "money.txt")), 0) << Read(tmp / "money.txt");

  const auto installed = golden::LoadPng(tmp / "installed.png", &error);
  const auto built = golden::LoadPng(tmp / "built.png", &error);
  ASSERT_TRUE(installed && built) << error;
  EXPECT_GT(Colours(*installed), 200u) << "text and sprites are drawn";
  const golden::Tolerance tolerance;
  const golden::Comparison same = golden::Compare(*built, *installed, tolerance);
  EXPECT_TRUE(same.Passes(tolerance)) << same.Describe(*built, *installed);
  // And a game without its content says so rather than drawing nothing.
  fs::remove_all(moved / "share/voskara");
  EXPECT_NE(Play(moved / "bin/voskara", elsewhere, script, tmp / "data3", tmp / "bare.log"), 0);
}

}  // namespace
}  // namespace vk
