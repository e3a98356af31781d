// The automation script's pointer commands on the real program, in an offscreen window (where they
// go through SDL's event queue) and headless, judged by what the store holds afterwards.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "AppTestSupport.h"

namespace vk::app {
namespace {

namespace fs = std::filesystem;

const test::EnvChanges kOffscreen = {{"SDL_VIDEODRIVER", "offscreen"},
                                     {"SDL_AUDIODRIVER", "dummy"}};

class ScriptPlayTest : public ::testing::Test {
 protected:
  // Runs the script (each "DUMP n" becomes a prefs-dump to a file of the test's own) and gives
  // the money each dump held.
  std::vector<double> Run(std::string script, bool window) {
    for (int n = 0; n < 10; ++n) {
      const std::string mark = fmt::format("DUMP {}", n);
      for (size_t at = script.find(mark); at != std::string::npos; at = script.find(mark))
        script.replace(at, mark.size(), "prefs-dump " + Dump(n).string());
    }
    test::WriteFile(tmp / "s.txt", script);
    std::vector<std::string> args{"--script", (tmp / "s.txt").string(), "--data-dir",
                                  (tmp / "d").string()};
    if (!window) args.insert(args.begin(), "--headless");
    const auto r = test::RunVoskara(args, window ? kOffscreen : test::EnvChanges{});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<double> money;
    for (int n = 0; fs::exists(Dump(n)); ++n) {
      const auto dump = nlohmann::json::parse(test::ReadFile(Dump(n)));
      money.push_back(std::stod(dump.at("curMoney").get<std::string>()));
    }
    return money;
  }
  fs::path Dump(int n) const { return tmp / fmt::format("dump{}.json", n); }

  test::TempDir tmp;
};

// Three taps between two ticks: the money rises by three times the tap value and nothing else.
TEST_F(ScriptPlayTest, TapsInTheWindowEarnTheTapValue) {
  const auto money =
      Run("wait 0.2\nDUMP 0\ntap addMoneyButton\ntap addMoneyButton\ntap addMoneyButton\nDUMP 1\n",
          true);
  ASSERT_EQ(money.size(), 2u);
  EXPECT_DOUBLE_EQ(money[1] - money[0], 3 * 100);
}

// Paused (minimised) for ten minutes: the offline reward once, no tick; unfocused but visible for
// ten minutes: every tick and no offline reward.
TEST_F(ScriptPlayTest, TimeAwayIsPaidOnceAndLivePlayIsNeverPaidTwice) {
  const auto money =
      Run("wait 0.2\nDUMP 0\npause\nadvance-clock 600\nresume\nwait 0.5\ntap collect_bt\nDUMP 1\n"
          "focus off\nfocus on\nwait 1\ntap collect_bt\nDUMP 2\n"
          "wait 0.2\nDUMP 3\nfocus off\nwait 600\nfocus on\nwait 1\ntap collect_bt\nDUMP 4\n",
          false);
  ASSERT_EQ(money.size(), 5u);
  // The offline reward of 600 s at 10 a second and 10 %: 10 × 600 / 60 × 10 / 10.
  EXPECT_NEAR(money[1] - money[0], 100, 0.5) << "offline reward";
  EXPECT_DOUBLE_EQ(money[2] - money[1], 10) << "one tick, no second reward";
  EXPECT_DOUBLE_EQ(money[4] - money[3], 601 * 10) << "the ticks of live play only";
}

TEST_F(ScriptPlayTest, WaitingWhilePausedIsTimeAway) {
  const auto money =
      Run("wait 0.2\nDUMP 0\npause\nwait 600\nresume\nwait 0.5\ntap collect_bt\nDUMP 1\n", false);
  ASSERT_EQ(money.size(), 2u);
  EXPECT_NEAR(money[1] - money[0], 100, 0.5);
}

// With the offline window and its backdrop over the screen, a tap on the tap button lands on
// the backdrop, as a finger's would.
TEST_F(ScriptPlayTest, ATapOnACoveredButtonHitsWhatIsOnTop) {
  const auto money =
      Run("wait 0.2\npause\nadvance-clock 600\nresume\nwait 0.5\nDUMP 0\ntap addMoneyButton\n"
          "DUMP 1\ntap collect_bt\nwait 0.5\ntap addMoneyButton\nDUMP 2\n",
          true);
  ASSERT_EQ(money.size(), 3u);
  // A slow frame (a sanitized build on two busy cores) may let one earning tick of 10 through.
  EXPECT_LE(money[1] - money[0], 10) << "the covered button took the tap";
  // The reward, then a tap on the bare button, and at most one tick in that half second.
  EXPECT_GE(money[2] - money[1], 100 + 100 - 0.5);
  EXPECT_LE(money[2] - money[1], 100 + 100 + 10 + 0.5);
}

}  // namespace
}  // namespace vk::app
