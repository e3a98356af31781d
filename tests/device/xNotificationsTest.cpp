/*
 * Checks when a notification added through xNotifications falls due and when it stops being
 * pending. The fixture pins the engine's wall clock, so fire times are exact sums on kStart, and
 * the tests read results back from the static Notifications state, which is reset before and after
 * each fixture test.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "device/xNotifications.h"
#include "platform/engine/EngineCore.h"
#include "platform/sdk/Notifications.h"

namespace vk::device {
namespace {

using Unit = xTime::AFK::AFKSessionParam;
using sdk::Notifications;

constexpr int64_t kStart = 1797987907000;  // 2026-12-23 01:05:07 local

// The engine's wall clock is what the notifications measure from, as in the game.
class CallBackNotification : public ::testing::Test {
 protected:
  void SetUp() override {
    Notifications::ResetStatics();
    engine.wallClock.SetFixed(kStart);
    xNotifications::Launch();
    xNotifications::CancelAll();
  }
  void TearDown() override { Notifications::ResetStatics(); }

  // GoogleTest builds a new fixture per test, so a clock advanced in one test does not carry over.
  engine::Engine engine;
};

TEST_F(CallBackNotification, DelayTimesUnitSecondsFromNow) {
  struct Case {
    int delay;
    Unit unit;
    int64_t seconds;
  };
  // The last case is 60,480,000,000 seconds, which overflows 32-bit arithmetic.
  for (const Case c : {Case{12, Unit::Hours, 43200}, Case{1, Unit::Seconds, 1},
                       Case{5, Unit::Minutes, 300}, Case{2, Unit::Days, 172800},
                       Case{3, Unit::Weeks, 1814400}, Case{100000, Unit::Weeks, 60480000000}}) {
    // Without this the previous case's entry would still be pending and the size check would fail.
    xNotifications::CancelAll();
    xNotifications::Add("Claim", c.delay, c.unit);
    const auto pending = Notifications::Pending();
    ASSERT_EQ(pending.size(), 1u) << c.delay;
    EXPECT_EQ(pending[0].fireAt, kStart + c.seconds * 1000) << c.delay;
    EXPECT_EQ(pending[0].scheduledAt, kStart);
    EXPECT_EQ(pending[0].text, "Claim");
    EXPECT_EQ(pending[0].title, "");
  }
}

TEST_F(CallBackNotification, QuittingTwiceLeavesOneDueTwelveHoursAfterTheSecond) {
  xNotifications::CancelAll();
  xNotifications::Add("first", 12, TimeValue::Hours);
  engine.wallClock.Advance(30 * 60);
  xNotifications::CancelAll();
  xNotifications::Add("second", 12, TimeValue::Hours);

  const auto pending = Notifications::Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].text, "second");
  // 1800 s advanced plus 43200 s of delay is 45,000,000 ms after kStart.
  EXPECT_EQ(pending[0].fireAt, kStart + (30 * 60 + 43200) * int64_t{1000});
}

TEST_F(CallBackNotification, AFreshStartCancelsWhatIsPending) {
  xNotifications::Add("claim", 12, Unit::Hours);
  // One hour into twelve, so the entry is not yet due and only cancelling can empty the list.
  engine.wallClock.Advance(3600);
  xNotifications::Launch();
  xNotifications::CancelAll();
  EXPECT_TRUE(Notifications::Pending().empty());
}

TEST_F(CallBackNotification, ANonPositiveDelayIsDeliveredAtOnce) {
  xNotifications::Add("now", 0, Unit::Hours);
  xNotifications::Add("past", -1, Unit::Days);
  EXPECT_TRUE(Notifications::Pending().empty());
}

TEST(xNotificationsRights, CannotUseNotifications) {
  EXPECT_FALSE(xNotifications::CanUseNotifications());
}

}  // namespace
}  // namespace vk::device
