#include <gtest/gtest.h>

#include <string>

#include "core/GameController.h"
#include "core/Offline.h"
#include "platform/culture/Culture.h"
#include "platform/sdk/Ads.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/RewardsFixture.h"
#include "rewards/daily/DailyController.h"

namespace vk::rewards {
namespace {

class DailyTest : public test::RewardsFixture {
 protected:
  DailyController& Daily() { return *DailyController::Instance(); }
  int64_t Now() { return engine.wallClock.NowLocalMillis(); }
  // The last reward taken `seconds` ago, on day `days` of the calendar (0-based).
  void TakenAgo(double seconds, int days) {
    Store().SetString("LastRewardDate",
                      core::FormatCloseTime(Now() - static_cast<int64_t>(seconds * 1000)));
    Store().SetInt("DaysCount", days);
  }
  bool PoppedUp() { return Daily().DailyRewardPanel->transform->LocalScale().x > 0.99f; }
  bool Taken(int day) {
    const DailyRewardController* d = Daily().AllDailyReward.at(size_t(day));
    return d->mainIco->sprite == d->icoCollected && !d->infoText->gameObject->ActiveSelf();
  }
  bool Today(int day) {
    const DailyRewardController* d = Daily().AllDailyReward.at(size_t(day));
    return d->transform->LocalScale().x > 1.1f && d->_back->overrideSprite == d->ActiveBack;
  }
  bool AnyMark() {
    for (int i = 0; i < static_cast<int>(Daily().AllDailyReward.size()); ++i)
      if (Taken(i) || Today(i)) return true;
    return false;
  }
};

TEST_F(DailyTest, TheFirstRunShowsNothingAndKeepsTheTimeOfLeaving) {
  Begin();
  ASSERT_EQ(Play("wait 2"), "");
  EXPECT_FALSE(PoppedUp());
  EXPECT_FALSE(AnyMark());
  // Moving the clock before leaving separates the time of leaving from the time of starting, so
  // only the former can match below.
  engine.wallClock.Advance(600);
  Leave();
  EXPECT_EQ(Store().GetString("LastRewardDate"), core::FormatCloseTime(Now()));
  // The fallback of -1 tells a stored 0 from a missing entry.
  EXPECT_EQ(Store().GetInt("DaysCount", -1), 0);
}

TEST_F(DailyTest, JustUnderTheDayMarksTheCalendarWithoutAPopUp) {
  // Together with the 86001 s test this pins the wait between those two values, a little short of
  // a full 86400 s day.
  TakenAgo(85999, 3);
  Begin();
  ASSERT_EQ(Play("wait 1"), "");
  EXPECT_FALSE(PoppedUp());
  for (int day = 0; day < 3; ++day) EXPECT_TRUE(Taken(day)) << day;
  EXPECT_TRUE(Today(3));
  EXPECT_FALSE(Taken(3));
  EXPECT_FALSE(Today(4));
  // Opened from the main screen it can only be looked at.
  ASSERT_EQ(Play("tap dailyReward_bt\nwait 0.5"), "");
  EXPECT_TRUE(PoppedUp());
  EXPECT_FALSE(Shown("GetReward_bt"));
  ASSERT_EQ(Play("tap ClosePanel_bt\nwait 0.5"), "");
  EXPECT_FALSE(PoppedUp());
  EXPECT_EQ(Store().GetInt("DaysCount", -1), 3);
}

// Each language puts the day's number where its grammar wants it.
TEST_F(DailyTest, DayLabelsFollowTheLanguage) {
  struct Case {
    int language;
    const char* label;
  };
  for (const Case c : {Case{0, "Day 3"}, Case{1, "День 3"}, Case{4, "第3天"}, Case{5, "3日目"},
                       Case{6, "3일차"}, Case{7, "Tag 3"}}) {
    // The language is stored before Begin so that the new run starts with it; each pass of the
    // loop is a fresh run on the same store.
    Store().SetInt("CurrentLanguage", c.language);
    Begin();
    EXPECT_EQ(Play("wait 1\ntap dailyReward_bt\nwait 0.5\nexpect-text day_3/dayText " +
                   std::string(c.label)),
              "")
        << c.language;
  }
}

TEST_F(DailyTest, JustOverTheDayPopsUpAndTakingMovesOnOneDay) {
  TakenAgo(86001, 1);
  Begin();
  ASSERT_EQ(Play("wait 1"), "");
  EXPECT_TRUE(PoppedUp());
  EXPECT_TRUE(Taken(0));
  EXPECT_TRUE(Today(1));
  EXPECT_FALSE(Shown("ClosePanel_bt"));  // a due reward closes only by being taken
  EXPECT_TRUE(Shown("dailyReward_mark"));
  const int gems = core::Game().wallet.curGems;
  ASSERT_EQ(Play("tap GetReward_bt\nwait 0.5"), "");
  EXPECT_FALSE(PoppedUp());
  EXPECT_EQ(core::Game().wallet.curGems, gems + 3);  // day 2 of the calendar: 3 gems
  EXPECT_FALSE(Shown("dailyReward_mark"));
  EXPECT_EQ(Store().GetInt("DaysCount", -1), 2);
  EXPECT_EQ(Store().GetString("LastRewardDate"), core::FormatCloseTime(Now()));
  // Looked at again, the day just taken is one of the taken days and tomorrow is today.
  ASSERT_EQ(Play("tap dailyReward_bt\nwait 0.5"), "");
  EXPECT_TRUE(Taken(1));
  EXPECT_FALSE(Today(1));
  EXPECT_TRUE(Today(2));
  ASSERT_EQ(Play("tap ClosePanel_bt\nwait 0.5"), "");
  // Later saves of the run keep the moment of the reward.
  engine.wallClock.Advance(3600);
  Leave();
  EXPECT_EQ(Store().GetString("LastRewardDate"), core::FormatCloseTime(Now() - 3600 * 1000));
}

// A day comes due while the game sleeps in the background, or plays on behind another window:
// coming back shows the calendar with today's reward to take, and a double tap takes it once.
TEST_F(DailyTest, ADayThatComesDueInTheBackgroundPopsUpOnTheWayBack) {
  TakenAgo(3600, 4);
  Begin();
  ASSERT_EQ(Play("wait 1"), "");
  ASSERT_FALSE(PoppedUp());
  ASSERT_EQ(Play("pause\nadvance-clock 90000\nresume\nwait 0.5"), "");
  EXPECT_TRUE(PoppedUp());
  EXPECT_TRUE(Today(4));
  EXPECT_TRUE(Shown("GetReward_bt"));
  EXPECT_TRUE(Shown("dailyReward_mark"));
  ASSERT_EQ(Play("tap GetReward_bt\ntap GetReward_bt\nwait 0.5"), "");
  EXPECT_FALSE(PoppedUp());
  EXPECT_EQ(Store().GetInt("DaysCount", -1), 5);

  // Unfocused but visible, the game played on through the day; focus back shows it too.
  ASSERT_EQ(Play("focus off\nadvance-clock 86500\nfocus on\nwait 0.5"), "");
  EXPECT_TRUE(PoppedUp());
  EXPECT_TRUE(Today(5));
  EXPECT_TRUE(Taken(4));
}

// The last reward's moment as older versions wrote it, in the device's own date form: under
// fr-FR, 3 January reads as 1 March month-first, in the future, which would stop the calendar.
// Read after the device moved to en-US it is still the day it was, and is stored again in the
// one form every culture reads alike.
TEST_F(DailyTest, ADateWrittenInOneCulturesFormReadsAsTheSameDayInAnother) {
  struct KeepCulture {
    const culture::CultureInfo& before = culture::Current();
    ~KeepCulture() { culture::SetCurrent(before); }
  } keep;
  engine.wallClock.SetFixed(culture::ToUnixMillis({2027, 1, 4, 14, 0, 0}));
  const auto french = [&](double secondsAgo) {
    return culture::FormatDateTime(
        culture::FromUnixMillis(Now() - static_cast<int64_t>(secondsAgo * 1000)),
        *culture::Find("fr-FR"));
  };
  ASSERT_EQ(french(90000), "03/01/2027 13:00:00");
  culture::SetCurrent(*culture::Find("en-US"));
  Store().SetString("LastRewardDate", french(90000));
  Store().SetInt("DaysCount", 2);
  Begin();
  ASSERT_EQ(Play("wait 1"), "");
  EXPECT_TRUE(PoppedUp()) << "25 hours ago";
  EXPECT_TRUE(Today(2));
  Leave();
  EXPECT_EQ(Store().GetString("LastRewardDate"), "2027-01-03T13:00:00");

  // Ten hours ago: marked, and not due.
  Store().SetString("LastRewardDate", french(36000));
  Begin();
  ASSERT_EQ(Play("wait 1"), "");
  EXPECT_FALSE(PoppedUp());
  EXPECT_TRUE(Today(2));
}

TEST_F(DailyTest, TheLastDayWrapsToTheFirst) {
  // Index 14 is the last of the 15 days, so taking it must store 0 and not 15.
  TakenAgo(90000, 14);
  Begin();
  ASSERT_EQ(Play("wait 1\ntap GetReward_bt\nwait 0.5"), "");
  EXPECT_EQ(Store().GetInt("DaysCount", -1), 0);
  // The calendar starts afresh at once: no day taken, the first one today.
  ASSERT_EQ(Play("tap dailyReward_bt\nwait 0.5"), "");
  EXPECT_TRUE(Today(0));
  EXPECT_FALSE(Taken(13));
  EXPECT_FALSE(Today(14));
  ASSERT_EQ(Play("tap ClosePanel_bt\nwait 0.5"), "");
  Leave();
  // A second run shows that the wrapped index was saved and that the first day falls due as usual.
  engine.wallClock.Advance(86001);
  Begin();
  ASSERT_EQ(Play("wait 1"), "");
  EXPECT_TRUE(PoppedUp());
  EXPECT_TRUE(Today(0));
  EXPECT_FALSE(Taken(14));
}

TEST_F(DailyTest, TenDaysAwayMoveTheCalendarOnByOneDayOnly) {
  // Ten days are 864000 s, yet the index goes from 5 to 6 and not to 15: missed days are not
  // counted.
  TakenAgo(10 * 86400.0, 5);
  Begin();
  ASSERT_EQ(Play("wait 1\ntap GetReward_bt\nwait 0.5"), "");
  EXPECT_EQ(Store().GetInt("DaysCount", -1), 6);
}

TEST_F(DailyTest, ADoubledTwoAndAHalfGemDayGrantsFourAndAPlainOneTwo) {
  for (const bool doubled : {true, false}) {
    TakenAgo(90000, 1);
    Begin();
    Daily().AllDailyReward[1]->valueReward = 2.5f;
    const int gems = core::Game().wallet.curGems;
    ASSERT_EQ(Play(doubled ? "ads ready\nwait 1\ntap ShowVideo_bt\nwait 1\nad watch\nwait 0.5"
                           : "wait 1\ntap GetReward_bt\nwait 0.5"),
              "");
    EXPECT_EQ(core::Game().wallet.curGems, gems + (doubled ? 4 : 2)) << doubled;
    EXPECT_FALSE(PoppedUp());
    EXPECT_EQ(Store().GetInt("DaysCount", -1), 2);
  }
}

// A day's reward lands in the store in the commit that moves the calendar on, not at the next
// pause: a player killed right after taking keeps both or neither.
TEST_F(DailyTest, EachKindOfDayIsInTheStoreWithTheDayItMovedOn) {
  struct Case {
    int day;
    const char* key;
    float stored;
  };
  // Days 1, 3 and 4 of the calendar: 240 s of time travel, 300 s of boost, one spin.
  for (const Case c :
       {Case{0, "timeTrevelOwed", 240}, Case{2, "curTimeX2Speed", 300}, Case{3, "howSpin", 2}}) {
    SCOPED_TRACE(c.key);
    prefs::Prefs::Bind(nullptr);
    TakenAgo(90000, c.day);
    Begin();
    ASSERT_EQ(Play("wait 1\ntap GetReward_bt\nwait 0.1"), "");
    EXPECT_EQ(Store().GetInt("DaysCount", -1), c.day + 1);
    const float stored =
        c.key == std::string("howSpin") ? float(Store().GetInt(c.key)) : Store().GetFloat(c.key);
    EXPECT_NEAR(stored, c.stored, 0.2f);
    if (c.day != 0) continue;
    // The travel, left on screen, is paid by the quit and owed no more.
    const double before = core::Game().wallet.curMoney;
    Leave();
    EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney - before,
                     240.0 * core::Game().wallet.curMoneyInSecond);
    EXPECT_FALSE(Store().HasKey("timeTrevelOwed"));
  }
}

TEST_F(DailyTest, DoublingWithoutAVideoKeepsThePanelOpen) {
  TakenAgo(90000, 0);
  Begin();
  ASSERT_EQ(Play("ads none\nwait 1\ntap ShowVideo_bt\nwait 0.5"), "");
  EXPECT_TRUE(Shown("noInternet_window"));
  ASSERT_EQ(Play("tap noInternet_window/close_bt\nwait 0.2"), "");
  EXPECT_TRUE(PoppedUp());
  // The index is still 0, so the failed attempt has not used up the reward.
  EXPECT_EQ(Store().GetInt("DaysCount", -1), 0);
}

TEST_F(DailyTest, AClockSetBackShowsNothingUntilItIsPastTheStoredDateAgain) {
  TakenAgo(-1000, 4);  // the stored date lies in the future
  Begin();
  ASSERT_EQ(Play("wait 1"), "");
  EXPECT_FALSE(PoppedUp());
  EXPECT_FALSE(AnyMark());
  Leave();
  EXPECT_EQ(Store().GetString("LastRewardDate"), core::FormatCloseTime(Now() + 1000 * 1000));

  // The stored date was 1000 s ahead, so it is now 3 s in the past: the marks return but nothing
  // is due. Another 86000 s makes it 86003 and the panel pops up.
  engine.wallClock.Advance(1003);
  Begin();
  ASSERT_EQ(Play("wait 1"), "");
  EXPECT_FALSE(PoppedUp());
  EXPECT_TRUE(Today(4));
  Leave();

  engine.wallClock.Advance(86000);
  Begin();
  ASSERT_EQ(Play("wait 1"), "");
  EXPECT_TRUE(PoppedUp());
}

TEST_F(DailyTest, AStoredDateThatIsNoDateIsLeftAlone) {
  Store().SetString("LastRewardDate", "the day after tomorrow");
  Store().SetInt("DaysCount", 2);
  Begin();
  ASSERT_EQ(Play("wait 1"), "");
  EXPECT_FALSE(PoppedUp());
  EXPECT_FALSE(AnyMark());
  Leave();
  // An unreadable date is kept as it stands, where a missing one is replaced by the time of
  // leaving.
  EXPECT_EQ(Store().GetString("LastRewardDate"), "the day after tomorrow");
  EXPECT_EQ(Store().GetInt("DaysCount", -1), 2);
}

TEST_F(DailyTest, ADayCountOutsideTheCalendarStartsAgainAtTheFirstDay) {
  TakenAgo(90000, 40);
  Begin();
  ASSERT_EQ(Play("wait 1"), "");
  EXPECT_TRUE(Today(0));
  // The stored index is already corrected before any reward is taken, and to 0, not to 40 modulo
  // 15, which would be 10.
  EXPECT_EQ(Store().GetInt("DaysCount", -1), 0);
}

}  // namespace
}  // namespace vk::rewards
