#pragma once

#include <string>

#include "app/Options.h"
#include "platform/engine/Forward.h"

namespace vk::app {

// The whole program: parses the command line, runs the game or a prefs command, and returns the
// exit code. Every failure a user can cause ends in one line on stderr, never an exception.
int Main(int argc, const char* const* argv);

// What the game puts into an engine before its first frame, the same for a window, a headless
// run and the tests that stand for them: the ads settings, the scenes and the loader scene,
// which builds the main scene beside itself over its first frames. Unless the loader is to be
// seen (a window that a player drives), those frames run here, so that the run starts in the
// game scene. False and *error when the main scene or its content cannot be built.
bool LoadGame(engine::Engine& engine, std::string* error, bool showLoader = false);

// The game itself, in this order: the data dir, its lock and store, the culture, the engine
// with its seed, the main scene, the run, and leaving as a closing app.
int RunGame(const Options& options);

}  // namespace vk::app
