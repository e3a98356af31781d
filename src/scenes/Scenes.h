#pragma once

#include <memory>
#include <string>

#include "platform/engine/Forward.h"
#include "platform/engine/Scene.h"

// The game's two scenes, built in code: "Loader", shown first, and "Main", the game itself.
namespace vk::scenes {

inline constexpr const char* kLoaderScene = "Loader";
inline constexpr const char* kMainScene = "Main";

void RegisterScenes(engine::Engine& engine);

void BuildMainScene(engine::Engine& engine, engine::Scene& scene);

// The main scene built a part at a time, into the engine's active scene.
class MainSceneBuild {
 public:
  explicit MainSceneBuild(engine::Engine& engine);
  ~MainSceneBuild();
  MainSceneBuild(const MainSceneBuild&) = delete;
  MainSceneBuild& operator=(const MainSceneBuild&) = delete;

  static int StepCount();
  // The next part; false when the content is broken (ContentError() says why), which ends it.
  bool Step();
  bool Done() const { return next_ >= StepCount(); }
  bool Failed() const { return failed_; }
  // The share of the parts built, 0 to 1.
  float Progress() const { return static_cast<float>(next_) / static_cast<float>(StepCount()); }

 private:
  struct Steps;
  engine::Engine& engine_;
  std::unique_ptr<Steps> state_;
  int next_ = 0;
  bool failed_ = false;
};
void BuildLoaderScene(engine::Engine& engine, engine::Scene& scene);

// Runs the loader's frames (1/60 s each) until it has handed over to the game scene; false when
// the game scene could not be built or the loader did not finish within maxFrames. For runs
// that act at once (headless, scripted): their time and their first line start in the game.
bool OpenGameScene(engine::Engine& engine, int maxFrames = 600);

// Why the last main scene could not be built (a broken content file); empty when it was.
const std::string& ContentError();

}  // namespace vk::scenes
