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

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "app/AdsCommands.h"
#include "app/App.h"
#include "app/SavesCommand.h"
#include "app/Script.h"
#include "app/Session.h"
#include "app/WindowLoop.h"
#include "core/Offline.h"
#include "golden/ImageDiff.h"
#include "platform/audio/AudioSystem.h"
#include "platform/culture/CultureInfo.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/Ads.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "scenes/Scenes.h"
#include "support/AssetsCopy.h"
#include "support/GameWindow.h"
#include "support/ShotPainter.h"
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
    ASSERT_TRUE(game_.Open(kWidth, kHeight, kSeed, kWallClockMillis, &error)) << error;
    app::RegisterAdsCommands();
    app::RegisterTextCommands();
  }

  void TearDown() override { game_.Close(); }

  // Values a saved game would have, written before the scene reads them.
  prefs::Store& Store() { return game_.Store(); }
  bool firstRun_ = false;

  // `showLoader`: the game as a player's window opens it, on the loader. The screens are a
  // returning player's, without the first run's hand, unless a test asks for the first run.
  void Start(bool showLoader = false) {
    if (!firstRun_ && !Store().HasKey("SecondPlay")) Store().SetInt("SecondPlay", 1);
    std::string error;
    ASSERT_TRUE(game_.Start(showLoader, kTicksPerSecond, &error)) << error;
  }

  // Runs the script, then takes the picture through its own "screenshot" line, as a tester's
  // script would, and holds it against tests/golden/<name>.png; every text on screen is held,
  // exactly, against tests/golden/<name>.txt, since a wrong figure moves too few pixels to fail
  // a picture. Updating rewrites only what no longer matches, and names what it wrote.
  void ExpectScreen(std::string_view script, const std::string& name) {
    const std::filesystem::path shot = game_.Dir() / (name + ".png");
    const std::string text = fmt::format("{}\nscreenshot {}\n", script, shot.string());
    const app::Script::Result r = game_.Run(text, name + ".txt");
    ASSERT_EQ(r.status, app::Script::Status::Finished) << r.message;
    ExpectTexts(name);
    std::string error;
    const auto actual = LoadPng(shot, &error);
    ASSERT_TRUE(actual) << error;

    const std::filesystem::path golden =
        std::filesystem::path(VOSKARA_GOLDEN_DIR) / (name + ".png");
    if (!std::filesystem::exists(golden)) {
      if (Updating()) return Write(shot, golden);
      FAIL() << "no golden " << golden.string()
             << "; to make it, run from the repository root: VOSKARA_UPDATE_GOLDEN=1 ctest "
                "--test-dir build -R test_golden";
    }
    const auto expected = LoadPng(golden, &error);
    ASSERT_TRUE(expected) << error;
    const Tolerance tolerance;
    const Comparison c = Compare(*expected, *actual, tolerance);
    if (c.Passes(tolerance)) return;
    if (Updating()) return Write(shot, golden);
    ADD_FAILURE() << name << ": " << c.Describe(*expected, *actual) << WriteEvidence(name, shot, c);
  }

  // Every label a player can see now, one "object: text" line each in drawing order: active,
  // drawn (not scaled away, not transparent) and saying something.
  std::string ScreenTexts() {
    std::string out;
    const std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
      if (!t.gameObject->ActiveInHierarchy()) return;
      const engine::Vector3 scale = t.LossyScale();
      if (scale.x == 0 || scale.y == 0) return;
      if (const auto* label = t.gameObject->GetComponent<ui::Text>();
          label && label->IsEnabled() && label->color.a > 0) {
        std::string plain = label->PlainText();
        std::replace(plain.begin(), plain.end(), '\n', ' ');
        if (plain.find_first_not_of(' ') != std::string::npos)
          out += fmt::format("{}: {}\n", t.gameObject->name, plain);
      }
      for (engine::Transform* child : t.Children()) walk(*child);
    };
    for (const auto& scene : GameEngine().Scenes())
      for (engine::Transform* root : scene->Roots()) walk(*root);
    return out;
  }

  void ExpectTexts(const std::string& name) {
    const std::string actual = ScreenTexts();
    const std::filesystem::path golden =
        std::filesystem::path(VOSKARA_GOLDEN_DIR) / (name + ".txt");
    std::ifstream in(golden, std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    if (in && expected == actual) return;
    if (Updating()) {
      std::ofstream(golden, std::ios::binary) << actual;
      std::cout << "VOSKARA_UPDATE_GOLDEN=1: wrote " << golden.string() << '\n';
      return;
    }
    ADD_FAILURE() << name << ": the texts on screen differ from " << golden.string() << "\n"
                  << LineChanges(expected, actual)
                  << "if the change is wanted: VOSKARA_UPDATE_GOLDEN=1 ctest --test-dir build -R "
                     "test_golden";
  }

  // The lines only one side has: "- " for the golden's, "+ " for the screen's, in their order.
  static std::string LineChanges(const std::string& expected, const std::string& actual) {
    const auto lines = [](const std::string& text) {
      std::vector<std::string> out;
      std::istringstream in(text);
      for (std::string line; std::getline(in, line);) out.push_back(line);
      return out;
    };
    const std::vector<std::string> a = lines(expected), b = lines(actual);
    std::string out;
    const auto missing = [&](const std::vector<std::string>& from,
                             const std::vector<std::string>& in, const char* mark) {
      std::vector<std::string> pool = in;
      for (const std::string& line : from) {
        const auto it = std::find(pool.begin(), pool.end(), line);
        if (it != pool.end())
          pool.erase(it);
        else
          out += fmt::format("{}{}\n", mark, line);
      }
    };
    missing(a, b, "- ");
    missing(b, a, "+ ");
    return out.empty() ? "(the same lines in another order)\n" : out;
  }

  static void Write(const std::filesystem::path& shot, const std::filesystem::path& golden) {
    std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
    std::cout << "VOSKARA_UPDATE_GOLDEN=1: wrote " << golden.string() << '\n';
  }

  // Runs a script without a picture, for tests that look at the scene itself.
  app::Script::Result RunScript(const std::string& text) { return game_.Run(text, "scene.txt"); }
  engine::Engine& GameEngine() { return game_.Engine(); }

  // Runs the script and takes a picture of the screen it leaves, for a test that reads pixels.
  std::optional<Image> Picture(std::string_view script) {
    const std::filesystem::path shot = game_.Dir() / "picture.png";
    const app::Script::Result r =
        game_.Run(fmt::format("{}\nscreenshot {}\n", script, shot.string()), "picture");
    EXPECT_EQ(r.status, app::Script::Status::Finished) << r.message;
    std::string error;
    auto image = LoadPng(shot, &error);
    EXPECT_TRUE(image) << error;
    return image;
  }

 private:
  static std::string WriteEvidence(const std::string& name, const std::filesystem::path& shot,
                                   const Comparison& c) {
    std::error_code ec;
    const std::filesystem::path out = test::PicturesDir("golden-out");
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

  test::PicturedGame game_;
};

// Long enough for the opening tweens, the first income ticks and the camera's first stop.
constexpr std::string_view kSettle = "wait 3";

TEST_F(GoldenScreenTest, MainScreenOnAFreshStore) {
  Start();
  ExpectScreen(kSettle, "main_fresh");
}

// The contrast of a button's caption with its face on the picture, as the web's guidelines count
// it: the face is the commonest colour in the middle of the button (past its rounded corners),
// the caption the colour farthest from it in luminance.
double CaptionContrast(const Image& image, engine::GameObject& button) {
  const engine::Rect box = ui::WorldRectOf(*button.Rect());
  const engine::Vector2 a = ui::CanvasToScreen({box.x, box.y}, image.width, image.height);
  const engine::Vector2 b =
      ui::CanvasToScreen({box.x + box.width, box.y + box.height}, image.width, image.height);
  const auto luminance = [](uint32_t rgb) {
    const auto channel = [](uint32_t v) {
      const double c = double(v & 0xFF) / 255.0;
      return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
  };
  std::map<uint32_t, int> counts;
  const int x0 = int(std::min(a.x, b.x)), x1 = int(std::max(a.x, b.x));
  const int y0 = int(std::min(a.y, b.y)), y1 = int(std::max(a.y, b.y));
  for (int y = y0 + (y1 - y0) / 8; y < y1 - (y1 - y0) / 8; ++y)
    for (int x = x0 + (x1 - x0) / 8; x < x1 - (x1 - x0) / 8; ++x) {
      const uint8_t* p = image.At(x, y);
      ++counts[uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]];
    }
  if (counts.empty()) return 0;
  uint32_t face = counts.begin()->first;
  for (const auto& [c, n] : counts)
    if (n > counts[face]) face = c;
  const double faceL = luminance(face);
  double textL = faceL;
  for (const auto& [c, n] : counts)
    if (n > 3 && std::abs(luminance(c) - faceL) > std::abs(textL - faceL)) textL = luminance(c);
  return (std::max(faceL, textL) + 0.05) / (std::min(faceL, textL) + 0.05);
}

// A disabled button dims its face; its caption must still read at 4.5:1 or more, as text on
// screen should: the ammo offer and, at X100, a part row that a small wallet cannot pay.
TEST_F(GoldenScreenTest, ADisabledButtonsCaptionReadsAtFourAndAHalfToOne) {
  Store().SetString("curMoney", "2");
  Start();
  const struct {
    std::string_view script;
    const char* button;
  } cases[] = {
      {kSettle, "ammoUpgradePanel_money"},
      {"tap secondX_bt\ntap secondX_bt\ntap secondX_bt\nwait 1", "Row_1_-1/upgrade_bt"},
  };
  for (const auto& c : cases) {
    const auto image = Picture(c.script);
    ASSERT_TRUE(image);
    engine::GameObject* button = GameEngine().Find(c.button);
    ASSERT_NE(button, nullptr) << c.button;
    ASSERT_FALSE(button->GetComponent<ui::Button>()->interactable) << c.button;
    EXPECT_GE(CaptionContrast(*image, *button), 4.5) << c.button;
  }
}

TEST_F(GoldenScreenTest, MainScreenAfterBuyingParts) {
  Store().SetString("curMoney", "1000000000000");
  Start();
  // Buying fifty at a time, held for different lengths, so the pieces materialise by different
  // amounts.
  ExpectScreen(
      "wait 1.2\ntap secondX_bt\ntap secondX_bt\n"
      "hold Row_0_-1/upgrade_bt 2.6\nhold Row_1_-1/upgrade_bt 1.4\nwait 0.5\nhold "
      "Row_2_-1/upgrade_bt 0.8\n"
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

// The reward features: the wheel at rest, turning and stopped on its prize, the flying box and
// its pickup window, the daily calendar with its marks and the share prompt.
TEST_F(GoldenScreenTest, LuckySpinWheelAtRest) {
  Start();
  ExpectScreen("wait 2\ntap luckySpin_bt\nwait 1", "spin_wheel");
}

TEST_F(GoldenScreenTest, LuckySpinWheelTurning) {
  Start();
  ExpectScreen("wait 2\ntap luckySpin_bt\nwait 1\ntap spin_bt\nwait 1.3", "spin_turning");
}

TEST_F(GoldenScreenTest, LuckySpinPrizePanel) {
  Start();
  ExpectScreen("wait 2\ntap luckySpin_bt\nwait 1\ntap spin_bt\nwait 4.5", "spin_prize");
}

TEST_F(GoldenScreenTest, FlyingRewardBoxInFlight) {
  Start();
  ExpectScreen("ads ready\nwait 85", "flybox_flight");
}

TEST_F(GoldenScreenTest, FlyingRewardBoxPickupWindow) {
  Start();
  ExpectScreen("ads ready\nwait 85\ntap flyBox\nwait 1", "flybox_pickup");
}

TEST_F(GoldenScreenTest, DailyCalendarWithItsMarks) {
  // Day 5 is due: four days taken, a little over a day ago.
  Store().SetString("LastRewardDate", core::FormatCloseTime(kWallClockMillis - 90000 * 1000LL));
  Store().SetInt("DaysCount", 4);
  Start();
  ExpectScreen("wait 2", "daily_calendar");
}

// Only a build that names its store page offers to share it.
TEST_F(GoldenScreenTest, SharePrompt) {
  const test::AssetsCopy assets;
  assets.Write("Settings/store.json", R"({"page": "https://games.example.org/voskara"})");
  Start();
  ExpectScreen("wait 2\ntap shareBt\nwait 1", "share_prompt");
}

// A first start in France: the consent window opens over the main screen on its settings tab.
TEST_F(GoldenScreenTest, ConsentWindowOnAFirstStartInFrance) {
  Store().SetString("LastGeoCode", "FR");
  Start();
  ExpectScreen(kSettle, "consent_settings");
}

TEST_F(GoldenScreenTest, LoaderHalfWay) {
  Start(/*showLoader=*/true);
  ExpectScreen("wait 0.1", "loader");
}

TEST_F(GoldenScreenTest, PrestigeWindowWithPointsToTake) {
  Store().SetFloat("curPrestigeLvl", 12);
  Store().SetFloat("tempPrestige", 5);
  Start();
  ExpectScreen("wait 2\ntap prestige_bt\nwait 1", "prestige_window");
}

TEST_F(GoldenScreenTest, SpeedBoostWindow) {
  Start();
  ExpectScreen("wait 2\ntap speedBoost_bt\nwait 1", "speed_boost_window");
}

TEST_F(GoldenScreenTest, TimeTravelResult) {
  Store().SetInt("curGems", 40);
  Start();
  ExpectScreen(
      "wait 2\ntap store_bt\nwait 0.6\ntap storeItem_timeTrevel_3600/buy_bt\nwait 0.6\n"
      "tap timeTrevel_bt\nwait 3.5",
      "time_travel_result");
}

TEST_F(GoldenScreenTest, GemShopOpen) {
  Start();
  ExpectScreen("wait 2\ntap store_bt\nwait 1", "gem_shop");
}

// The first-run tutorial's hand with its hint: on the tap button, then on the first part row.
TEST_F(GoldenScreenTest, TutorialHandOnTheTapButton) {
  firstRun_ = true;
  Start();
  ExpectScreen(kSettle, "tutorial_tap");
}

TEST_F(GoldenScreenTest, TutorialHandOnTheFirstUpgrade) {
  firstRun_ = true;
  Start();
  ExpectScreen("wait 2\ntap addMoneyButton\ntap addMoneyButton\ntap addMoneyButton\nwait 1.6",
               "tutorial_first_upgrade");
}

// The main screen as a player finds it, in English and in two languages of other scripts and
// lengths: Russian (long words) and Japanese (CJK faces, bold included).
struct Language {
  int value;  // "CurrentLanguage"
  const char* suffix;
};
constexpr Language kLanguages[] = {{0, ""}, {1, "_ru"}, {5, "_ja"}};

class MainScreenGoldenTest : public GoldenScreenTest {
 protected:
  // One screen per language, each from a fresh store with the given progress.
  void EveryLanguage(const std::function<void()>& progress, std::string_view script,
                     const std::string& name, bool englishToo = true) {
    for (const Language& language : kLanguages) {
      if (!englishToo && language.value == 0) continue;
      SCOPED_TRACE(name + language.suffix);
      Store().DeleteAll();
      Store().SetInt("CurrentLanguage", language.value);
      if (progress) progress();
      Start();
      ExpectScreen(script, name + language.suffix);
    }
  }
  void Progress(int row, float value) {
    Store().SetFloat("curProgres" + std::to_string(row) + "-1", value);
  }
};

TEST_F(MainScreenGoldenTest, FreshInOtherLanguages) {
  EveryLanguage(nullptr, kSettle, "main_fresh", /*englishToo=*/false);
}

TEST_F(MainScreenGoldenTest, MidProgressWithACompletedAndALockedRow) {
  EveryLanguage(
      [this] {
        Store().SetString("curMoney", "1000000");
        Progress(0, 1100);  // complete: a compact row
        Progress(1, 200);   // the third row waits for it
      },
      "wait 1.5\ntap tab_1\nwait 1.5", "main_mid");
}

TEST_F(MainScreenGoldenTest, UpgradesTabWithPartCards) {
  EveryLanguage(
      [this] {
        Store().SetString("curMoney", "1000000000");
        Progress(0, 300);
        Progress(1, 1200);
        Progress(2, 100);
      },
      "wait 1.5\ntap tab_5\nwait 0.5\nwheel scrollRectMiddlePanel -4\nwait 1", "upgrades_cards");
}

TEST_F(MainScreenGoldenTest, FinishingAGun) {
  const auto almostBuilt = [this] {
    Store().SetString("curMoney", "1000000000000");
    for (int row = 0; row < 7; ++row) Progress(row, float(((row + 1) * 10 + 100) * 10));
    Progress(7, 1799);  // one unit short of complete
  };
  const std::string buyLast = "wait 1.3\ntap tab_4\nwait 0.3\ntap Row_7_-1/upgrade_bt\n";
  Store().DeleteAll();
  almostBuilt();
  Start();
  ExpectScreen(buyLast + "wait 1.2", "finish_showcase");
  EveryLanguage(almostBuilt, buyLast + "wait 3.5", "finish_congratulation");
}

TEST_F(MainScreenGoldenTest, OfflineWindowInOtherLanguages) {
  EveryLanguage(nullptr, "wait 2\npause\nadvance-clock 7200\nresume\nwait 3", "offline_window",
                /*englishToo=*/false);
}

// Every label a player meets on the main screen, its upgrade tab, the offline window and the
// windows the main screen opens (settings and the import of a save with a long path typed in,
// gem shop, wheel, calendar, gallery, boosts) reads at 14 px or more in a 540 × 960 window, in
// every offered language, after a long translation has shrunk to its box.
TEST_F(MainScreenGoldenTest, NoLabelUnderFourteenPixels) {
  constexpr float kPixelsPerUnit = float(kWidth) / 1080.0f;
  constexpr float kSmallestPixels = 14;
  for (int language = 0; language < 8; ++language) {
    for (const char* screen :
         {"tap tab_1\nwait 1", "tap tab_5\nwait 1", "pause\nadvance-clock 7200\nresume\nwait 1.5",
          "tap settings_bt\nwait 0.6",
          "tap settings_bt\nwait 0.6\ntap import_save_bt\nwait 0.5\ntap import_path_field\n"
          "type /home/a-player/.local/share/voskara/exports/voskara-save-2027-01-04-1405.json\n"
          "wait 0.2",
          "tap store_bt\nwait 0.6", "tap luckySpin_bt\nwait 0.6", "tap dailyReward_bt\nwait 0.6",
          "tap gallery_bt\nwait 0.6", "tap speedBoost_bt\nwait 0.6",
          "ads ready\nwait 1\ntap timeTrevelOpen_bt\nwait 0.6"}) {
      Store().DeleteAll();
      Store().SetInt("CurrentLanguage", language);
      Store().SetString("curMoney", "1000000000000");
      Store().SetFloat("curProgres0-1", 300);
      Start();
      const app::Script::Result r = RunScript(fmt::format("wait 1.5\n{}", screen));
      ASSERT_EQ(r.status, app::Script::Status::Finished) << r.message;
      std::vector<engine::Transform*> open = {GameEngine().Find("Canvas")->transform};
      while (!open.empty()) {
        engine::Transform* t = open.back();
        open.pop_back();
        if (!t->gameObject->ActiveInHierarchy() || t->LossyScale().x < 0.5f) continue;
        for (engine::Transform* child : t->Children()) open.push_back(child);
        const auto* text = t->gameObject->GetComponent<ui::Text>();
        if (!text || !text->IsEnabled() || text->PlainText().empty() || text->color.a <= 0)
          continue;
        const engine::Rect box = t->gameObject->Rect()->GetRect();
        const bool wrap = text->horizontalOverflow == ui::HorizontalWrapMode::Wrap;
        const engine::Vector2 size = ui::Text::measurer(*text, wrap ? box.width : -1);
        // As the renderer fits it: shrunk to its box, but never below 55 %.
        const float over = std::max(size.x / (box.width * 1.04f), size.y / (box.height * 1.04f));
        const float factor = std::clamp(over > 1 ? 1 / over : 1.0f, 0.55f, 1.0f);
        const float pixels = text->fontSize * factor * t->LossyScale().x * kPixelsPerUnit;
        EXPECT_GE(pixels + 0.05f, kSmallestPixels)
            << "language " << language << ", " << screen << ": " << t->gameObject->name << " \""
            << text->PlainText() << "\" at " << pixels << " px";
      }
    }
  }
}

// The consent window's four tabs in every offered language: each label reads at 14 px or more in
// a 540 × 960 window and fits its box once shrunk as the renderer shrinks it.
TEST_F(MainScreenGoldenTest, ConsentWindowLabelsReadAndFitInEveryLanguage) {
  constexpr float kPixelsPerUnit = float(kWidth) / 1080.0f;
  constexpr float kSmallestPixels = 14;
  constexpr float kMostShrink = 0.55f;
  const std::pair<const char*, const char*> tabs[] = {
      {"settings", "wait 1.5"},
      {"delete", "tap SettingsTab/delete_bt\nwait 0.5"},
      // No support address here: each form says it could not send.
      {"delete, not sent", "tap DeleteDataTab/send_bt\nwait 0.2"},
      {"modify", "tap DeleteDataTab/back_bt\nwait 0.2\ntap SettingsTab/modify_bt\nwait 0.5"},
      {"modify, not sent", "tap AccessModifyTab/send_bt\nwait 0.2"},
      {"sure",
       "tap AccessModifyTab/back_bt\nwait 0.2\ntap AdsToggle\ntap AnalyticsToggle\n"
       "tap SettingsTab/accept_bt\nwait 0.5"},
  };
  for (int language = 0; language < 8; ++language) {
    Store().DeleteAll();
    Store().SetInt("CurrentLanguage", language);
    Store().SetString("LastGeoCode", "FR");
    Start();
    for (const auto& [tab, script] : tabs) {
      const app::Script::Result r = RunScript(script);
      ASSERT_EQ(r.status, app::Script::Status::Finished) << r.message;
      int labels = 0;
      std::vector<engine::Transform*> open = {GameEngine().Find("GDPRPanel")->transform};
      while (!open.empty()) {
        engine::Transform* t = open.back();
        open.pop_back();
        if (!t->gameObject->ActiveInHierarchy()) continue;
        for (engine::Transform* child : t->Children()) open.push_back(child);
        const auto* text = t->gameObject->GetComponent<ui::Text>();
        if (!text || !text->IsEnabled() || text->PlainText().empty() || text->color.a <= 0)
          continue;
        ++labels;
        const engine::Rect box = t->gameObject->Rect()->GetRect();
        const bool wrap = text->horizontalOverflow == ui::HorizontalWrapMode::Wrap;
        const engine::Vector2 size = ui::Text::measurer(*text, wrap ? box.width : -1);
        const float over = std::max(size.x / (box.width * 1.04f), size.y / (box.height * 1.04f));
        const float factor = std::clamp(over > 1 ? 1 / over : 1.0f, kMostShrink, 1.0f);
        const float pixels = text->fontSize * factor * t->LossyScale().x * kPixelsPerUnit;
        const std::string where = fmt::format("language {}, {} tab: {} \"{}\"", language, tab,
                                              t->gameObject->name, text->PlainText());
        EXPECT_GE(pixels + 0.05f, kSmallestPixels) << where << " at " << pixels << " px";
        EXPECT_LE(over * kMostShrink, 1.0f) << where << " does not fit its box";
      }
      EXPECT_GE(labels, 4) << "language " << language << ", " << tab << " tab";
    }
  }
}

// The settings tab in the longest words and in CJK faces.
TEST_F(MainScreenGoldenTest, ConsentWindowInOtherLanguages) {
  EveryLanguage([this] { Store().SetString("LastGeoCode", "FR"); }, kSettle, "consent_settings",
                /*englishToo=*/false);
}

// The shooting gallery: its gun panel, and one level of the playthrough script (the test of the
// program plays the same file headless) at each "# picture NAME" line.
TEST_F(GoldenScreenTest, GalleryGunPanel) {
  Start();
  ExpectScreen("wait 1.5\ntap gallery_bt\nwait 1", "gallery_panel");
}

TEST_F(GoldenScreenTest, GalleryLevelInProgressAndItsShards) {
  Start();
  const std::filesystem::path file =
      std::filesystem::path(VOSKARA_GOLDEN_DIR) / "../rewards/gallery/playthrough.script";
  std::string error;
  const auto script = app::Script::Load(file, &error);
  ASSERT_TRUE(script) << error;
  std::ifstream in(file);
  std::string line, segment;
  int pictures = 0;
  while (std::getline(in, line)) {
    constexpr std::string_view kPicture = "# picture ";
    if (line.rfind(kPicture, 0) == 0) {
      ExpectScreen(segment, line.substr(kPicture.size()));
      segment.clear();
      ++pictures;
    } else {
      segment += line + "\n";
    }
  }
  EXPECT_EQ(pictures, 2);
}

TEST_F(GoldenScreenTest, SettingsPanelWithTheSaveButtons) {
  Start();
  ExpectScreen("wait 2\ntap settings_bt\nwait 1", "settings_panel");
}

// The options over the settings, one step into the notations, and the keyboard's list.
TEST_F(GoldenScreenTest, OptionsAndTheKeyboardsList) {
  Start();
  ExpectScreen(
      "wait 2\ntap settings_bt\nwait 1\ntap options_bt\nwait 0.5\n"
      "tap notation_next_bt\nwait 0.2",
      "options_window");
  ExpectScreen("key escape\nwait 0.5\nkey escape\nwait 1\nkey f1\nwait 0.5", "hotkeys_window");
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
