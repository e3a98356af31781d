#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace vk::log {
namespace {

// The recent lines are a ring that reuses its room: past its size the oldest go, the order and
// the prefixes stay, and a long line after short ones is whole.
TEST(LogTest, RecentKeepsTheLastLinesInOrderOnceTheRingTurns) {
  ClearRecent();
  for (int i = 0; i < 600; ++i) {
    if (i % 3 == 0)
      Warn("line {} {}", i, std::string(size_t(i % 50), 'x'));
    else
      Info("line {}", i);
  }
  Error("last");
  const std::vector<std::string> recent = Recent();
  ASSERT_EQ(recent.size(), 512u);
  EXPECT_EQ(recent.front(), "line 89");
  EXPECT_EQ(recent[1], "W: line 90 " + std::string(40, 'x'));
  EXPECT_EQ(recent[recent.size() - 4], "W: line 597 " + std::string(47, 'x'));
  EXPECT_EQ(recent[recent.size() - 2], "line 599");
  EXPECT_EQ(recent.back(), "E: last");
  EXPECT_TRUE(RecentContains("line 300"));
  EXPECT_FALSE(RecentContains("line 88"));

  ClearRecent();
  Info("fresh");
  EXPECT_EQ(Recent(), (std::vector<std::string>{"fresh"}));
  ClearRecent();
}

}  // namespace
}  // namespace vk::log
