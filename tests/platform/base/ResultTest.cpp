/*
 * Pins down how a result holds either a value or an error with a message and, if wanted, a code.
 * Small functions produce good and failed results, and the tests read them through the accessors,
 * pass errors on between value types and move values out. The death tests show that an accessor
 * used on the wrong kind of result ends the program, so callers have to check ok first.
 */
#include "platform/base/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

namespace vk {
namespace {

enum class Why { Unknown, Missing, Refused };

Result<int> Half(int n) {
  if (n % 2 != 0) return Fail("odd: " + std::to_string(n));
  return n / 2;
}

Result<std::string, Why> Lookup(int key) {
  if (key < 0) return Fail(Why::Refused, "negative key");
  if (key == 0) return Fail(Why::Missing, "no such key");
  return "found";
}

Result<void> Check(bool good) {
  if (!good) return Fail("not good");
  return Ok();
}

// Hands a failure of another value type on unchanged, code and all.
Result<size_t, Why> LookupLength(int key) {
  auto found = Lookup(key);
  // The value types differ, so the result itself cannot be returned; only its error is moved over.
  if (!found) return std::move(found).TakeError();
  return found->size();
}

TEST(Result, CarriesAValueOrAnError) {
  const auto good = Half(8);
  ASSERT_TRUE(good.ok());
  EXPECT_TRUE(bool(good));
  EXPECT_EQ(good.value(), 4);
  EXPECT_EQ(*good, 4);
  EXPECT_EQ(good.value_or(-1), 4);

  const auto bad = Half(7);
  EXPECT_FALSE(bad.ok());
  EXPECT_FALSE(bool(bad));
  EXPECT_EQ(bad.error(), "odd: 7");
  EXPECT_EQ(bad.value_or(-1), -1);

  EXPECT_TRUE(Check(true).ok());
  const auto failed = Check(false);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "not good");
}

TEST(Result, CodesTellTheKindOfFailure) {
  struct Case {
    int key;
    bool ok;
    Why code;
    std::string text;
  };
  for (const Case& c :
       {Case{3, true, Why::Unknown, "found"}, Case{0, false, Why::Missing, "no such key"},
        Case{-1, false, Why::Refused, "negative key"}}) {
    SCOPED_TRACE(c.key);
    const auto r = Lookup(c.key);
    ASSERT_EQ(r.ok(), c.ok);
    if (c.ok) {
      EXPECT_EQ(r.value(), c.text);
    } else {
      // Read only for failures, since code() on a good result stops the program. The Unknown in
      // the first case is therefore a filler that is not compared.
      EXPECT_EQ(r.code(), c.code);
      EXPECT_EQ(r.error(), c.text);
    }
    const auto length = LookupLength(c.key);
    ASSERT_EQ(length.ok(), c.ok);
    if (!c.ok) {
      EXPECT_EQ(length.code(), c.code);
      EXPECT_EQ(length.error(), c.text);
    }
  }
  // The length of "found".
  EXPECT_EQ(LookupLength(3).value(), 5u);
}

TEST(Result, MovesItsValueOutWithoutCopying) {
  // A result can be copied only if its value can, so one that holds a unique_ptr can only be
  // moved.
  static_assert(!std::is_copy_constructible_v<Result<std::unique_ptr<int>>>);
  // Standard containers such as vector move their elements while growing only if the move cannot
  // throw; otherwise they copy those that can be copied.
  static_assert(std::is_nothrow_move_constructible_v<Result<std::string>>);
  auto make = []() -> Result<std::unique_ptr<int>> { return std::make_unique<int>(7); };
  std::unique_ptr<int> p = make().value();
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, 7);

  // A thousand characters do not fit inside the string object, so they lie on the heap and a move
  // hands over the same address. A short string would have its characters copied.
  Result<std::string> text = std::string(1000, 'x');
  const char* buffer = text->data();
  std::string moved = std::move(text).value();
  EXPECT_EQ(moved.data(), buffer);  // the buffer itself, not a copy of it
  EXPECT_EQ(Result<std::string>(Fail("gone")).value_or("fallback"), "fallback");
}

using ResultDeathTest = ::testing::Test;

// Reading what is not there is the caller's fault: it stops the program with the result's own
// message, every time, instead of reading memory that holds no value.
TEST_F(ResultDeathTest, ReadingWhatIsNotThereStopsTheProgram) {
  // This style runs the test program anew for each death check instead of only forking, which is
  // more reliable when threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The expected text is a regular expression, hence the escaped brackets. The part after ".*"
  // requires the stored error to appear in the message too.
  EXPECT_DEATH((void)Half(3).value(), "value\\(\\) of a failed result.*odd: 3");
  EXPECT_DEATH((void)*Lookup(0), "value\\(\\) of a failed result.*no such key");
  EXPECT_DEATH(Check(false).value(), "value\\(\\) of a failed result.*not good");
  EXPECT_DEATH((void)Half(4).error(), "error\\(\\) of a good result");
  EXPECT_DEATH((void)Check(true).code(), "code\\(\\) of a good result");
}

}  // namespace
}  // namespace vk
