// The kill soak: runs the headless game again and again on one data dir, kills it with SIGKILL at
// a random moment of each run (start-up included), and after each kill checks what a player
// would notice: the store opens, nothing was set aside, nothing the game said went wrong, and
// the store holds no less than the game had committed before the kill. The game cannot be read
// from outside while it runs, so it says what it committed itself (--log-commits, in its log).
//
// With --purchases ASSETS it is the purchase soak instead (PurchaseSoak.h).
//
// Usage: kill_soak --binary PATH [--runs N] [--seed S] [--data-dir DIR] [--max-ms MS]
//                  [--purchases ASSETS]
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "soak/PurchaseSoak.h"
#include "soak/SoakSupport.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace vk::soak;

namespace {

struct Options {
  std::string binary;
  int runs = 20;
  uint64_t seed = 0;
  fs::path dataDir;
  std::optional<int> maxMs;
  fs::path purchases;  // the assets dir, for the purchase soak
};

std::optional<Options> Parse(int argc, char** argv) {
  Options o;
  o.seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--binary") {
      o.binary = value;
    } else if (flag == "--runs") {
      o.runs = std::atoi(value.c_str());
    } else if (flag == "--seed") {
      o.seed = std::strtoull(value.c_str(), nullptr, 10);
    } else if (flag == "--data-dir") {
      o.dataDir = value;
    } else if (flag == "--max-ms") {
      o.maxMs = std::atoi(value.c_str());
    } else if (flag == "--purchases") {
      o.purchases = value;
    } else {
      return std::nullopt;
    }
  }
  if (argc % 2 == 0 || o.binary.empty() || o.runs < 1 || (o.maxMs && *o.maxMs < 1))
    return std::nullopt;
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> parsed = Parse(argc, argv);
  if (!parsed) {
    std::fprintf(stderr,
                 "usage: kill_soak --binary PATH [--runs N] [--seed S] [--data-dir DIR] "
                 "[--max-ms MS] [--purchases ASSETS]\n");
    return 2;
  }
  const Options& o = *parsed;
  if (!o.purchases.empty())
    return vk::soak::RunPurchaseSoak(
        {o.binary, o.purchases, o.runs, o.seed, o.maxMs.value_or(600)});
  TempDir own(o.dataDir.empty());
  const fs::path dir = o.dataDir.empty() ? own.Path() : o.dataDir;
  const fs::path log = dir / "soak-log.txt";
  const fs::path err = dir / "soak-stderr.txt";
  std::mt19937_64 random(o.seed);
  std::uniform_int_distribution<int> killAfter(0, o.maxMs.value_or(400));
  std::printf("soak: %d runs on %s, seed %llu\n", o.runs, dir.c_str(),
              static_cast<unsigned long long>(o.seed));

  int failedOpens = 0, lostSaves = 0, setAside = 0, unexpectedEnds = 0, errors = 0, compared = 0;
  double money = 0;
  // The last commit any run reported, and what the game held then.
  std::optional<json> committed, shown;
  for (int run = 1; run <= o.runs; ++run) {
    const int ms = killAfter(random);
    std::error_code ec;
    fs::remove(log, ec);
    const pid_t game = Start({o.binary, "--headless", "--seconds", "86400", "--culture", "en-US",
                              "--seed", std::to_string(run), "--data-dir", dir.string(), "--log",
                              log.string(), "--log-commits", "curMoney,curGems"},
                             err);
    if (const std::optional<int> status = KillAfter(game, std::chrono::milliseconds(ms))) {
      ++unexpectedEnds;
      std::printf("soak: run %d ended by itself (status %d): %s\n", run, *status,
                  ReadFile(err).c_str());
    }
    const GameLog said = ReadGameLog(log);
    for (const std::string& line : said.errors) {
      ++errors;
      std::printf("soak: run %d (killed after %d ms) logged: %s\n", run, ms, line.c_str());
    }
    if (ReadFile(err).find("damaged") != std::string::npos || SetAsideFiles(dir)) {
      ++setAside;
      std::printf("soak: run %d (killed after %d ms): the store was set aside: %s\n", run, ms,
                  ReadFile(err).c_str());
      break;
    }
    // The checks go the way a tester would: the program's own read-only command.
    std::string why;
    const std::optional<json> store = DumpStore(o.binary, dir, &why);
    if (!store) {
      ++failedOpens;
      std::printf("soak: run %d (killed after %d ms): the store does not open: %s\n", run, ms,
                  why.c_str());
      continue;
    }
    money = Money(*store).value_or(0);
    // A run killed before its first commit still may not lose what the one before committed.
    if (said.lastCommit) {
      committed = said.lastCommit;
      shown = said.lastShown;
    }
    if (!committed) continue;
    ++compared;
    // The game saves money and gems as they change: what the player saw is what a kill leaves
    // (or more: the kill may have come after a commit it had no time to report).
    const auto kept = [&](const json& before) {
      const std::optional<double> m = Money(before);
      return (!m || Money(*store).value_or(-1) >= *m) &&
             before.value("curGems", json()) == store->value("curGems", json());
    };
    for (const auto& [what, before] : {std::pair{"committed", *committed}, {"shown", *shown}}) {
      if (kept(before)) continue;
      ++lostSaves;
      std::printf(
          "soak: run %d (killed after %d ms): the store holds %s after the kill, the game "
          "had %s %s\n",
          run, ms, Pick(*store, {"curMoney", "curGems"}).dump().c_str(), what,
          before.dump().c_str());
      break;
    }
  }
  std::printf(
      "soak: %d runs, %d compared with what was committed: %d failed opens, %d lost "
      "saves, %d set aside, %d ended early, %d errors logged; money %.6g\n",
      o.runs, compared, failedOpens, lostSaves, setAside, unexpectedEnds, errors, money);
  // Kills early in a start may come before the first commit, but not in every run.
  if (compared == 0) std::printf("soak: no run committed anything; nothing was tested\n");
  return failedOpens + lostSaves + setAside + unexpectedEnds + errors == 0 && compared > 0 ? 0 : 1;
}
