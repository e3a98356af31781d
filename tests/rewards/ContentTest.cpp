/*
 * Checks the rules and content behind the rewards: where the spin wheel stops and what it pays,
 * the daily calendar, the gadget counters and the store page address. No engine is needed. The
 * Load functions read the shipped content, while the Parse functions take text, so broken input
 * can be tried from literals. A bad calendar or gadget list gives an error that names its file; a
 * bad store page gives an empty string.
 */
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "rewards/daily/Calendar.h"
#include "rewards/prompts/AdsGadgetItem.h"
#include "rewards/prompts/StoreLink.h"
#include "rewards/spin/SpinPrizes.h"

namespace vk::rewards {
namespace {

TEST(SpinPrizesTest, EachSectorRestsAtMinusItsAngleAndPaysItsPrize) {
  struct Case {
    float sector;
    int resting;
    SpinPrizeKind kind;
    int amount;
  };
  const Case cases[] = {
      {30, -30, SpinPrizeKind::Gems, 3},
      {60, -60, SpinPrizeKind::Spins, 1},
      {90, -90, SpinPrizeKind::BoostSeconds, 500},
      {120, -120, SpinPrizeKind::TimeTravel, 120},
      {150, -150, SpinPrizeKind::Gems, 6},
      {180, -180, SpinPrizeKind::Spins, 1},
      {210, -210, SpinPrizeKind::BoostSeconds, 200},
      {240, -240, SpinPrizeKind::TimeTravel, 700},
      {270, -270, SpinPrizeKind::Gems, 12},
      {300, -300, SpinPrizeKind::Spins, 1},
      {330, -330, SpinPrizeKind::BoostSeconds, 100},
      {360, 0, SpinPrizeKind::TimeTravel, 120},
  };
  for (const Case& c : cases) {
    // The wheel turns negatively through five extra full turns, 1800 degrees. Sector 30 ends at
    // -1830, which rests at -30. Sector 360 ends at -2160, exactly six turns, so it rests at 0 and
    // not at -360, and the prize is looked up under 0.
    const float final = FinalAngleFor(c.sector);
    EXPECT_FLOAT_EQ(final, -(c.sector + 1800)) << c.sector;
    EXPECT_EQ(RestingAngle(final), c.resting) << c.sector;
    const auto prize = PrizeAt(c.resting);
    ASSERT_TRUE(prize) << c.sector;
    EXPECT_EQ(prize->kind, c.kind) << c.sector;
    EXPECT_EQ(prize->amount, c.amount) << c.sector;
  }
  // The lookup is exact and signed: -45 lies between two sectors, and 30 is the mirror of a valid
  // angle.
  EXPECT_FALSE(PrizeAt(-45));
  EXPECT_FALSE(PrizeAt(30));
}

TEST(SpinPrizesTest, TheEaseIsFlatAtBothEnds) {
  EXPECT_FLOAT_EQ(Smootherstep(0), 0);
  EXPECT_FLOAT_EQ(Smootherstep(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(Smootherstep(1), 1);
  // The curve must be flatter than the common 3t^2 - 2t^3 ease, which gives 0.00725 at 0.05 and
  // would fail here. The check at 0.95 asks the same of the other end.
  EXPECT_LT(Smootherstep(0.05f), 0.002f);
  EXPECT_GT(Smootherstep(0.95f), 0.998f);
}

TEST(CalendarTest, TheShippedCalendarHasFifteenDaysRisingTowardTheLast) {
  const auto days = LoadCalendar();
  ASSERT_TRUE(days) << days.error();
  ASSERT_EQ(days->size(), 15u);
  float lastGems = 0;
  for (const CalendarDay& d : *days) {
    // Only gem days are compared with each other, since other kinds count in units such as
    // seconds. Starting from 0 also makes the first gem day pay something.
    if (d.type != typeDaily::diamonds) continue;
    EXPECT_GT(d.value, lastGems);
    lastGems = d.value;
  }
  EXPECT_EQ(days->back().type, typeDaily::diamonds);
  // A time travel of exactly 300 s would need a video to be paid.
  for (const CalendarDay& d : *days)
    if (d.type == typeDaily::time_travel) {
      EXPECT_NE(d.value, 300);
    }
}

TEST(CalendarTest, BrokenCalendarsNameTheDayAndTheFault) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Messages count days from 1, so a fault in the second entry reads "day 2". Faults in the
  // document as a whole name no day. Zero and negative values are refused alike.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {"[]", "needs a \"days\" list"},
      {R"({"days": []})", "no days"},
      {R"({"days": [{"type": "diamonds", "value": 3}, {"value": 3}]})", "day 2: needs a \"type\""},
      {R"({"days": [{"type": "money", "value": 3}]})", "day 1: type \"money\""},
      {R"({"days": [{"type": "spins", "value": "3"}]})", "day 1: needs a number"},
      {R"({"days": [{"type": "spins", "value": -1}]})", "day 1: value must be above 0"},
      {R"({"days": [{"type": "spins", "value": 0}]})", "day 1: value must be above 0"},
  };
  for (const Case& c : cases) {
    const auto days = ParseCalendar(c.json);
    ASSERT_FALSE(days) << c.json;
    const std::string& error = days.error();
    EXPECT_NE(error.find(c.message), std::string::npos) << c.json << " -> " << error;
    EXPECT_NE(error.find("Rewards/daily.json"), std::string::npos) << error;
  }
  const auto ok = ParseCalendar(R"({"days": [{"type": "x2_speed", "value": 2.5}]})");
  ASSERT_TRUE(ok) << ok.error();
  EXPECT_EQ((*ok)[0].type, typeDaily::x2_speed);
  // Fractions are allowed in a calendar value, unlike the gunId of a gadget below.
  EXPECT_FLOAT_EQ((*ok)[0].value, 2.5f);
}

TEST(GadgetContentTest, ShippedCountersAndBrokenOnes) {
  const auto shipped = LoadGadgets();
  ASSERT_TRUE(shipped) << shipped.error();
  EXPECT_FALSE(shipped->empty());
  // In order: no JSON, a missing count, a count of zero, a negative gun, the same gun twice and a
  // fractional gun. The repeated gun shows that entries valid on their own can still refuse the
  // whole list.
  const char* broken[] = {
      "nope",
      R"({"gadgets": [{"gunId": 2}]})",
      R"({"gadgets": [{"gunId": 2, "videos": 0}]})",
      R"({"gadgets": [{"gunId": -1, "videos": 3}]})",
      R"({"gadgets": [{"gunId": 2, "videos": 3}, {"gunId": 2, "videos": 4}]})",
      R"({"gadgets": [{"gunId": 2.5, "videos": 3}]})",
  };
  for (const char* json : broken) {
    const auto gadgets = ParseGadgets(json);
    ASSERT_FALSE(gadgets) << json;
    EXPECT_NE(gadgets.error().find("Rewards/gadgets.json"), std::string::npos) << gadgets.error();
  }
}

TEST(StoreLinkTest, TheShippedBuildNamesNoPage) {
  // Tied to the shipped content: this has to change together with it once a page is named there.
  EXPECT_EQ(LoadStorePage(), "");
}

TEST(StoreLinkTest, OnlyAnHttpsAddressIsReadAsThePage) {
  const char* pages[] = {
      "https://games.example.org/store/apps/details?id=com.voskara.game",
      "HTTPS://games.example.org",
      "https://games.example.org:8443/v/%C3%A9t%C3%A9#top",
      "https://a-b.example/p;x=1?q=(1)&r=~_.!*'+,$@:/",
  };
  for (const char* page : pages) {
    EXPECT_TRUE(IsStorePage(page)) << page;
    // The doubled braces are fmt's escape for single ones. The address must come back exactly as
    // written, with its upper-case scheme and percent escapes untouched.
    EXPECT_EQ(ParseStorePage(fmt::format(R"({{"page": "{}"}})", page)), page);
  }
  // Anything that is not an https address, or could take the player somewhere else than it
  // seems to, is no page at all.
  const char* refused[] = {
      "http://games.example.org/v",
      "javascript:alert(1)",
      "file:///etc/passwd",
      "https://",
      "https:///path",
      "https://user@evil.example/",
      "https://games.example.org@evil.example/",
      "https://games.example.org:0/",
      "https://games.example.org:99999/",
      "https://games.example.org:/",
      "https://games..example.org/",
      "https://.example.org/",
      "https://games.example.org/a b",
      "https://games.example.org/a\\b",
      "https://games.example.org/a\"b",
      "https://games.example.org/a<b>",
      "https://games.example.org/%zz",
      "https://games.example.org/%4",
      "https://games.example.org/\u00e9",
      " https://games.example.org/",
      "www.example.org",
  };
  for (const char* page : refused) {
    EXPECT_FALSE(IsStorePage(page)) << page;
    // The JSON library builds this document because some of the addresses hold quotes and
    // backslashes. Pasted in as above, they would break the JSON and be refused for that instead
    // of for the address.
    EXPECT_EQ(ParseStorePage(nlohmann::json{{"page", page}}.dump()), "") << page;
  }
  EXPECT_FALSE(IsStorePage("https://games.example.org/a\nb"));
  EXPECT_FALSE(IsStorePage(std::string("https://games.example.org/\x7f")));
  // Each character here is acceptable in a path, so it is the length, 2026 characters in all, that
  // gets it refused.
  EXPECT_FALSE(IsStorePage("https://games.example.org/" + std::string(2000, 'a')));
  // A file that names no page, or names it wrongly, is no page either.
  for (const char* json : {"nope", R"(["https://games.example.org"])", R"({})", R"({"page": 7})",
                           R"({"host": "games.example.org"})", R"({"page": ""})"})
    EXPECT_EQ(ParseStorePage(json), "") << json;
}

}  // namespace
}  // namespace vk::rewards
