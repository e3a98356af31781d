// Golden screenshots of the real main scene, drawn by the game's own window loop into a hidden
// 540 × 960 software window, one frame of exactly 1/60 s at a time, on a fresh data dir with a
// fixed seed and a fixed wall clock.
//
// A look that changed on purpose is taken over by writing the goldens again, from the repository
// root (then look at every tests/golden/*.png before committing them):
//
//   VOSKARA_UPDATE_GOLDEN=1 ctest --test-dir build -R test_golden
//
// (after `cmake --build build --target test_golden`, if the test program is not built yet).
//
// On a mismatch the test writes <name>.actual.png and <name>.diff.png (changed pixels in red)
// into golden-out/ beside the test program and prints both paths.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "app/AdsCommands.h"
#include "app/App.h"
#include "app/SavesCommand.h"
#include "app/Script.h"
#include "app/Session.h"
#include "app/WindowLoop.h"
#include "golden/ImageDiff.h"
#include "platform/audio/AudioSystem.h"
#include "platform/culture/CultureInfo.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/Ads.h"
#include "scenes/Scenes.h"
#include "support/GameWindow.h"
#include "support/TempDir.h"

namespace vk::golden {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr uint64_t kSeed = 1;
// 2026-12-22 12:00 local: any fixed instant will do, as long as it never moves.
constexpr int64_t kWallClockMillis = 1797940800000;
// Frames are counted, not timed: each one is a sixtieth of a second.
constexpr uint64_t kTicksPerSecond = 60;

bool Updating() {
  const char* v = std::getenv("VOSKARA_UPDATE_GOLDEN");
  return v && std::string_view(v) == "1";
}

std::filesystem::path OutDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (ec ? std::filesystem::current_path() : exe.parent_path()) / "golden-out";
}

// Draws only for the picture: the loop's own frame-by-frame drawing would cost a full software
// render per frame and show nothing a test looks at, as the picture is drawn afresh from the
// state the script stands at.
class ShotPainter : public app::FramePainter {
 public:
  explicit ShotPainter(render::Renderer& renderer) : renderer_(renderer) {}
  void Draw(engine::Engine& engine, int pixelWidth, int pixelHeight) override {
    pending_ = Pending{&engine, pixelWidth, pixelHeight};
  }
  bool SaveScreenshot(const std::filesystem::path& png, std::string* error) override {
    if (!pending_) {
      *error = "nothing drawn yet";
      return false;
    }
    renderer_.Draw(*pending_->engine, pending_->width, pending_->height);
    return renderer_.SaveScreenshot(png, error);
  }

 private:
  struct Pending {
    engine::Engine* engine;
    int width, height;
  };
  render::Renderer& renderer_;
  std::optional<Pending> pending_;
};

