#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/EngineCore.h"
#include "platform/log/Log.h"
#include "platform/sdk/RemoteConfig.h"
#include "services/RemoteCheat.h"
#include "support/TempDir.h"

namespace vk::testing {
namespace {

using services::RemoteCheat;
using Status = RemoteCheat::CheatStatus;

// The remote switch reads a file of values named by the build; the test points the layer at a
// file of its own after Launch has taken the build's name.
class RemoteCheatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RemoteCheat::ResetStatics();
    sdk::RemoteConfig::SetCacheFile(dir / "cache.json");
    log::ClearRecent();
  }
  void TearDown() override {
    RemoteCheat::ResetStatics();
    sdk::RemoteConfig::SetCacheFile({});
    sdk::RemoteConfig::SetSource({});
  }
  void Write(const std::string& text) { std::ofstream(dir / "remote.json") << text; }
  // One fetch, as at start: Launch, then the source of this test, then the frame that answers.
  void Fetch(int* loaded = nullptr) {
    RemoteCheat::Instance().Launch(loaded ? std::function<void()>([loaded] { ++*loaded; })
                                          : std::function<void()>());
    sdk::RemoteConfig::SetSource((dir / "remote.json").string());
    engine.StepFrames(1, 1.0 / 60);
  }

  test::TempDir dir;
  engine::Engine engine{1};
};

TEST_F(RemoteCheatTest, FetchedValuesSetTheStatusAndRunTheCallbacks) {
  Write(R"({"hide_interstitial": true})");
  int loaded = 0;
  EXPECT_EQ(RemoteCheat::MoneyCheat, Status::Off);
  Fetch(&loaded);
  EXPECT_EQ(RemoteCheat::MoneyCheat, Status::On);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(sdk::RemoteConfig::CustomUserId(), "some-user-id");
  EXPECT_TRUE(log::RecentContains("New settings loaded this session; update values accordingly."));
  EXPECT_TRUE(log::RecentContains("remote switch hide_interstitial On"));

  Write(R"({"hide_interstitial": "yes"})");  // not a bool: the default
  Fetch();
  EXPECT_EQ(RemoteCheat::MoneyCheat, Status::Off);
  EXPECT_TRUE(log::RecentContains("remote switch hide_interstitial Off"));
}

TEST_F(RemoteCheatTest, WithoutNewValuesTheStatusStaysAndTheOriginIsLogged) {
  Write(R"({"hide_interstitial": true})");
  Fetch();  // fills the cache
  ASSERT_EQ(RemoteCheat::MoneyCheat, Status::On);

  RemoteCheat::MoneyCheat = Status::Off;  // a new run
  Write("not json");
  int loaded = 0;
  Fetch(&loaded);
  EXPECT_TRUE(log::RecentContains(
      "No settings loaded this session; using cached values from a previous session."));
  EXPECT_EQ(RemoteCheat::MoneyCheat, Status::Off);
  EXPECT_EQ(loaded, 0);
  EXPECT_TRUE(sdk::RemoteConfig::GetBool("hide_interstitial", false)) << "the cached values";

  std::filesystem::remove(dir / "cache.json");
  Fetch();
  EXPECT_TRUE(log::RecentContains("No settings loaded this session; using default values."));
  EXPECT_FALSE(sdk::RemoteConfig::GetBool("hide_interstitial", false));
  EXPECT_EQ(RemoteCheat::MoneyCheat, Status::Off);
}

TEST_F(RemoteCheatTest, ValuesCachedWhereAnOlderVersionKeptThemAreReadUntilTheyMove) {
  std::ofstream(dir / "old_cache.json") << R"({"hide_interstitial": true})";
  // The cache's own folder does not exist yet, as on a first start of this version.
  const std::filesystem::path cache = dir / "cache" / "voskara" / "remote_config_cache.json";
  sdk::RemoteConfig::SetCacheFile(cache, dir / "old_cache.json");
  Write("not json");
  Fetch();
  EXPECT_TRUE(log::RecentContains("using cached values from a previous session"));
  EXPECT_TRUE(sdk::RemoteConfig::GetBool("hide_interstitial", false)) << "the old cache read";
  EXPECT_TRUE(std::filesystem::exists(dir / "old_cache.json")) << "kept until they are moved";

  Write(R"({"hide_interstitial": false, "other": true})");
  Fetch();
  ASSERT_TRUE(std::filesystem::is_regular_file(cache)) << "the folder is made";
  EXPECT_FALSE(std::filesystem::exists(dir / "old_cache.json")) << "read once, then gone";
  Write("not json");
  Fetch();
  EXPECT_TRUE(sdk::RemoteConfig::GetBool("other", false)) << "the new cache answers";
  EXPECT_FALSE(sdk::RemoteConfig::GetBool("hide_interstitial", true));
}

}  // namespace
}  // namespace vk::testing
