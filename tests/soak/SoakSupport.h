#pragma once

// What the kill tests share: starting the game, killing it, and reading what it left.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vk::soak {

// A fresh folder under the temporary dir, removed with everything in it at the end (when owned).
class TempDir {
 public:
  explicit TempDir(bool make = true);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Starts args[0] with stdin and stdout on /dev/null and stderr into errFile; `env` entries
// ("NAME=value") are added to the child's environment.
pid_t Start(const std::vector<std::string>& args, const std::filesystem::path& errFile,
            const std::vector<std::string>& env = {}, const std::filesystem::path& outFile = {});
int Wait(pid_t pid);
// SIGKILL after `after`, unless the child ended first: then its wait status.
std::optional<int> KillAfter(pid_t pid, std::chrono::milliseconds after);

std::string ReadFile(const std::filesystem::path& file);
bool SetAsideFiles(const std::filesystem::path& dir);

struct GameLog {
  std::vector<std::string> errors;      // "E: " lines
  std::vector<nlohmann::json> commits;  // every "committed {...}" line, in order
  std::optional<nlohmann::json> lastCommit;
  // What the game held in memory at the last line (an "unsaved {...}" line, or the commit when
  // none followed it): what the player saw.
  std::optional<nlohmann::json> lastShown;
};
GameLog ReadGameLog(const std::filesystem::path& file);

// The store as `voskara prefs dump` prints it; nullopt (with *why) when it does not open. A data
// dir whose store was never written dumps as an empty object.
std::optional<nlohmann::json> DumpStore(const std::string& binary, const std::filesystem::path& dir,
                                        std::string* why);

// curMoney is stored as text (en-US here); nullopt when missing.
std::optional<double> Money(const nlohmann::json& values);
// An integer key, or `def` when missing or not an integer.
long Int(const nlohmann::json& values, const char* key, long def = 0);
double Number(const nlohmann::json& values, const char* key, double def = 0);
nlohmann::json Pick(const nlohmann::json& values, std::initializer_list<const char*> keys);

}  // namespace vk::soak
