/*
 * Turns the command line into an Options value, or into an exit code when nothing is left to run.
 * ParseCommandLine describes the options to CLI11, which writes most of them straight into Options
 * and leaves the ones that need a closer look as text in Raw. After the parse it sets the command
 * and calls Finish, which converts and range-checks the texts and refuses flags the command has no
 * use for. The command must be set before Finish, since that choice decides which checks apply.
 * Refusals end in PrintError and kExitUsage.
 */
#include "app/Options.h"

#include <cstdio>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "app/ExitCode.h"
#include "app/SimulateStrategy.h"
#include "app/Text.h"
#include "app/Version.h"
#include "platform/log/Quote.h"

namespace vk::app {
namespace {

// --seconds beyond this would not fit the engine's tick counter anyway.
constexpr double kMaxSeconds = 1e9;
// A simulated year is already far beyond any balance question; the bound keeps a typo from
// running for days.
constexpr double kMaxSimHours = 24 * 365;

// Shown at the end of --help. The exit codes are written out by hand here, so a change in
// app/ExitCode.h has to be repeated in this text.
constexpr const char* kFooter =
    R"(Headless runs use seed 1 unless --seed says otherwise, so they repeat exactly;
window runs take a new seed each time.

Exit codes: 0 done; 1 a script line failed, a key is missing, or the data dir, the store or the
log cannot be used; 2 the command line cannot be run; 3 another copy of the game owns the data
dir; 128 + the signal number when SIGINT or SIGTERM stopped the run (after saving).
)";

// The options that Finish converts itself, as they were typed. An empty string means the option
// was not given, and the matching field in Options then keeps its default.
struct Raw {
  std::string seconds, seed, adsFill, adsLatency, network, hours;
};

// Turns each line break into a space, then drops the spaces at the end: "bad line\nsee help\n"
// becomes "bad line see help". Cutting last matters, because a final line break has become a space
// by then.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Values are read as text and checked here: CLI11 would wrap "-1" into a huge seed.
bool Finish(Options& o, const Raw& raw, const CLI::App& app, std::string* error) {
  if (!raw.seconds.empty()) {
    o.seconds = ParseDouble(raw.seconds);
    if (!o.seconds || *o.seconds < 0 || *o.seconds > kMaxSeconds) {
      *error = fmt::format("--seconds needs a number of seconds from 0 to {}, got \"{}\"",
                           kMaxSeconds, raw.seconds);
      return false;
    }
  }
  // The test below asks whether a number was read, not whether it is zero, so --seed 0 is a valid
  // seed.
  if (!raw.seed.empty()) {
    o.seed = ParseUint64(raw.seed);
    if (!o.seed) {
      *error =
          fmt::format("--seed needs a whole number from 0 to {}, got \"{}\"", UINT64_MAX, raw.seed);
      return false;
    }
  }
  if (!raw.adsFill.empty()) {
    o.adsFill = ParseDouble(raw.adsFill);
    // The range is written as a negated "inside" test because NaN fails every comparison: it is
    // refused here, where "below 0 or above 1" would let it through. 0 and 1 themselves are
    // accepted.
    if (!o.adsFill || !(*o.adsFill >= 0 && *o.adsFill <= 1)) {
      *error =
          fmt::format("--ads-fill needs a share of loads from 0 to 1, got \"{}\"", raw.adsFill);
      return false;
    }
  }
  if (!raw.adsLatency.empty()) {
    o.adsLatency = ParseDouble(raw.adsLatency);
    // Same form as for --ads-fill, so NaN is refused here too; a latency of 0 is allowed.
    if (!o.adsLatency || !(*o.adsLatency >= 0 && *o.adsLatency <= kMaxSeconds)) {
      *error = fmt::format("--ads-latency needs a number of seconds from 0 to {}, got \"{}\"",
                           kMaxSeconds, raw.adsLatency);
      return false;
    }
  }
  // The loop goes over pointers to the two fields, so the address can tell the message which flag
  // was wrong.
  for (const auto* url : {&o.geoUrl, &o.supportUrl}) {
    if (!*url) continue;
    const std::string& u = **url;
    if (!u.starts_with("http://") && !u.starts_with("https://")) {
      *error = fmt::format("{} needs an http or https address, got \"{}\"",
                           url == &o.geoUrl ? "--geo-url" : "--support-url", u);
      return false;
    }
  }
  if (!raw.network.empty()) {
    if (raw.network != "on" && raw.network != "off") {
      *error = fmt::format("--network needs on or off, got \"{}\"", raw.network);
      return false;
    }
    // Set only when the flag was given; an empty value leaves the question to the system.
    o.network = raw.network == "on";
  }
  // Play accepts every shared option, so once the values are checked nothing more can be wrong.
  // What follows refuses flags that another command would silently ignore.
  if (o.command == Options::Command::Play) return true;
  if (o.command == Options::Command::Simulate) {
    // The simulator plays on a copy in memory with its own clock and no network; these would
    // either touch the player's own game or mean nothing here.
    for (const char* flag : {"--headless", "--seconds", "--culture", "--script", "--ads-fill",
                             "--ads-latency", "--developer", "--geo-url", "--support-url",
                             "--network", "--data-dir", "--log-commits"}) {
      // count() tells whether the flag was typed, so one given with its default value is refused
      // as well. get_option throws on a name it does not know, so a flag renamed in
      // ParseCommandLine must be renamed in these lists too. --seed, --log and --verbose stay
      // usable with simulate.
      if (app.get_option(flag)->count() > 0) {
        *error = fmt::format("{} does not apply to simulate{}", flag,
                             std::string_view(flag) == "--data-dir"
                                 ? " (it never opens a data dir; --store FILE plays a copy)"
                                 : "");
        return false;
      }
    }
    const auto hours = ParseDouble(raw.hours);
    // Zero hours are refused, and 8760 (24 * 365) is the largest value accepted. An empty text
    // needs no test of its own, because --hours is required.
    if (!hours || !(*hours > 0 && *hours <= kMaxSimHours)) {
      *error = fmt::format("--hours needs a number of game hours above 0 and up to {}, got \"{}\"",
                           kMaxSimHours, raw.hours);
      return false;
    }
    o.simHours = *hours;
    // The default strategy passes through here as well, so the name set in Options.h must be one
    // FindStrategy knows.
    if (!FindStrategy(o.strategy)) {
      *error = fmt::format("unknown strategy \"{}\" (known: {})", o.strategy, StrategyNames());
      return false;
    }
    // The field starts as "simulation", so it is empty only when an empty folder name was given.
    if (o.outDir.empty()) {
      *error = "--out needs a folder";
      return false;
    }
    return true;
  }
  // Reached by the prefs, notifications and saves commands. --data-dir is not in the list, since
  // they work on saved files and may need to be told where those are.
  for (const char* flag :
       {"--headless", "--seconds", "--seed", "--culture", "--script", "--ads-fill", "--ads-latency",
        "--developer", "--geo-url", "--support-url", "--log-commits"}) {
    if (app.get_option(flag)->count() > 0) {
      *error =
          fmt::format("{} does not apply to the prefs, notifications and saves commands", flag);
      return false;
    }
  }
  return true;
}

}  // namespace

