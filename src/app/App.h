#pragma once

#include "app/Options.h"

namespace vk::app {

// The whole program: parses the command line, runs the game or a prefs command, and returns the
// exit code. Every failure a user can cause ends in one line on stderr, never an exception.
int Main(int argc, const char* const* argv);

// The game itself, in this order: the data dir, its lock and store, the culture, the engine
// with its seed, the main scene, the run, and leaving as a closing app.
int RunGame(const Options& options);

}  // namespace vk::app
