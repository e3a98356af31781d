#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"
#include "core/Offline.h"
#include "platform/engine/Clock.h"

// A purchase and what it buys land in one commit: the real program, killed with SIGKILL just
// before each write its store makes in turn while a script spends gems and money, leaves a store
// that holds both sides of every purchase or neither.
namespace vk::app {
namespace {

namespace fs = std::filesystem;
using test::RunVoskara;
using test::TempDir;

// The calendar's second day (3 gems, taken two days after the first), a boost (5 gems), five
// spins (35), an hour of time travel (30) taken and collected, three steps of the first part and
// the first offline-share slot (about 119,149 money).
constexpr const char* kPurchases =
    "wait 1.2\ntap GetReward_bt\nwait 0.5\ntap speedBoost_bt\nwait 0.4\ntap "
    "speedBoostGems_bt\nwait 0.6\n"
    "tap store_bt\nwait 0.5\ntap storeItem_spin_5/buy_bt\nwait 0.5\n"
    "tap store_bt\nwait 0.5\ntap storeTimeTrevel_bt\nwait 0.1\n"
    "tap storeItem_timeTrevel_3600/buy_bt\nwait 0.5\n"
    "tap timeTrevel_bt\nwait 3.5\ntap timeTrevelGet_bt\nwait 0.3\n"
    "tap Row_0_-1/upgrade_bt\ntap Row_0_-1/upgrade_bt\ntap Row_0_-1/upgrade_bt\n"
    "tap tab_5\nwait 0.3\ntap UiUpgradeContainer_offlineCells/upgradeBt\nwait 0.3\nquit\n";
constexpr int kGems = 600;
constexpr double kMoney = 300000;
constexpr double kSlotPrice = 119149;
constexpr double kTravel = 3600 * 10;

class CrashPointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string twoDaysAgo =
        core::FormatCloseTime(engine::WallClock().NowLocalMillis() - 2 * 86400 * 1000);
    for (const auto& [key, value, type] :
         {std::tuple<const char*, std::string, const char*>{"curGems", "600", "int"},
          {"SecondPlay", "1", "int"},
          {"curMoney", "300000", "string"},
          {"DaysCount", "1", "int"},
          {"LastRewardDate", twoDaysAgo, "string"}}) {
      const auto r =
          RunVoskara({"prefs", "set", key, value, "--type", type, "--data-dir", Start().string()});
      ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    test::WriteFile(Script(), kPurchases);
  }
  fs::path Start() const { return tmp.Path() / "start"; }
  fs::path Data() const { return tmp.Path() / "data"; }
  fs::path Script() const { return tmp.Path() / "purchases.txt"; }
  // The run with the kill armed before write n (none when 0); the data dir starts afresh.
  test::ProcessResult RunKilledAt(long n) {
    fs::remove_all(Data());
    fs::copy(Start(), Data(), fs::copy_options::recursive);
    test::EnvChanges env{{"LD_PRELOAD", KILL_AT_WRITE_LIBRARY},
                         {"VK_WRITES_COUNTED", (tmp.Path() / "count").string()},
                         // An instrumented build checks that its runtime is loaded first.
                         {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"}};
    if (n > 0) env["VK_KILL_AT_WRITE"] = std::to_string(n);
    return RunVoskara({"--headless", "--script", Script().string(), "--data-dir", Data().string()},
                      env);
  }
  nlohmann::json Dump() {
    const auto r = RunVoskara({"prefs", "dump", "--data-dir", Data().string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.exitCode == 0 ? nlohmann::json::parse(r.out) : nlohmann::json::object();
  }
  // Both sides of each purchase, or neither; a message naming what is out of step.
  static std::string Mismatch(const nlohmann::json& d) {
    const bool day = d.value("DaysCount", 0) == 2;
    const int spent = kGems + 3 * day - d.value("curGems", 30);
    const bool boost = d.value("curTimeX2Speed", 0.0) > 0;
    const bool spins = d.value("howSpin", 1) == 6;
    const bool owed = d.contains("timeTrevelOwed");
    const int slot = d.value("UpgradeofflineCells", 0);
    const double money = std::stod(d.value("curMoney", std::string("1000")));
    const bool paid = money + kSlotPrice * slot > kMoney + kTravel * 0.9;
    std::string wrong;
    if (spent != 5 * boost + 35 * spins + 30 * (owed || paid))
      wrong += "gems spent " + std::to_string(spent) + " (a day's 3 counted " +
               std::to_string(day) + ") for boost " + std::to_string(boost) + ", spins " +
               std::to_string(spins) + ", travel " + std::to_string(owed || paid) + "; ";
    if (owed && paid) wrong += "the travel paid and still owed; ";
    if (d.value("curGear", 10) != 10 + 10 * slot) wrong += "the slot's level and effect differ; ";
    if (d.value("curMoneyInSecond", 10.0) - 10 != d.value("curProgres0-1", 0.0))
      wrong += "the part's income and progress differ; ";
    return wrong;
  }
  TempDir tmp;
};

TEST_F(CrashPointTest, AKillBeforeAnyWriteOfThePurchasesLeavesBothSidesOrNeither) {
  const auto whole = RunKilledAt(0);
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  const nlohmann::json done = Dump();
  ASSERT_EQ(Mismatch(done), "");
  // Everything was bought: the sweep below kills inside each purchase.
  ASSERT_EQ(done.at("curGems"), kGems + 3 - 70);
  ASSERT_EQ(done.at("DaysCount"), 2);
  ASSERT_EQ(done.at("UpgradeofflineCells"), 1);
  ASSERT_EQ(done.at("curProgres0-1"), 3);
  const long writes = std::stol(test::ReadFile(tmp.Path() / "count"));
  ASSERT_GT(writes, 20);

  // The last writes (the checkpoint at quit) vary a little from run to run with what the
  // background checkpoint had copied: a run that made fewer writes ends normally instead.
  int killed = 0;
  for (long n = 1; n <= writes; ++n) {
    const auto run = RunKilledAt(n);
    if (run.signal == SIGKILL) {
      ++killed;
    } else {
      EXPECT_EQ(run.exitCode, 0) << "write " << n << " of " << writes << ": " << run.err;
    }
    const std::string wrong = Mismatch(Dump());
    EXPECT_EQ(wrong, "") << "killed before write " << n << " of " << writes;
  }
  EXPECT_GT(killed, writes * 9 / 10);
}

}  // namespace
}  // namespace vk::app
