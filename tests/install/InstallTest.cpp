#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "golden/ImageDiff.h"
#include "install/InstallSupport.h"
#include "support/TempDir.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::Capture;
using test::Install;
using test::Quoted;
using test::Read;
using test::Shell;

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
  const test::Ran install = Install(prefix, tmp / "install.log");
  ASSERT_EQ(install.status, 0) << install.text;
  for (const char* file :
       {"bin/voskara", "share/voskara/Localizations/Localization.json",
        "share/voskara/Sprites/sprites.json", "share/voskara/Sounds/ammo.wav",
        "share/applications/voskara.desktop", "share/man/man6/voskara.6.gz",
        "share/metainfo/example.voskara.voskara.metainfo.xml", "share/doc/voskara/copyright",
        "share/doc/voskara/changelog.gz", "share/icons/hicolor/scalable/apps/voskara.svg"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  EXPECT_NE(Read(prefix / "share/applications/voskara.desktop").find("Exec=voskara"),
            std::string::npos);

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

  // The package puts the program in games/ rather than bin/: one level down all the same, so it
  // finds the same content.
  fs::create_directories(moved / "games");
  fs::copy_file(moved / "bin/voskara", moved / "games/voskara");
  const test::Ran fromGames = Capture(
      "cd " + Quoted(elsewhere) + " && env -u VOSKARA_ASSETS " + Quoted(moved / "games/voskara") +
          " --headless --seconds 2 --data-dir " + Quoted(tmp / "games-data"),
      tmp / "games.log");
  EXPECT_EQ(fromGames.status, 0) << fromGames.text;

  std::string error;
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

// Every size a desktop asks for, drawn at that size (not scaled), and the scalable icon the same
// picture as the largest.
TEST(InstallTest, TheIconsComeAtEverySizeAndAsVectorsOfTheSamePicture) {
  test::TempDir tmp;
  const fs::path prefix = tmp / "prefix";
  const test::Ran install = Install(prefix, tmp / "install.log");
  ASSERT_EQ(install.status, 0) << install.text;
  const fs::path icons = prefix / "share/icons/hicolor";
  std::string error;
  for (int size : {48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const auto icon = golden::LoadPng(icons / folder / "apps/voskara.png", &error);
    ASSERT_TRUE(icon) << error;
    EXPECT_EQ(icon->width, size);
    EXPECT_EQ(icon->height, size);
    EXPECT_EQ(icon->At(0, 0)[3], 0) << "the corners are see-through";
    EXPECT_EQ(icon->At(size / 2, size / 2)[3], 255) << "the card is solid";
    EXPECT_GE(Colours(*icon), 5u) << "the card, its face, the gun and the coin";
  }
  const auto raster = golden::LoadPng(icons / "256x256/apps/voskara.png", &error);
  ASSERT_TRUE(raster) << error;
  // SDL_image reads SVG too, drawn at the size the file gives: 256, as the raster one.
  const auto vector = golden::LoadPng(icons / "scalable/apps/voskara.svg", &error);
  ASSERT_TRUE(vector) << error;
  ASSERT_EQ(vector->width, 256);
  ASSERT_EQ(vector->height, 256);
  // The vector one is anti-aliased and the raster one is not, so they are compared away from
  // the edges: wherever the raster icon is one colour for two pixels all round, the vector one
  // must have that colour too (the two rasterisers may place an edge half a pixel apart).
  int64_t inside = 0, differing = 0;
  for (int y = 2; y < 254; ++y)
    for (int x = 2; x < 254; ++x) {
      const uint8_t* here = raster->At(x, y);
      bool flat = true;
      for (int dy = -2; dy <= 2 && flat; ++dy)
        for (int dx = -2; dx <= 2 && flat; ++dx)
          flat = std::equal(here, here + 4, raster->At(x + dx, y + dy));
      if (!flat) continue;
      ++inside;
      const uint8_t* there = vector->At(x, y);
      for (int c = 0; c < 4; ++c)
        if (std::abs(int(here[c]) - int(there[c])) > 8) {
          ++differing;
          ADD_FAILURE_AT(__FILE__, __LINE__) << "differs at " << x << "," << y;
          break;
        }
      if (differing > 5) return;
    }
  EXPECT_GT(inside, 256 * 256 * 7 / 10) << "most of the icon is away from an edge";
}

// The version lives in CMakeLists.txt; every file that repeats it for a package or a software
// centre must follow it, and the package's documents must be in the shape Debian's tools read.
TEST(InstallTest, ThePackageDocumentsNameTheProgramsVersion) {
  test::TempDir tmp;
  const fs::path prefix = tmp / "prefix";
  const test::Ran install = Install(prefix, tmp / "install.log");
  ASSERT_EQ(install.status, 0) << install.text;
  const test::Ran version = Capture(Quoted(VOSKARA_BINARY) + " --version", tmp / "version.txt");
  ASSERT_EQ(version.status, 0) << version.text;
  const std::string v = version.text.substr(0, version.text.find('\n'));
  ASSERT_TRUE(!v.empty() && v.find_first_not_of("0123456789.") == std::string::npos &&
              std::count(v.begin(), v.end(), '.') == 2)
      << v;

  const test::Ran changelog =
      Capture("gzip -dc " + Quoted(prefix / "share/doc/voskara/changelog.gz"), tmp / "changelog");
  ASSERT_EQ(changelog.status, 0) << changelog.text;
  EXPECT_TRUE(changelog.text.starts_with("voskara (" + v + ") ")) << changelog.text;
  EXPECT_NE(changelog.text.find("\n -- "), std::string::npos) << "a signed-off entry";

  const test::Ran man =
      Capture("gzip -dc " + Quoted(prefix / "share/man/man6/voskara.6.gz"), tmp / "voskara.6");
  ASSERT_EQ(man.status, 0) << man.text;
  EXPECT_NE(man.text.find("\"Voskara " + v + "\""), std::string::npos)
      << man.text.substr(0, man.text.find('\n'));

  const std::string metainfo = Read(prefix / "share/metainfo/example.voskara.voskara.metainfo.xml");
  EXPECT_NE(metainfo.find("<release version=\"" + v + "\""), std::string::npos);
  EXPECT_NE(metainfo.find("<id>example.voskara.voskara</id>"), std::string::npos)
      << "the id is the file's name";
  const std::string tag = "<launchable type=\"desktop-id\">";
  const size_t launchable = metainfo.find(tag);
  ASSERT_NE(launchable, std::string::npos);
  const size_t from = launchable + tag.size();
  const std::string desktop = metainfo.substr(from, metainfo.find('<', from) - from);
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/applications" / desktop)) << desktop;

  const std::string copyright = Read(prefix / "share/doc/voskara/copyright");
  EXPECT_TRUE(copyright.starts_with(
      "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
  EXPECT_NE(copyright.find("\nLicense: Expat\n"), std::string::npos);
}

}  // namespace
}  // namespace vk
