#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdk/Device.h"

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
  Device::onToast.Remove(token);
  Device::clipboardWriter = nullptr;
}

TEST(DeviceTest, ReachabilityFollowsTheDefaultRouteOrTheForcedAnswer) {
  const std::string header = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n";
  EXPECT_TRUE(HasDefaultRoute(header + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t0\t00000000\n"));
  EXPECT_FALSE(HasDefaultRoute(header + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n"));
  EXPECT_FALSE(HasDefaultRoute(header + "eth0\t00000000\t0102A8C0\t0002\t0\t0\t0\t00000000\n"));
  EXPECT_FALSE(HasDefaultRoute(header));
  EXPECT_FALSE(HasDefaultRoute("garbage"));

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

}  // namespace
}  // namespace vk::sdk
