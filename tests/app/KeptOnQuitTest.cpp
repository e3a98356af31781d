#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"

// What a player paid for or won is in the store after any way the game ends: the real program,
// headless, driven by scripts of pointer commands, and read back with `prefs dump`.
namespace vk::app {
namespace {

namespace fs = std::filesystem;
using test::RunVoskara;
using test::TempDir;

class KeptOnQuitTest : public ::testing::Test {
 protected:
  std::string Dir() const { return (tmp / "data").string(); }
  void Set(const std::string& key, const std::string& value, const std::string& type) {
    const auto r = RunVoskara({"prefs", "set", key, value, "--type", type, "--data-dir", Dir()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  nlohmann::json Dump() {
    const auto r = RunVoskara({"prefs", "dump", "--data-dir", Dir()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.exitCode == 0 ? nlohmann::json::parse(r.out) : nlohmann::json::object();
  }
  static double Money(const nlohmann::json& dump) {
    return std::stod(dump.at("curMoney").get<std::string>());
  }
  test::ProcessResult Play(const std::string& script) {
    const fs::path file = tmp / "play.txt";
    test::WriteFile(file, script);
    return RunVoskara({"--headless", "--script", file.string(), "--data-dir", Dir()});
  }
  // A returning player with no money, 600 gems and no tutorial.
  void Returning() {
    Set("SecondPlay", "1", "int");
    Set("curGems", "600", "int");
    Set("curMoney", "0", "string");
  }
  TempDir tmp;
};

// The 24-hour item of the gem shop: 500 gems for 86,400 s at 10 a second (the offer says the
// 864.00K it pays), confirmed as any price of 100 gems or more is.
constexpr const char* kBuyADay =
    "wait 1.2\ntap store_bt\nwait 0.5\ntap storeTimeTrevel_bt\nwait 0.1\n"
    "tap storeItem_timeTrevel_86400/buy_bt\nwait 0.3\ntap gemConfirmYes_bt\nwait 0.5\n"
    "expect-text timeTrevel_sec_text 864.00K\n";
constexpr double kDay = 86400.0 * 10;

TEST_F(KeptOnQuitTest, LeavingDuringATimeTravelBoughtWithGemsPaysTheAmountShownOnce) {
  struct Case {
    const char* stage;
    const char* steps;
  };
  const Case stages[] = {
      {"offered", ""},
      {"travelling", "tap timeTrevel_bt\nwait 1\n"},
      {"result shown", "tap timeTrevel_bt\nwait 3.5\n"},
  };
  // Escape may close the window first; the quit after it leaves in any case.
  for (const char* end : {"quit\n", "key escape\nwait 0.5\nquit\n"}) {
    for (const Case& stage : stages) {
      SCOPED_TRACE(std::string(stage.stage) + " / " + end);
      fs::remove_all(Dir());
      Returning();
      const auto run = Play(std::string(kBuyADay) + stage.steps + end);
      ASSERT_EQ(run.exitCode, 0) << run.err;
      nlohmann::json dump = Dump();
      EXPECT_EQ(dump.at("curGems"), 100);
      EXPECT_GE(Money(dump), kDay);
      EXPECT_LT(Money(dump), kDay + 200) << "a few seconds of ticks, no second payment";
      EXPECT_FALSE(dump.contains("timeTrevelOwed"));

      // Nothing is paid twice at the next start.
      ASSERT_EQ(Play("wait 0.5\nquit\n").exitCode, 0);
      dump = Dump();
      EXPECT_LT(Money(dump), kDay + 300);
      EXPECT_EQ(dump.at("curGems"), 100);
    }
  }
}

TEST_F(KeptOnQuitTest, ATimeTravelCutShortByASignalIsPaidThenOrAtTheNextStart) {
  for (int signal : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(signal);
    fs::remove_all(Dir());
    Returning();
    const fs::path file = tmp / "travel.txt";
    test::WriteFile(file, std::string(kBuyADay) + "tap timeTrevel_bt\nwait 100000\n");
    test::RunningVoskara game(
        {"--headless", "--script", file.string(), "--data-dir", Dir(), "--verbose"});
    ASSERT_TRUE(game.WaitForStderr("GetTimeTrevel")) << game.Stderr();
    game.Stop(signal);

    nlohmann::json dump = Dump();
    EXPECT_EQ(dump.at("curGems"), 100) << "the gems were taken";
    if (signal == SIGTERM) {
      EXPECT_GE(Money(dump), kDay) << "a stop signal leaves as a quit does";
    } else {
      EXPECT_EQ(dump.value("timeTrevelOwed", 0.0), 86400) << "the travel was kept with its cost";
    }
    ASSERT_EQ(Play("wait 0.5\nquit\n").exitCode, 0);
    dump = Dump();
    EXPECT_GE(Money(dump), kDay);
    EXPECT_LT(Money(dump), kDay + 100000) << "paid once";
    EXPECT_FALSE(dump.contains("timeTrevelOwed"));
  }
}

TEST_F(KeptOnQuitTest, BoostSecondsBoughtWithGemsSurviveARestartAndKeepPayingDouble) {
  Returning();
  ASSERT_EQ(
      Play("wait 1.2\ntap speedBoost_bt\nwait 0.4\ntap speedBoostGems_bt\nwait 2\nquit\n").exitCode,
      0);
  nlohmann::json dump = Dump();
  EXPECT_EQ(dump.at("curGems"), 595);
  const double left = dump.at("curTimeX2Speed").get<double>();
  EXPECT_GT(left, 56);
  EXPECT_LT(left, 59);

  const double before = Money(dump);
  ASSERT_EQ(Play("wait 5\nquit\n").exitCode, 0);
  dump = Dump();
  // Without the boost six ticks of 10 would pay at most 60.
  EXPECT_GE(Money(dump) - before, 100) << "the restored boost pays double";
  EXPECT_NEAR(dump.at("curTimeX2Speed").get<double>(), left - 5, 0.6) << "and drains on";
}

TEST_F(KeptOnQuitTest, ASpinPaidForIsGrantedWhenTheGameEndsMidTurnOrWithThePrizeOnOffer) {
  for (const char* steps : {"wait 1\n", "wait 4.5\n"}) {
    SCOPED_TRACE(steps);
    fs::remove_all(Dir());
    Returning();
    const auto run =
        Play(std::string("wait 1.2\ntap luckySpin_bt\nwait 0.6\ntap spin_bt\n") + steps + "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json dump = Dump();
    EXPECT_EQ(dump.at("countTurned"), 1);
    // Every prize of the wheel shows in one of these; the turn used the one spin held.
    const bool granted = dump.at("curGems").get<int>() > 600 || dump.at("howSpin").get<int>() > 0 ||
                         dump.at("curTimeX2Speed").get<double>() > 0 || Money(dump) > 1000;
    EXPECT_TRUE(granted) << dump.dump(2);
  }
}

// The flying box's gift on offer when the game closes is paid plain; a box left alone gives
// nothing. The first box of a run holds 3 gems.
TEST_F(KeptOnQuitTest, TheFlyingBoxsGiftOnOfferIsPaidWhenTheGameEnds) {
  for (const bool opened : {false, true}) {
    SCOPED_TRACE(opened);
    fs::remove_all(Dir());
    Returning();
    const auto run =
        Play(std::string("ads ready\nwait 85\n") +
             (opened ? "tap flyBox\nwait 1\nexpect-text flyReward_tmpro +3\n" : "") + "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Dump().at("curGems"), opened ? 603 : 600);
  }
}

TEST_F(KeptOnQuitTest, ASpinKilledMidTurnIsGrantedAtTheNextStart) {
  Returning();
  const fs::path file = tmp / "spin.txt";
  test::WriteFile(file, "wait 1.2\ntap luckySpin_bt\nwait 0.6\ntap spin_bt\nwait 100000\n");
  {
    test::RunningVoskara game(
        {"--headless", "--script", file.string(), "--data-dir", Dir(), "--verbose"});
    ASSERT_TRUE(game.WaitForStderr("lucky spin: turn 1 begins")) << game.Stderr();
    game.Stop(SIGKILL);
  }
  nlohmann::json dump = Dump();
  // The spin used and the prize it stops on were saved together.
  ASSERT_EQ(dump.value("countTurned", 0), 1) << dump.dump(2);
  EXPECT_EQ(dump.value("howSpin", 1), 0);
  ASSERT_TRUE(dump.contains("spinPrizeOwed"));

  ASSERT_EQ(Play("wait 0.5\nquit\n").exitCode, 0);
  dump = Dump();
  EXPECT_FALSE(dump.contains("spinPrizeOwed"));
  const bool granted = dump.at("curGems").get<int>() > 600 || dump.at("howSpin").get<int>() > 0 ||
                       dump.at("curTimeX2Speed").get<double>() > 0 || Money(dump) > 1000;
  EXPECT_TRUE(granted) << dump.dump(2);
}

}  // namespace
}  // namespace vk::app
