#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vk::app {

struct Options {
  enum class Command {
    Play,
    PrefsDump,
    PrefsGet,
    PrefsSet,
    Notifications,
    SavesExport,
    SavesImport,
    SavesList,
    SavesRestore,
    Simulate,
  };
  Command command = Command::Play;

  bool headless = false;
  std::optional<double> seconds;
  std::optional<uint64_t> seed;
  std::optional<std::string> culture;
  std::optional<std::string> script;
  // Override the ads build settings: the share of loads that fill, the seconds a load takes.
  std::optional<double> adsFill;
  std::optional<double> adsLatency;
  // Point the country service and the support endpoint elsewhere for this run (a loopback
  // server in tests and demonstrations).
  std::optional<std::string> geoUrl;
  std::optional<std::string> supportUrl;
  // --network on|off: whether the device has a network, instead of asking the system.
  std::optional<bool> network;

  std::optional<std::string> dataDir;
  std::optional<std::string> logFile;
  // Keys whose committed values go to the log as they change (the kill tests read them there).
  std::vector<std::string> logCommits;
  bool verbose = false;
  // The developer shortcuts (money keys, the debugger, screenshots) answer only with this.
  bool developer = false;

  // prefs get / set
  std::string key;
  std::string value;
  std::string type;

  // saves export FILE | import FILE | restore NAME
  std::string saveTarget;

  // simulate --hours H [--strategy NAME] [--out DIR] [--store FILE]; the seed is --seed's.
  double simHours = 0;
  std::string strategy = "greedy";
  std::string outDir = "simulation";
  std::optional<std::string> storeFile;
};

// The options, or the exit code when there is nothing left to run: --help and --version have
// printed, or the command line was refused with one line on stderr.
std::variant<Options, int> ParseCommandLine(int argc, const char* const* argv);

// "voskara: <what>" on stderr, one line.
void PrintError(std::string_view what);

}  // namespace vk::app
