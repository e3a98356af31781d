#pragma once

#include <string>

#include "platform/engine/Engine.h"

// The game's two scenes, built in code: "Loader", shown first, and "Main", the game itself.
namespace vk::scenes {

inline constexpr const char* kLoaderScene = "Loader";
inline constexpr const char* kMainScene = "Main";

void RegisterScenes(engine::Engine& engine);

void BuildMainScene(engine::Engine& engine, engine::Scene& scene);
void BuildLoaderScene(engine::Engine& engine, engine::Scene& scene);

// Why the last main scene could not be built (a broken content file); empty when it was.
const std::string& ContentError();

}  // namespace vk::scenes