// OneLine runs before Quote, so line breaks are already spaces when the text is quoted, and the
// one line break in the output is the one added here. Quote gets a limit of 1000 for the text.
void PrintError(std::string_view what) {
  // Messages carry outside text (paths, script lines, keys of a damaged store): nothing in them
  // may act on the terminal.
  std::fputs(fmt::format("voskara: {}\n", log::Quote(OneLine(std::string(what)), 1000)).c_str(),
             stderr);
}

// Works in three steps: describe the options, parse, then pick the command and let Finish check
// the values. CLI11 keeps references to the fields of o and raw and fills them during parse, so
// both are declared before app and must stay where they are until parsing is done.
std::variant<Options, int> ParseCommandLine(int argc, const char* const* argv) {
  Options o;
  Raw raw;
  CLI::App app{"Voskara, the idle game.", "voskara"};
  app.footer(kFooter);
  // CLI11 answers --version by throwing a kind of CLI::Success, which the first catch below turns
  // into a normal exit.
  app.set_version_flag("--version", kVersion);
  // The data dir and the log work before or after a subcommand.
  app.fallthrough();

  app.add_flag("--headless", o.headless, "Run without a window, as fast as the processor allows");
  // Bound to raw rather than to o.seconds, as are the other numbers, so Finish sees the text
  // exactly as typed and can quote it in its message.
  app.add_option("--seconds", raw.seconds, "Seconds of game time to run (1/60 s frames)")
      ->option_text("SECONDS");
  app.add_option("--seed", raw.seed, "Seed of the game's random source")->option_text("N");
  app.add_option("--culture", o.culture, "Device culture for numbers and dates, like de-DE")
      ->option_text("NAME");
  app.add_option("--script", o.script, "Drive the game from an automation script")
      ->option_text("FILE");
  app.add_option("--ads-fill", raw.adsFill, "Share of ad loads that succeed, 0 to 1")
      ->option_text("F");
  app.add_option("--ads-latency", raw.adsLatency, "Seconds an ad load takes to answer")
      ->option_text("S");
  app.add_option("--geo-url", o.geoUrl, "Base address of the country service for this run")
      ->option_text("URL");
  app.add_option("--support-url", o.supportUrl, "Base address of the support endpoint for this run")
      ->option_text("URL");
  app.add_option("--network", raw.network,
                 "Whether the device has a network (default: a default route in the routing "
                 "table)")
      ->option_text("on|off");
  app.add_option("--data-dir", o.dataDir,
                 "Where the saved game lives (default $XDG_DATA_HOME/voskara, else "
                 "~/.local/share/voskara)")
      ->option_text("DIR");
  app.add_option("--log", o.logFile, "Append the engine log to FILE")->option_text("FILE");
  app.add_flag("--verbose", o.verbose, "Also write the log to stderr");
  // The delimiter splits one argument into several keys: "a,b" gives two entries in logCommits.
  app.add_option("--log-commits", o.logCommits,
                 "Log what the saved game holds under these keys whenever a save changes them")
      ->delimiter(',')
      ->option_text("KEY,KEY...");
  app.add_flag("--developer", o.developer,
               "Let the developer shortcuts act (Space: money and gems, Q/W: save/load, P, F, E)");

  CLI::App* prefs = app.add_subcommand("prefs", "Read or change the saved preferences");
  prefs->fallthrough();
  // Exactly one of dump, get and set must follow; a bare "voskara prefs" is a parse error and ends
  // with kExitUsage. That is also why get and set can share o.key without getting in each other's
  // way.
  prefs->require_subcommand(1);
  CLI::App* dump = prefs->add_subcommand("dump", "Print every preference as JSON");
  CLI::App* get = prefs->add_subcommand("get", "Print one preference");
  get->add_option("KEY", o.key, "The key")->required();
  CLI::App* set = prefs->add_subcommand("set", "Set one preference and save it");
  set->add_option("KEY", o.key, "The key")->required();
  set->add_option("VALUE", o.value, "The value")->required();
  // CLI11 refuses any other type while parsing, so Finish has no test for it. The value itself
  // stays text in o.value and is not compared with the type here.
  set->add_option("--type", o.type, "int, float or string")
      ->required()
      ->check(CLI::IsMember({"int", "float", "string"}));

  CLI::App* notifications =
      app.add_subcommand("notifications", "List the notifications the game has scheduled");
  notifications->fallthrough();

  CLI::App* saves = app.add_subcommand("saves", "Export, import and restore the saved game");
  saves->fallthrough();
  saves->require_subcommand(1);
  CLI::App* savesExport = saves->add_subcommand(
      "export", "Write the saved game to one portable file (JSON with a checksum)");
  // export, import and restore share saveTarget, and the command decides how it is read: as a file
  // to write, as a file to read, or as the name of a backup.
  savesExport->add_option("FILE", o.saveTarget, "The file to write, - for standard output")
      ->required();
  CLI::App* savesImport = saves->add_subcommand(
      "import", "Replace the saved game with an exported file (a backup is taken first)");
  savesImport->add_option("FILE", o.saveTarget, "The exported file, - for standard input")
      ->required();
  CLI::App* savesList = saves->add_subcommand("list", "List the backups, newest first");
  CLI::App* savesRestore =
      saves->add_subcommand("restore", "Put a backup back (the current save is backed up first)");
  savesRestore->add_option("NAME", o.saveTarget, "A name from saves list, or latest")->required();

  CLI::App* simulate = app.add_subcommand(
      "simulate",
      "Play the real game headless with a player model and chart its economy (CSV and gnuplot)");
  simulate->fallthrough();
  simulate->add_option("--hours", raw.hours, "Game hours to play, time away included")
      ->option_text("H")
      ->required();
  // The default named in this help text is set in Options.h, as is the one for --out, so a new
  // default has to be changed in both places.
  simulate
      ->add_option("--strategy", o.strategy,
                   "The player: idle, tapper, greedy or player (default greedy)")
      ->option_text("NAME");
  simulate
      ->add_option("--out", o.outDir,
                   "Folder for timeline.csv, milestones.csv, actions.txt and the charts (default "
                   "simulation)")
      ->option_text("DIR");
  simulate
      ->add_option("--store", o.storeFile,
                   "Start from a copy of this store (prefs.sqlite or a saves export); the file "
                   "is only read")
      ->option_text("FILE");

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help or --version, printed on stdout
  } catch (const CLI::ParseError& e) {
    // The message can span several lines, which PrintError folds into one. kExitUsage replaces
    // CLI11's own error numbers, so callers see just the codes the footer lists.
    PrintError(fmt::format("{} (see voskara --help)", e.what()));
    return kExitUsage;
  }

  // Without a subcommand the command stays Play. The innermost subcommands are asked, because
  // prefs and saves count as parsed too whenever one of theirs is.
  if (dump->parsed()) o.command = Options::Command::PrefsDump;
  if (get->parsed()) o.command = Options::Command::PrefsGet;
  if (set->parsed()) o.command = Options::Command::PrefsSet;
  if (notifications->parsed()) o.command = Options::Command::Notifications;
  if (savesExport->parsed()) o.command = Options::Command::SavesExport;
  if (savesImport->parsed()) o.command = Options::Command::SavesImport;
  if (savesList->parsed()) o.command = Options::Command::SavesList;
  if (savesRestore->parsed()) o.command = Options::Command::SavesRestore;
  if (simulate->parsed()) o.command = Options::Command::Simulate;
  std::string error;
  // Runs after the command is known and while app still exists, because Finish asks it which flags
  // were typed.
  if (!Finish(o, raw, app, &error)) {
    PrintError(error);
    return kExitUsage;
  }
  return o;
}

}  // namespace vk::app
