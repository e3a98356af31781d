/*
 * Tests how a culture is chosen: by name through Find, from the process environment through
 * FromEnvironment, and as the default that Format uses when it is given none. Find returns a
 * pointer to a built-in entry or null, whereas FromEnvironment always has a culture to return and
 * falls back step by step. The current culture and the locale variables belong to the whole
 * process, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/culture/Culture.h"
#include "platform/log/Log.h"

namespace vk::culture {
namespace {

TEST(CultureFind, AcceptsLocaleSpellingsAndBareLanguages) {
  // Case, underscore or hyphen, and any codeset or modifier suffix make no difference, and a bare
  // language picks one region. A full name with an unknown region, such as de-AT, is not found
  // here, although FromEnvironment does fall back to the language.
  const struct {
    const char* name;
    const char* want;  // nullptr: not found
  } cases[] = {
      {"de-DE", "de-DE"},       {"de_DE", "de-DE"},      {"DE-de", "de-DE"},
      {"de_DE.UTF-8", "de-DE"}, {"de_DE@euro", "de-DE"}, {"de", "de-DE"},
      {"en", "en-US"},          {"pt", "pt-BR"},         {"zh_CN.GB18030", "zh-CN"},
      {"ko_KR.UTF-8", "ko-KR"}, {"JA-JP", "ja-JP"},      {"", ""},
      {"de-AT", nullptr},       {"xx", nullptr},         {"de-", nullptr},
      {"C", nullptr},           {"english", nullptr},
  };
  for (const auto& c : cases) {
    const CultureInfo* found = Find(c.name);
    if (!c.want) {
      EXPECT_EQ(found, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(found, nullptr) << c.name;
    EXPECT_EQ(found->name, c.want) << c.name;
  }
}

TEST(CultureFind, EveryBuiltInCultureFindsItselfAndHasItsSymbols) {
  ASSERT_GE(All().size(), 10u);
  EXPECT_EQ(&All().front(), &Invariant());
  for (const CultureInfo& c : All()) {
    // Compares addresses: Find must hand out the entry itself, not an equal copy.
    EXPECT_EQ(Find(c.name), &c) << c.name;
    EXPECT_FALSE(c.decimalSeparator.empty()) << c.name;
    // With equal separators a reader could not tell a grouped whole number from a decimal one.
    EXPECT_NE(c.decimalSeparator, c.groupSeparator) << c.name;
    EXPECT_FALSE(c.shortDatePattern.empty()) << c.name;
    EXPECT_FALSE(c.longTimePattern.empty()) << c.name;
  }
}

TEST(CultureCurrent, DrivesTheDefaultCultureOfFormat) {
  ASSERT_EQ(&Current(), &Invariant());
  SetCurrent(*Find("de-DE"));
  EXPECT_EQ(Current().name, "de-DE");
  EXPECT_EQ(Format("{0}", {1.5}), "1,5");
  // Restores the process-wide default, which other tests expect to find.
  SetCurrent(Invariant());
  EXPECT_EQ(Format("{0}", {1.5}), "1.5");
}

// Sets the locale variables for one case and puts the process environment back afterwards.
class CultureEnvironment : public ::testing::Test {
 protected:
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_NUMERIC", "LANG"};

  void SetUp() override {
    for (size_t i = 0; i < 3; ++i) {
      const char* value = std::getenv(kVariables[i]);
      // Keeps unset apart from empty, so TearDown can remove a variable instead of leaving it
      // blank.
      saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < 3; ++i) Put(kVariables[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }
  // Null removes the variable; an empty string sets it to empty, which the table below tests
  // separately.
  static void Put(const char* variable, const char* value) {
    if (value) {
      setenv(variable, value, 1);
    } else {
      unsetenv(variable);
    }
  }

 private:
  // Parallel to kVariables by index. A further variable needs this size and both loop limits
  // raised too.
  std::optional<std::string> saved_[3];
};

TEST_F(CultureEnvironment, FollowsTheCLookupOrder) {
  // LC_ALL comes before LC_NUMERIC, and that before LANG. An empty LC_ALL counts as unset, so
  // ja_JP from LANG wins, but C in LC_ALL is a real choice and hides the German values after it.
  const struct {
    const char* lcAll;
    const char* lcNumeric;
    const char* lang;
    const char* want;
  } cases[] = {
      {nullptr, nullptr, nullptr, ""},
      {nullptr, nullptr, "de_DE.UTF-8", "de-DE"},
      {nullptr, nullptr, "C", ""},
      {nullptr, nullptr, "POSIX", ""},
      {nullptr, nullptr, "C.UTF-8", ""},
      {"ru_RU.UTF-8", nullptr, "fr_FR.UTF-8", "ru-RU"},
      {"", nullptr, "ja_JP.UTF-8", "ja-JP"},
      {nullptr, "pt_BR.UTF-8", "en_US.UTF-8", "pt-BR"},
      {"C", "de_DE.UTF-8", "de_DE.UTF-8", ""},
      {nullptr, nullptr, "es_ES@euro", "es-ES"},
      {nullptr, nullptr, "de_AT.UTF-8", "de-DE"},
      {nullptr, nullptr, "fr_CA", "fr-FR"},
  };
  for (const auto& c : cases) {
    // All three are written for each row, nulls included, so neither the previous row nor the
    // machine's own locale shows through.
    Put("LC_ALL", c.lcAll);
    Put("LC_NUMERIC", c.lcNumeric);
    Put("LANG", c.lang);
    EXPECT_EQ(FromEnvironment().name, c.want)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcNumeric ? c.lcNumeric : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

TEST_F(CultureEnvironment, UnknownLanguageFallsBackToEnUsWithOneInfoLine) {
  Put("LC_ALL", nullptr);
  Put("LC_NUMERIC", nullptr);
  Put("LANG", "sv_SE.UTF-8");
  log::ClearRecent();
  EXPECT_EQ(FromEnvironment().name, "en-US");
  const auto lines = log::Recent();
  // A single line that names the rejected locale, and not as a warning: an unsupported language is
  // a normal situation.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("sv_SE.UTF-8"), std::string::npos);
  EXPECT_FALSE(lines[0].starts_with("W:")) << lines[0];
}

}  // namespace
}  // namespace vk::culture