// What the program does on start, in its order, with the machine-dependent parts pinned: the
// renderer comes first so the scene lays its text out with the real fonts.
class GoldenScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(window_.Open(dir_ / "data", kWidth, kHeight, &error)) << error;
    // The window's look: it draws at twice its size wherever the renderer is accelerated.
    window_.renderer->SetSupersampling(2);
    painter_.emplace(*window_.renderer);
    app::Script::ResetStatics();
    app::RegisterAdsCommands();
    app::RegisterTextCommands();
    culture::SetCurrent(*culture::Find("en-US"));
    engine_.emplace(kSeed);
    engine_->wallClock.SetFixed(kWallClockMillis);
    sdk::SetAdsSettingsOverrides(std::nullopt, std::nullopt);
  }

  void TearDown() override {
    loop_.reset();
    engine_.reset();
    painter_.reset();
    window_.Close();
    app::Script::ResetStatics();
    culture::SetCurrent(culture::Invariant());
  }

  // Values a saved game would have, written before the scene reads them.
  prefs::Store& Store() { return window_.session->GetStore(); }

  void Start() {
    std::string error;
    ASSERT_TRUE(app::LoadGame(*engine_, &error)) << error;
    loop_.emplace(*engine_, std::nullopt, window_.target->Window(), window_.target->Renderer(),
                  *painter_,
                  app::FrameClock{[this] { return ++ticks_; }, kTicksPerSecond});
  }

  // Runs the script, then takes the picture through its own "screenshot" line, as a tester's
  // script would, and holds it against tests/golden/<name>.png.
  void ExpectScreen(std::string_view script, const std::string& name) {
    const std::filesystem::path shot = dir_ / (name + ".png");
    const std::string text = fmt::format("{}\nscreenshot {}\n", script, shot.string());
    const app::Script::Result r = app::Script::FromText(text, name + ".txt").Run(*loop_);
    ASSERT_EQ(r.status, app::Script::Status::Finished) << r.message;
    std::string error;
    const auto actual = LoadPng(shot, &error);
    ASSERT_TRUE(actual) << error;

    const std::filesystem::path golden =
        std::filesystem::path(VOSKARA_GOLDEN_DIR) / (name + ".png");
    if (Updating()) {
      std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
      std::cout << "VOSKARA_UPDATE_GOLDEN=1: wrote " << golden.string() << '\n';
      return;
    }
    if (!std::filesystem::exists(golden))
      FAIL() << "no golden " << golden.string()
             << "; to make it, run from the repository root: VOSKARA_UPDATE_GOLDEN=1 ctest "
                "--test-dir build -R test_golden";
    const auto expected = LoadPng(golden, &error);
    ASSERT_TRUE(expected) << error;
    const Tolerance tolerance;
    const Comparison c = Compare(*expected, *actual, tolerance);
    if (c.Passes(tolerance)) return;
    ADD_FAILURE() << name << ": " << c.Describe(*expected, *actual) << WriteEvidence(name, shot, c);
  }

 private:
  static std::string WriteEvidence(const std::string& name, const std::filesystem::path& shot,
                                   const Comparison& c) {
    std::error_code ec;
    const std::filesystem::path out = OutDir();
    std::filesystem::create_directories(out, ec);
    const std::filesystem::path actual = out / (name + ".actual.png");
    const std::filesystem::path diff = out / (name + ".diff.png");
    std::string note;
    std::filesystem::copy_file(shot, actual, std::filesystem::copy_options::overwrite_existing, ec);
    note += ec ? fmt::format("\n  cannot write {}: {}", actual.string(), ec.message())
               : fmt::format("\n  actual: {}", actual.string());
    std::string error;
    if (!c.sameSize)
      note += "\n  no diff image: the sizes differ";
    else if (SavePng(c.diff, diff, &error))
      note += fmt::format("\n  diff:   {}", diff.string());
    else
      note += "\n  " + error;
    note +=
        "\n  if the change is wanted: VOSKARA_UPDATE_GOLDEN=1 ctest --test-dir build -R "
        "test_golden";
    return note;
  }

  test::TempDir dir_;
  test::GameWindow window_;
  std::optional<ShotPainter> painter_;
  std::optional<engine::Engine> engine_;
  std::optional<app::WindowLoop> loop_;
  uint64_t ticks_ = 0;
};

// Long enough for the opening tweens, the first income ticks and the camera's first stop.
constexpr std::string_view kSettle = "wait 3";

TEST_F(GoldenScreenTest, MainScreenOnAFreshStore) {
  Start();
  ExpectScreen(kSettle, "main_fresh");
}

TEST_F(GoldenScreenTest, MainScreenAfterBuyingParts) {
  Store().SetString("curMoney", "1000000000000");
  Start();
  // Buying fifty at a time, held for different lengths, so the pieces materialise by different
  // amounts.
  ExpectScreen(
      "wait 1.2\ntap secondX_bt\ntap secondX_bt\n"
      "hold Row_0_-1/upgrade_bt 2.6\nhold Row_1_-1/upgrade_bt 1.4\nwait 0.5\nhold Row_2_-1/upgrade_bt 0.8\n"
      "wait 3",
      "parts_bought");
}

TEST_F(GoldenScreenTest, OfflineWindowAfterTwoHoursAway) {
  Start();
  ExpectScreen("wait 2\npause\nadvance-clock 7200\nresume\nwait 3", "offline_window");
}

TEST_F(GoldenScreenTest, UnlockWindowOfALockedGun) {
  Start();
  ExpectScreen("wait 2\ntap choiseGun_bt\nwait 1\ntap ChoiseGunBT_1\nwait 3", "unlock_window");
}

TEST_F(GoldenScreenTest, RewardedVideoOverlay) {
  Start();
  ExpectScreen(
      "wait 2\nads ready\npause\nadvance-clock 7200\nresume\nwait 1\n"
      "tap collect_video_bt\nwait 1.5",
      "ad_overlay");
}

TEST_F(GoldenScreenTest, SettingsPanelWithTheSaveButtons) {
  Start();
  ExpectScreen("wait 2\ntap settings_bt\nwait 1", "settings_panel");
}

TEST_F(GoldenScreenTest, ImportWindowRefusingAMissingFile) {
  Start();
  ExpectScreen(
      "wait 2\ntap settings_bt\nwait 1\ntap import_save_bt\nwait 0.5\n"
      "tap import_path_field\ntype nowhere/save.json\ntap import_confirm_bt\nwait 0.5",
      "import_refused");
}

}  // namespace
}  // namespace vk::golden
