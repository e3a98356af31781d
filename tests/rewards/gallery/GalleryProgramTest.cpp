#include <gtest/gtest.h>
#include <signal.h>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"

// The shooting gallery played by the real program from an automation script, headless.
namespace vk::gallery::test {
namespace {

using app::test::RunVoskara;
using app::test::TempDir;

const std::filesystem::path kPlaythrough =
    std::filesystem::path(VOSKARA_TESTS_DIR) / "rewards/gallery/playthrough.script";

nlohmann::json Saved(const std::filesystem::path& dir) {
  const auto dump = RunVoskara({"prefs", "dump", "--data-dir", dir.string()});
  EXPECT_EQ(dump.exitCode, 0) << dump.err;
  nlohmann::json saved = nlohmann::json::parse(dump.out, nullptr, false);
  // The real wall clock: at the close, and the day the daily calendar last paid.
  saved.erase("timeWhenClose");
  saved.erase("LastRewardDate");
  return saved;
}

TEST(GalleryProgramTest, APlaythroughWinsTheFirstLevelTheSameWayEveryRun) {
  TempDir a, b;
  for (const TempDir* dir : {&a, &b}) {
    const auto run = RunVoskara({"--headless", "--script", kPlaythrough.string(), "--data-dir",
                                 dir->Path().string(), "--seed", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  const nlohmann::json first = Saved(a.Path()), second = Saved(b.Path());
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.value("lvlShootingGallery", 0), 2);
  EXPECT_EQ(first.value("lvlObectSpawn", -1), 1);
  // The level's reward, 200 to the power 1.7, on top of the start money and the income ticks.
  EXPECT_GT(std::stod(first.value("curMoney", std::string("0"))), 8161);
}

// The won level is saved before its reward window opens; a player who leaves from that window
// (a quit, or Escape and a quit) still gets the plain reward it shows, once.
TEST(GalleryProgramTest, LeavingFromTheRewardWindowPaysThePlainRewardOnce) {
  const std::string playthrough = app::test::ReadFile(kPlaythrough);
  const size_t collect = playthrough.find("tap reward_bt");
  ASSERT_NE(collect, std::string::npos);
  for (const char* end : {"quit\n", "key escape\nwait 0.5\nquit\n"}) {
    SCOPED_TRACE(end);
    TempDir dir;
    const std::filesystem::path script = dir.Path() / "leave.script";
    app::test::WriteFile(script, playthrough.substr(0, collect) + end);
    const std::filesystem::path data = dir.Path() / "data";
    const auto run = RunVoskara(
        {"--headless", "--script", script.string(), "--data-dir", data.string(), "--seed", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json saved = Saved(data);
    EXPECT_EQ(saved.value("lvlShootingGallery", 0), 2);
    const double money = std::stod(saved.value("curMoney", std::string("0")));
    // The start money (1,000) and under a minute of ticks of 10 lie around the reward.
    EXPECT_GT(money, 8161 + 1000);
    EXPECT_LT(money, 2 * 8161) << "paid once";
  }
}

// Killed with the reward window up: the win and its reward were saved together, and the next
// start pays the plain reward.
TEST(GalleryProgramTest, AGameKilledBeforeTheCollectPaysTheRewardAtTheNextStart) {
  const std::string playthrough = app::test::ReadFile(kPlaythrough);
  const size_t collect = playthrough.find("tap reward_bt");
  ASSERT_NE(collect, std::string::npos);
  TempDir dir;
  const std::filesystem::path script = dir.Path() / "kill.script";
  app::test::WriteFile(script, playthrough.substr(0, collect) + "wait 100000\n");
  const std::filesystem::path data = dir.Path() / "data";
  {
    app::test::RunningVoskara game({"--headless", "--script", script.string(), "--data-dir",
                                    data.string(), "--seed", "1", "--verbose"});
    ASSERT_TRUE(game.WaitForStderr("gallery: won")) << game.Stderr();
    game.Stop(SIGKILL);
  }
  nlohmann::json saved = Saved(data);
  EXPECT_EQ(saved.value("lvlShootingGallery", 0), 2);
  EXPECT_LT(std::stod(saved.value("curMoney", std::string("0"))), 8161) << "not paid yet";

  const std::filesystem::path wait = dir.Path() / "wait.script";
  app::test::WriteFile(wait, "wait 0.5\nquit\n");
  ASSERT_EQ(
      RunVoskara({"--headless", "--script", wait.string(), "--data-dir", data.string()}).exitCode,
      0);
  saved = Saved(data);
  const double money = std::stod(saved.value("curMoney", std::string("0")));
  EXPECT_GT(money, 8161 + 1000);
  EXPECT_LT(money, 2 * 8161) << "paid once";
  EXPECT_FALSE(saved.contains("galleryRewardOwed"));
}

}  // namespace
}  // namespace vk::gallery::test
