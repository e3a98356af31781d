#include <gtest/gtest.h>

#include "core/UiController.h"
#include "platform/culture/Culture.h"

using vk::core::UiController;

namespace {

struct FloatCase {
  float in;
  const char* out;
};
struct DoubleCase {
  double in;
  const char* out;
};

TEST(FormattingNumTest, FloatForm) {
  const FloatCase cases[] = {
      {0, "0"},
      {999, "999"},
      {999.9f, "999"},
      {999.99f, "999"},
      {-3.5f, "-4"},
      {-0.0f, "0"},
      {1000, "1.00K"},
      {1500, "1.50K"},
      {999999, "1000.00K"},
      {1000000, "1.00M"},
      {123456789.0f, "123.46M"},
      {999999999.0f, "1.00B"},
      {5e11f, "500.00B"},
      {1e12f, "1.00T"},
      {1e15f, "1000.00T"},
      {1e21f, "1.00Sx"},
      {2.5e22f, "25.00Sx"},
      {3e38f, "300000000549776000.00Sx"},
  };
  for (const auto& c : cases) EXPECT_EQ(UiController::FormattingNum(c.in), c.out) << c.in;
}

TEST(FormattingNumTest, DoubleForm) {
  const DoubleCase cases[] = {
      {0, "0"},           {2.5, "2"},           {3.5, "4"},
      {-2.5, "-2"},       {999.6, "1000"},      {999.99, "1000"},
      {1000, "1.00K"},    {999999, "1000.00K"}, {999999999, "1000.00M"},
      {1e12, "1.00T"},    {1e15, "1.00Qa"},     {5e17, "500.00Qa"},
      {1e18, "1.00Qi"},   {1e21, "1.00Sx"},     {2.5e22, "25.00Sx"},
      {-5e6, "-5000000"},
      // What rounds to nothing shows as nothing, not as a negative zero.
      {-0.4, "0"},        {-0.0, "0"},          {-1e-9, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(UiController::FormattingNum(c.in), c.out) << c.in;
}

// A part that costs under one unit would floor to "0" and read as free.
TEST(FormattingNumTest, PricesUnderOneShowTheirCentsRoundedUp) {
  const FloatCase cases[] = {
      {0.65f, "0.65"}, {0.001f, "0.01"}, {0.999f, "1.00"}, {0.5f, "0.50"},
      {0, "0"},        {1, "1"},         {6.5f, "6"},      {1500, "1.50K"},
  };
  for (const auto& c : cases) EXPECT_EQ(UiController::FormattingPrice(c.in), c.out) << c.in;
}

TEST(FormattingNumTest, PointWhateverTheDeviceCulture) {
  vk::culture::SetCurrent(*vk::culture::Find("de-DE"));
  EXPECT_EQ(UiController::FormattingNum(1500.0f), "1.50K");
  EXPECT_EQ(UiController::FormattingNum(1234567.0), "1.23M");
  vk::culture::SetCurrent(vk::culture::Invariant());
}

TEST(FormatTimeTest, HoursMinutesSeconds) {
  const FloatCase cases[] = {
      {3600, "01:00:00"},  {59.4f, "00:00:59"},   {59.9996f, "00:01:00"},
      {90061, "25:01:01"}, {360000, "100:00:00"}, {0, "00:00:00"},
      {7200, "02:00:00"},  {-59.4f, "00:00:-59"}, {NAN, "00:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(UiController::FormatTime(c.in), c.out) << c.in;
}

}  // namespace
