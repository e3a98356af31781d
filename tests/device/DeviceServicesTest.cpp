/*
 * Exercises the components that fit the game to its device: the quality setting, the position
 * shifts for a no-ads layout or a notch, and the screenshot key. Tests build small objects in a
 * bare engine and then call the components directly or step frames with simulated keys. Where a
 * component reads its fields on waking, it is added to an inactive object, filled in, and then
 * activated. Quality level, adapter list and capture hook are static, so the fixture resets them
 * around the tests.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/QualitySettingController.h"
#include "device/ScreenController.h"
#include "device/ScreenshotMaker.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Quality.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

namespace vk::device {
namespace {

using engine::QualitySettings;
using prefs::Prefs;

// The engine is a member, so it exists before SetUp runs and outlives TearDown.
class DeviceServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Bind(nullptr);
    QualitySettings::ResetStatics();
    // Set on its own because one test below replaces the machine's default.
    QualitySettings::machineDefault = QualitySettings::kDefault;
    ScreenController::ResetStatics();
  }
  void TearDown() override {
    QualitySettings::ResetStatics();
    QualitySettings::machineDefault = QualitySettings::kDefault;
    // The screenshot test installs a lambda that refers to its own locals, so the hook must not
    // survive that test, even when an ASSERT ends it early.
    ScreenshotMaker::capture = nullptr;
    ScreenshotMaker::folder.clear();
  }
  // Makes a new object at each call, so a second call stands for the next run of the game reading
  // what the first one stored.
  QualitySettingController* Quality() {
    engine::GameObject* obj = engine.CreateObject("quality", nullptr, engine::TransformKind::Rect);
    obj->SetActive(false);
    auto* quality = obj->AddComponent<QualitySettingController>();
    // The label has to be in place before activation, since the controller writes its text as it
    // wakes.
    quality->curLevelSettings =
        engine.CreateObject("curLevelSettings", obj->transform, engine::TransformKind::Rect)
            ->AddComponent<ui::Text>();
    obj->SetActive(true);
    return quality;
  }
  engine::Engine engine{1};
};

TEST_F(DeviceServicesTest, QualityStepsRoundTheEndsWithTheEngineLevelAndIsKept) {
  // The stored and engine levels count from 0, the label from 1: stored 0 shows as "1".
  Prefs::SetInt(QualitySettingController::kKey, 0);
  QualitySettingController* quality = Quality();
  EXPECT_EQ(quality->curLevel, 1);
  EXPECT_EQ(quality->curLevelSettings->text, "1");
  // Five steps up reach 6, and the sixth wraps to 1. The single step down afterwards wraps the
  // other way, from 1 to 6, which is engine level 5.
  const std::vector<int> labels = {2, 3, 4, 5, 6, 1};
  for (int expected : labels) {
    quality->SetSettings(true);
    EXPECT_EQ(quality->curLevelSettings->text, std::to_string(expected));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), expected - 1) << "the engine follows the label";
    EXPECT_EQ(Prefs::GetInt(QualitySettingController::kKey, -1), expected - 1);
  }
  quality->SetSettings(false);
  EXPECT_EQ(quality->curLevelSettings->text, "6");
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);

  // The next run starts at the level chosen.
  QualitySettings::ResetStatics();
  // The engine's level was just reset, so the 6 can come only from the stored key.
  EXPECT_EQ(Quality()->curLevel, 6);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);

  // The engine-only steps leave the counter and the label alone and stop at the ends.
  quality->ClickQualityUp();
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
  quality->ClickQualityDown();
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
  EXPECT_EQ(quality->curLevelSettings->text, "6");
}

TEST_F(DeviceServicesTest, ANewPlayerStartsAtTheMachinesDefaultAndLevelsDiffer) {
  QualitySettings::machineDefault = QualitySettings::kNoSupersampling;
  // With no level stored, the machine's default decides; label 3 is level index 2.
  EXPECT_EQ(Quality()->curLevel, 3);
  EXPECT_FALSE(QualitySettings::Current().supersampling) << "a software renderer draws at 1x";
  // Each level draws differently from the one below it.
  for (int level = 1; level < QualitySettings::kLevelCount; ++level) {
    const auto& a = QualitySettings::Level(level - 1);
    const auto& b = QualitySettings::Level(level);
    EXPECT_TRUE(a.supersampling != b.supersampling || a.particleDensity != b.particleDensity ||
                a.flyInDensity != b.flyInDensity || a.stageGlow != b.stageGlow)
        << level;
  }
  // An index out of range is clamped to the nearest end: -3 gives level 0 and 99 gives level 5.
  EXPECT_EQ(QualitySettings::Level(-3).name, QualitySettings::Level(0).name);
  EXPECT_EQ(QualitySettings::Level(99).name, QualitySettings::Level(5).name);
}

TEST_F(DeviceServicesTest, AdaptersMoveOnlyWithTheNoAdsSettingAndInRegistrationOrder) {
  // The three coordinates differ, so a write to the wrong axis would show.
  auto adapter = [&](const char* name, bool noAds, float height) {
    engine::GameObject* obj = engine.CreateObject(name);
    obj->transform->SetLocalPosition({5, 7, 9});
    obj->SetActive(false);
    auto* a = obj->AddComponent<ScreenAdapter>();
    a->UseNoAdsSettings = noAds;
    a->NoAdsHeight = height;
    obj->SetActive(true);
    return a;
  };
  ScreenAdapter* still = adapter("still", false, 100);
  ScreenAdapter* moved = adapter("moved", true, 40);
  // The height of 100 is ignored because UseNoAdsSettings is off.
  EXPECT_EQ(still->transform->LocalPosition().y, 7);
  EXPECT_EQ(moved->transform->LocalPosition().x, 5);
  // The height replaces the old y rather than adding to it: 40, not 47.
  EXPECT_EQ(moved->transform->LocalPosition().y, 40);
  EXPECT_EQ(moved->transform->LocalPosition().z, 9);
  EXPECT_EQ(moved->TransformPosition.y, 40);
  ASSERT_EQ(ScreenController::AllAdapters.size(), 2u);
  EXPECT_EQ(ScreenController::AllAdapters[0], still);

  engine.DestroyImmediate(moved->gameObject);
  EXPECT_EQ(ScreenController::AllAdapters.size(), 1u) << "a destroyed element is not adapted";
  // Runs after the destruction to show that a fresh pass leaves the surviving element where it
  // was.
  ScreenController::UpdateAdapters();
  EXPECT_EQ(still->transform->LocalPosition().y, 7);
  EXPECT_FALSE(ScreenController::ThisIsXScreen || ScreenController::ThisIsIPad);
}

TEST_F(DeviceServicesTest, NotchMovesItsElementDownWhenItStarts) {
  engine::GameObject* bar = engine.CreateObject("bar");
  bar->transform->SetPosition({0, 100, 0});
  // The height can be set after AddComponent even on an active object, because the shift happens
  // in the first Step: 100 - 30 = 70.
  bar->AddComponent<AndroidNotch>()->_height = 30;
  engine::GameObject* plain = engine.CreateObject("plain");
  plain->transform->SetPosition({0, 100, 0});
  plain->AddComponent<AndroidNotch>()->_height = AndroidNotch::NotchHeightSetting();
  engine.Step(1.0 / 60);
  EXPECT_FLOAT_EQ(bar->transform->Position().y, 70);
  EXPECT_FLOAT_EQ(plain->transform->Position().y, 100) << "a desktop window has no notch";
}

TEST_F(DeviceServicesTest, ScreenshotsAreNamedBySizeAndReadableLocalTime) {
  std::string error;
  EXPECT_FALSE(ScreenshotMaker::Take(540, 960, 1, &error)) << "headless: nothing to take";
  // The process id keeps test runs at the same time out of each other's folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("voskara-shots-" + std::to_string(::getpid()));
  ScreenshotMaker::folder = dir / "Voskara";
  std::vector<std::filesystem::path> taken;
  ScreenshotMaker::capture = [&](const std::filesystem::path& file, std::string*) {
    taken.push_back(file);
    // An ofstream creates no directories, so the file check at the end also proves that the maker
    // created the folder. Writing a real file means the name is taken on disk by the second press.
    std::ofstream(file) << "png";
    return true;
  };
  // 2027-01-04 17:25:30.250 on the local clock.
  engine.wallClock.SetFixed(1799083530250);
  engine::GameObject* maker = engine.CreateObject("ScreenshotMaker");
  maker->AddComponent<ScreenshotMaker>();
  // The key is released for a frame so that the next call counts as a new press.
  const auto press = [&] {
    engine.input.SetKey(engine::Key::S, true);
    engine.Step(1.0 / 60);
    engine.input.SetKey(engine::Key::S, false);
    engine.Step(1.0 / 60);
  };
  press();
  EXPECT_TRUE(taken.empty()) << "a developer key only under --developer";
  engine.input.SetDeveloper(true);
  press();
  press();  // the same second: a name of its own, the first picture kept
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0], dir / "Voskara" / "Screen_540x960_2027-01-04_17-25-30.png");
  EXPECT_EQ(taken[1], dir / "Voskara" / "Screen_540x960_2027-01-04_17-25-30_2.png");
  EXPECT_TRUE(std::filesystem::is_regular_file(taken[0]));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vk::device
