#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vk::test {

inline std::string Quoted(const std::filesystem::path& p) {
  return "'" + p.string() + "'";
}

// Our own paths under a fresh temp dir, so a shell line is safe here.
inline int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Ran {
  int status = -1;
  std::string text;  // stdout and stderr together
};

// Runs `command` with its output caught in the file `scratch`.
inline Ran Capture(const std::string& command, const std::filesystem::path& scratch) {
  Ran ran;
  ran.status = Shell(command + " > " + Quoted(scratch) + " 2>&1");
  ran.text = Read(scratch);
  return ran;
}

// cmake --install of the build tree into `prefix`.
inline Ran Install(const std::filesystem::path& prefix, const std::filesystem::path& scratch) {
  return Capture(std::string(CMAKE_COMMAND) + " --install " + Quoted(VOSKARA_BUILD_DIR) +
                     " --prefix " + Quoted(prefix),
                 scratch);
}

}  // namespace vk::test
