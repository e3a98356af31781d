/*
 * Runs Quote over a table of inputs: control characters and malformed UTF-8 must come out as
 * visible escapes, while valid multibyte text stays unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/log/Quote.h"

namespace vk::log {
namespace {

TEST(QuoteTest, EscapesWhatATerminalWouldActOnAndCutsLongText) {
  struct Case {
    std::string in;
    // Counts bytes, not characters, and excludes the added "...": "ab" plus a three-byte character
    // needs 5, so a limit of 3 keeps "ab".
    size_t limit;
    std::string out;
  };
  const Case cases[] = {
      {"plain text", 80, "plain text"},
      {"\x1b]0;owned\x07\x1b[2J", 80, "\\x1b]0;owned\\x07\\x1b[2J"},
      {"two\nlines\r\tand \\", 80, "two\\nlines\\r\\tand \\"},
      {"del\x7f", 80, "del\\x7f"},
      {"caf\xc3\xa9 \xe7\xa7\x92", 80, "caf\xc3\xa9 \xe7\xa7\x92"},
      {"c1 \xc2\x9b"
       "31m",
       80, "c1 \\u009b31m"},
      {"stray \x9b and \xff", 80, "stray \\x9b and \\xff"},
      {"truncated \xe6", 80, "truncated \\xe6"},
      {std::string(100, 'a'), 10, std::string(10, 'a') + "..."},
      // A character that does not fit whole stays out.
      {"ab\xe7\xa7\x92", 3, "ab..."},
      {"", 80, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Quote(c.in, c.limit), c.out) << c.in;
}

}  // namespace
}  // namespace vk::log
