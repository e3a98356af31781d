#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "platform/engine/EngineCore.h"
#include "platform/sdk/Device.h"
#include "support/TempDir.h"

namespace vk::sdk {
namespace {

class AdvertisingIdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Device::ResetStatics();
    Device::advertisingIdFile = dir / "advertising_id";
  }
  void TearDown() override {
    Device::advertisingIdFile.clear();
    Device::ResetStatics();
  }
  // The answer, stepping frames; nullopt when none came within `frames`.
  std::optional<std::string> Ask(engine::Engine& engine, int frames, int* framesTaken = nullptr) {
    std::optional<std::string> id;
    Device::RequestAdvertisingIdentifier([&](const std::string& answer) { id = answer; });
    int n = 0;
    while (!id && n < frames) {
      engine.StepFrames(1, 1.0 / 60);
      ++n;
    }
    if (framesTaken) *framesTaken = n;
    return id;
  }
  test::TempDir dir;
};

TEST_F(AdvertisingIdTest, ComesAFewFramesLateAndStaysTheSameForTheInstall) {
  engine::Engine engine{7};
  int frames = 0;
  const auto first = Ask(engine, 30, &frames);
  ASSERT_TRUE(first);
  EXPECT_EQ(frames, Device::kAdvertisingIdDelayFrames);
  // The layout of a version-4 UUID: 8-4-4-4-12 lower-case hex digits, "4" and 8..b in place.
  ASSERT_EQ(first->size(), 36u) << *first;
  for (size_t i = 0; i < first->size(); ++i) {
    const char c = (*first)[i];
    if (i == 8 || i == 13 || i == 18 || i == 23)
      EXPECT_EQ(c, '-') << *first;
    else
      EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << *first;
  }
  EXPECT_EQ((*first)[14], '4');
  EXPECT_NE(std::string("89ab").find((*first)[19]), std::string::npos) << *first;

  // A later run (another engine, another seed) reads it back from the data dir.
  Device::ResetStatics();
  engine::Engine later{99};
  EXPECT_EQ(Ask(later, 30), first);

  // A damaged file gives a fresh id, written over it.
  std::ofstream(dir / "advertising_id") << "not an id; rm -rf /";
  Device::ResetStatics();
  const auto fresh = Ask(later, 30);
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, first);
  std::ifstream in(dir / "advertising_id");
  std::string stored;
  in >> stored;
  EXPECT_EQ(stored, *fresh);
}

}  // namespace
}  // namespace vk::sdk
