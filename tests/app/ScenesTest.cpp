#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "scenes/Scenes.h"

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

TEST(ScenesTest, LoaderHandsOverToMainOnItsFirstFrame) {
  engine::Engine engine{1};
  RegisterScenes(engine);
  ASSERT_TRUE(engine.LoadScene(kLoaderScene));
  EXPECT_EQ(engine.ActiveScene().name, "Loader");
  EXPECT_FALSE(engine.Find("Canvas"));
  engine.Step(1.0 / 60);
  EXPECT_EQ(engine.ActiveScene().name, "Main");
  EXPECT_EQ(engine.Scenes().size(), 1u);
  EXPECT_TRUE(engine.Find("Canvas"));
  EXPECT_FALSE(engine.Find("Loader"));
  // Only once: a second frame keeps the same main scene.
  engine::GameObject* canvas = engine.Find("Canvas");
  engine.Step(1.0 / 60);
  EXPECT_EQ(engine.Find("Canvas"), canvas);
}

}  // namespace
}  // namespace vk::scenes
