/*
 * Exercises Device: opening links, sharing text, the network check and the real browser launcher.
 * Device is driven through static hooks, so most tests swap in a lambda or a path, call the method
 * and look at what the hook received. The last test instead puts a script on the PATH and follows
 * a real child process. Since the hooks outlive a test, they are put back at its end.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/Device.h"
#include "support/TempDir.h"

namespace vk::sdk {
namespace {

struct UrlCase {
  const char* given;
  const char* opened;  // nullptr: refused
};

TEST(DeviceTest, OpensOnlyWebAddressesThroughAnArgumentVector) {
  const UrlCase cases[] = {
      {"https://example.com/a?b=c&d", "https://example.com/a?b=c&d"},
      {"HTTP://example.com", "HTTP://example.com"},
      {"www.example.com/x", "https://www.example.com/x"},
      {"  https://example.com  ", "https://example.com"},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"https://", nullptr},
      {"https://example.com/$(rm -rf ~)", nullptr},  // a space: refused before any launcher
      {"https://example.com/\n--help", nullptr},
      {"", nullptr},
      {"example.com", nullptr},
  };
  for (const auto& c : cases) {
    // Clears the opened addresses of the previous row, so the comparison with a single-element
    // list holds for each one.
    Device::ResetStatics();
    std::vector<std::vector<std::string>> launched;
    Device::launcher = [&](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    };
    const bool ok = Device::OpenUrl(c.given);
    if (c.opened) {
      EXPECT_TRUE(ok) << c.given;
      ASSERT_EQ(launched.size(), 1u) << c.given;
      EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.opened}));
      EXPECT_EQ(Device::OpenedUrls(), std::vector<std::string>{c.opened});
    } else {
      EXPECT_FALSE(ok) << c.given;
      EXPECT_TRUE(launched.empty()) << c.given;
      EXPECT_TRUE(Device::OpenedUrls().empty()) << c.given;
    }
  }
  // The last lambda refers to a vector local to the loop body, so it must not stay installed.
  Device::launcher = nullptr;
}

TEST(DeviceTest, ShareCopiesToTheClipboardAndToasts) {
  Device::ResetStatics();
  std::string written, toast;
  Device::clipboardWriter = [&](const std::string& text) { written = text; };
  const auto token = Device::onToast.Add([&](const std::string& t) { toast = t; });
  Device::ShareText("Play Voskara https://store.example/voskara");
  EXPECT_EQ(written, "Play Voskara https://store.example/voskara");
  EXPECT_EQ(Device::Clipboard(), written);
  EXPECT_FALSE(toast.empty());
  // The toast handler and the clipboard writer capture locals of this test by reference, so both
  // are taken off before those locals go away.
  Device::onToast.Remove(token);
  Device::clipboardWriter = nullptr;
}

TEST(DeviceTest, ReachabilityFollowsTheDefaultRouteOrTheForcedAnswer) {
  const std::string header = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n";
  // A default route has destination 00000000 and the "up" bit, 1, in its flags. Flags 0003 pass;
  // the second row fails on its destination, the third because 0002 lacks that bit.
  EXPECT_TRUE(HasDefaultRoute(header + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t0\t00000000\n"));
  EXPECT_FALSE(HasDefaultRoute(header + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n"));
  EXPECT_FALSE(HasDefaultRoute(header + "eth0\t00000000\t0102A8C0\t0002\t0\t0\t0\t00000000\n"));
  EXPECT_FALSE(HasDefaultRoute(header));
  EXPECT_FALSE(HasDefaultRoute("garbage"));

  // With no readable route table and no forced answer the result is false. A forced answer wins
  // over the table, and nullopt hands the decision back to it.
  Device::routeTable = "/nonexistent/route";
  Device::ForceNetwork(std::nullopt);
  EXPECT_FALSE(Device::IsNetworkReachable());
  Device::ForceNetwork(true);
  EXPECT_TRUE(Device::IsNetworkReachable());
  Device::ForceNetwork(false);
  EXPECT_FALSE(Device::IsNetworkReachable());
  Device::ForceNetwork(std::nullopt);
  Device::routeTable = "/proc/net/route";
}

// The real launcher, with a stand-in xdg-open first on the PATH that keeps running as a browser
// started by it would: the game must not wait for it, and it must get the address as one
// argument, untouched by any shell.
TEST(DeviceTest, TheBrowserStartsWithoutHoldingTheGame) {
  test::TempDir dir;
  const std::filesystem::path got = dir / "got";
  {
    // The inner block closes the script before it is run; Linux refuses to execute a file still
    // open for writing. The script writes its process id and first argument to "tmp" and then
    // renames it, so "got" never appears half written. exec keeps the same process id for the
    // sleep.
    std::ofstream script(dir / "xdg-open");
    script << "#!/bin/sh\nexec >/dev/null 2>&1\nprintf '%s\\n%s' \"$$\" \"$1\" > '"
           << (dir / "tmp").string() << "'\nmv '" << (dir / "tmp").string() << "' '" << got.string()
           << "'\nexec sleep 30\n";
  }
  std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir.Path().string() + ":" + oldPath).c_str(), 1);
  Device::launcher = nullptr;
  const std::string address = "https://example.com/a?b=1&c=$(id);x|y`z`";
  const auto before = std::chrono::steady_clock::now();
  const bool opened = Device::OpenUrl(address);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_TRUE(opened);
  EXPECT_LT(seconds, 10.0) << "the game waited for the browser";

  // OpenUrl may return before the script has written anything, so the result is polled for up to
  // ten seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(got) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(got);
  std::string pid, argument;
  ASSERT_TRUE(std::getline(in, pid) && std::getline(in, argument));
  EXPECT_EQ(argument, address);
  kill(std::stoi(pid), SIGTERM);
}

}  // namespace
}  // namespace vk::sdk
