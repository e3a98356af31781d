/*
 * Checks which service addresses the command line accepts and that accepted ones arrive unchanged
 * in the parsed options. ParseArgs turns a list of words into the argc and argv the parser takes;
 * a result holding Options means accepted, one holding an int means refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/Options.h"

namespace vk::app {
namespace {

std::variant<Options, int> ParseArgs(std::vector<std::string> args) {
  // The program name goes in as argv[0], and it must go in before the pointers are taken, since an
  // insertion can move the strings.
  args.insert(args.begin(), "voskara");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return ParseCommandLine(int(argv.size()), argv.data());
}

TEST(ServiceFlagsTest, TheCountryAndSupportAddressesMustBeHttpOrHttps) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  };
  // The last case has a valid address and is refused for standing after "prefs dump".
  const std::vector<Case> cases = {
      {{"--geo-url", "http://127.0.0.1:8080"}, true},
      {{"--geo-url", "https://geo.example.com"}, true},
      {{"--support-url", "https://support.example.com"}, true},
      {{"--geo-url", "file:///etc/passwd"}, false},
      {{"--support-url", "127.0.0.1:8080"}, false},
      {{"--geo-url", ""}, false},
      {{"prefs", "dump", "--geo-url", "http://127.0.0.1"}, false},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseArgs(c.args);
    EXPECT_EQ(std::holds_alternative<Options>(parsed), c.ok) << c.args[0] << " " << c.args[1];
  }
  const auto parsed = ParseArgs({"--geo-url", "http://127.0.0.1:9", "--support-url",
                                 "https://s.example.com"});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  EXPECT_EQ(std::get<Options>(parsed).geoUrl, "http://127.0.0.1:9");
  EXPECT_EQ(std::get<Options>(parsed).supportUrl, "https://s.example.com");
}

}  // namespace
}  // namespace vk::app
