/*
 * Checks the small readers that turn text and environment into values. Number parsing is strict:
 * the whole text has to be the number, and a failure comes back as nullopt instead of a partial
 * value. The data directory cases give ResolveDataDir a fake environment, and the preference cases
 * write with SetTyped and read back with ValueText on an in-memory store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "app/DataDir.h"
#include "app/PrefsCommand.h"
#include "app/Text.h"

namespace vk::app {
namespace {

TEST(ReadersTest, WholeTextMustBeTheNumber) {
  EXPECT_EQ(ParseInt("42"), 42);
  EXPECT_EQ(ParseInt("-7"), -7);
  EXPECT_EQ(ParseInt("+7"), 7);
  EXPECT_EQ(ParseInt("-2147483648"), INT32_MIN);
  // 2147483648 is one past INT32_MAX: overflow is refused like stray text, neither wrapped nor
  // clamped.
  for (const char* bad : {"", "12x", " 1", "1 ", "1.0", "2147483648", "+-1", "0x10", "+"})
    EXPECT_EQ(ParseInt(bad), std::nullopt) << bad;

  EXPECT_EQ(ParseUint64("18446744073709551615"), UINT64_MAX);
  // Even -0 is refused, although its value would fit.
  for (const char* bad : {"-1", "-0", "18446744073709551616", "1e3"})
    EXPECT_EQ(ParseUint64(bad), std::nullopt) << bad;

  EXPECT_EQ(ParseFloat("0.1"), 0.1f);
  EXPECT_EQ(ParseFloat("1e3"), 1000.0f);
  EXPECT_EQ(ParseFloat("-0.5"), -0.5f);
  // 1e40 is past the largest float, about 3.4e38, and is refused instead of becoming infinity.
  for (const char* bad : {"1e40", "nan", "inf", "-inf", "1,5", ".", ""})
    EXPECT_EQ(ParseFloat(bad), std::nullopt) << bad;
  EXPECT_EQ(ParseDouble("1e300"), 1e300);
  EXPECT_EQ(ParseDouble("1e400"), std::nullopt);
}

TEST(ReadersTest, ShortestFloatTextReadsBackExactly) {
  // 16777217 is 2^24 + 1, which a float cannot hold; the literal is already 16777216, and that
  // value has to come back.
  for (float v : {0.1f, 10.0f, -0.0025f, 3.4e38f, 1.0f / 3.0f, 16777217.0f, 1e-30f}) {
    const std::string text = ShortestText(v);
    EXPECT_EQ(ParseFloat(text), v) << text;
  }
  EXPECT_EQ(ShortestText(0.1f), "0.1");
  EXPECT_EQ(ShortestText(10.0f), "10");
}

TEST(ReadersTest, SplitsTheCommandWordFromItsArguments) {
  EXPECT_EQ(
      SplitFirst("  expect-text  gems_text  1,000 gems \r"),
      (std::pair<std::string_view, std::string_view>{"expect-text", "gems_text  1,000 gems"}));
  EXPECT_EQ(SplitFirst("quit"), (std::pair<std::string_view, std::string_view>{"quit", ""}));
  EXPECT_EQ(SplitFirst(" \t "), (std::pair<std::string_view, std::string_view>{"", ""}));
}

TEST(DataDirTest, FlagThenXdgThenHome) {
  std::map<std::string, std::string> env;
  // Holds env by reference, so each later assignment to env changes what this same lookup answers.
  // An unset name gives null, an empty one an empty string.
  const EnvLookup lookup = [&env](const char* name) -> const char* {
    const auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  std::string error;
  env = {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}};
  EXPECT_EQ(ResolveDataDir(std::string("mine"), lookup, &error), "mine");
  EXPECT_EQ(ResolveDataDir(std::nullopt, lookup, &error), "/x/voskara");
  // A relative XDG_DATA_HOME, like the empty one below, is passed over in favour of HOME.
  env = {{"XDG_DATA_HOME", "relative/dir"}, {"HOME", "/h"}};
  EXPECT_EQ(ResolveDataDir(std::nullopt, lookup, &error), "/h/.local/share/voskara");
  env = {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}};
  EXPECT_EQ(ResolveDataDir(std::nullopt, lookup, &error), "/h/.local/share/voskara");

  env = {};
  EXPECT_EQ(ResolveDataDir(std::nullopt, lookup, &error), std::nullopt);
  EXPECT_NE(error.find("--data-dir"), std::string::npos);
  error.clear();
  EXPECT_EQ(ResolveDataDir(std::string(), lookup, &error), std::nullopt);
  EXPECT_FALSE(error.empty());
}

TEST(PrefsValueTest, SetTypedRefusesWithoutTouchingTheStore) {
  const auto store = prefs::Store::InMemory();
  EXPECT_EQ(SetTyped(*store, "k", "5", "int"), "");
  // A refusal is a non-empty message, and the 5 stored above has to survive all three.
  EXPECT_NE(SetTyped(*store, "k", "5.5", "int"), "");
  EXPECT_NE(SetTyped(*store, "k", "x", "float"), "");
  EXPECT_NE(SetTyped(*store, "k", "5", "bool"), "");
  EXPECT_EQ(ValueText(*store, "k"), "5");

  EXPECT_EQ(SetTyped(*store, "k", "2.5", "float"), "");
  EXPECT_EQ(ValueText(*store, "k"), "2.5");
  EXPECT_EQ(SetTyped(*store, "k", " spaced ", "string"), "");
  EXPECT_EQ(ValueText(*store, "k"), " spaced ");
  EXPECT_EQ(ValueText(*store, "missing"), std::nullopt);
}

}  // namespace
}  // namespace vk::app
