/*
 * Loads the game's scenes into an engine of the test's own and checks which objects and scenes
 * stand afterwards. Each test registers the scenes before loading one, then looks objects up by
 * name. The loader's way out depends on the network, so its two tests force that state before the
 * load and pass nullopt at the end, because the setting is static and outlives the engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/EngineCore.h"
#include "platform/sdk/Device.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "scenes/Scenes.h"
#include "services/AdsController.h"

namespace vk::scenes {
namespace {

TEST(ScenesTest, MainBuildsTheReferenceCanvas) {
  engine::Engine engine{1};
  RegisterScenes(engine);
  ASSERT_TRUE(engine.LoadScene(kMainScene));
  EXPECT_EQ(engine.ActiveScene().name, "Main");
  engine::GameObject* canvas = engine.Find("Canvas");
  ASSERT_TRUE(canvas);
  ASSERT_TRUE(canvas->Rect());
  EXPECT_TRUE(canvas->GetComponent<ui::Canvas>());
  EXPECT_EQ(canvas->Rect()->Size().x, 1080);
  EXPECT_EQ(canvas->Rect()->Size().y, 1920);
  EXPECT_EQ(canvas->GetScene(), &engine.ActiveScene());
}

// The loader builds the main scene beside itself a part a frame, and leaves in the frame the
// main scene is done when the device has no network.
TEST(ScenesTest, LoaderShowsRealProgressAndLeavesOnceMainIsBuilt) {
  engine::Engine engine{1};
  sdk::Device::ForceNetwork(false);
  RegisterScenes(engine);
  ASSERT_TRUE(engine.LoadScene(kLoaderScene));
  EXPECT_EQ(engine.ActiveScene().name, "Loader");
  auto* bar = engine.Find("_progressBar")->GetComponent<ui::Image>();
  std::vector<float> fills;
  int frames = 0;
  // The bound turns a loader that stays forever into a failed assertion instead of a hang.
  while (engine.Find("LoaderPanel") && frames < 100) {
    engine.Step(1.0 / 60);
    fills.push_back(bar->fillAmount);
    ++frames;
  }
  ASSERT_LT(frames, 100);
  // Equal neighbours pass too: the bar may stand still for a frame but must not go back.
  EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
  EXPECT_GT(fills.size(), 5u) << "the bar moves over several frames";
  EXPECT_LT(bar->fillAmount, 1) << "kept at the last progress the load reported";
  EXPECT_GT(bar->fillAmount, 0.5f);
  EXPECT_TRUE(engine.Find("Controller")) << "main is awake in the frame the loader leaves";
  EXPECT_EQ(engine.ActiveScene().name, "Main");

  // The loader scene leaves the list by the end of this further step, so bar is not read after it.
  engine.Step(1.0 / 60);
  EXPECT_EQ(engine.Scenes().size(), 1u);
  EXPECT_FALSE(engine.GetScene(kLoaderScene));
  EXPECT_TRUE(engine.Find("Canvas"));
  sdk::Device::ForceNetwork(std::nullopt);
}

TEST(ScenesTest, WithANetworkTheLoaderWaitsForTheAdControllersLaunch) {
  engine::Engine engine{1};
  sdk::Device::ForceNetwork(true);
  RegisterScenes(engine);
  ASSERT_TRUE(engine.LoadScene(kLoaderScene));
  // The test steps no frame itself, so main must be up and the loader gone when this returns.
  ASSERT_TRUE(OpenGameScene(engine));
  ASSERT_NE(services::AdsController::Instance(), nullptr);
  EXPECT_TRUE(services::AdsController::Instance()->CanCloseLoader);
  EXPECT_FALSE(engine.GetScene(kLoaderScene));
  EXPECT_TRUE(engine.Find("Canvas"));
  sdk::Device::ForceNetwork(std::nullopt);
}

}  // namespace
}  // namespace vk::scenes
