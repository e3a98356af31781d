#include <gtest/gtest.h>

#include <cstdlib>

#include "scenes/SaveWindows.h"

namespace vk::scenes {
namespace {

// What file managers, terminals and people put on a clipboard when they copy a file's path.
TEST(PastedPathTest, APastedPathIsTheFileItNames) {
  const char* home = std::getenv("HOME");
  const std::string h = home ? home : "";
  const struct {
    const char* pasted;
    std::string path;
  } cases[] = {
      {"/tmp/save.json", "/tmp/save.json"},
      {"  /tmp/save.json\n", "/tmp/save.json"},
      {"'/tmp/my save.json'", "/tmp/my save.json"},
      {"\"/tmp/my save.json\"", "/tmp/my save.json"},
      {"file:///tmp/my%20save%C3%BC.json", "/tmp/my save\xc3\xbc.json"},
      {"file:///tmp/100%.json", "/tmp/100%.json"},  // a lone % is kept
      {"~/saves/a.json", h.empty() ? "~/saves/a.json" : h + "/saves/a.json"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PastedPath(c.pasted), c.path) << c.pasted;
}

}  // namespace
}  // namespace vk::scenes
