// The purchase soak: the headless game plays a script that takes a calendar day, buys speed
// boosts with gems and spins in the gem shop, and earns prestige points by playing; each run is
// killed with SIGKILL at a random moment. The runs go on from what the kill left, as a player's
// would. After each kill, and for every state the game reported committed, the cost and the
// good agree: the gems, the spins and the calendar day are what some number of whole
// operations of the script makes of the state before the run, and the play time credited to
// prestige (points × 60 s + the timer) never goes back.
#include "soak/PurchaseSoak.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "soak/SoakSupport.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace vk::soak {
namespace {

// The gem shop's one-spin item and the speed boost's gem price, as a player reads them.
constexpr long kSpinPrice = 8;
constexpr long kBoostPrice = 5;
constexpr double kSecondsPerPoint = 60;
// The calendar days whose reward lands in the store at once (gems or spins); a time travel or
// a boost day opens windows a fixed script cannot answer.
constexpr int kStoreDays[] = {1, 3, 5, 6, 9, 10, 13, 14};

enum class Op { Claim, Boost, Spin };

struct Step {
  const char* lines;
  std::optional<Op> op;
};

const std::vector<Step>& Script() {
  static const std::vector<Step> steps = {
      {"wait 1\ntap GetReward_bt\nwait 0.6\n", Op::Claim},
      {"tap speedBoost_bt\nwait 0.4\ntap speedBoostGems_bt\nwait 0.6\n", Op::Boost},
      {"tap store_bt\nwait 1\ntap storeItem_spin_1/buy_bt\nwait 0.6\n", Op::Spin},
      {"wait 25\n", {}},
      {"tap store_bt\nwait 1\ntap storeItem_spin_1/buy_bt\nwait 0.6\n", Op::Spin},
      {"wait 40\n", {}},
      {"tap speedBoost_bt\nwait 0.4\ntap speedBoostGems_bt\nwait 0.6\n", Op::Boost},
      {"tap store_bt\nwait 1\ntap storeItem_spin_1/buy_bt\nwait 0.6\n", Op::Spin},
      {"wait 70\n", {}},
  };
  return steps;
}

struct Ledger {
  long gems = 0, spins = 0, day = 0;
  bool operator<(const Ledger& o) const {
    return std::tie(gems, spins, day) < std::tie(o.gems, o.spins, o.day);
  }
  bool operator==(const Ledger& o) const = default;
  std::string Text() const {
    return "{gems " + std::to_string(gems) + ", spins " + std::to_string(spins) + ", day " +
           std::to_string(day) + "}";
  }
};

Ledger LedgerOf(const json& values) {
  // The game's own defaults for keys not yet written.
  return {Int(values, "curGems", 30), Int(values, "howSpin", 1), Int(values, "DaysCount", 0)};
}

double Credit(const json& values) {
  return Number(values, "tempPrestige") * kSecondsPerPoint + Number(values, "PrestigeTime");
}

// What each prefix of the script's operations makes of `start`: every state a sound game can
// leave, the first one included.
std::vector<Ledger> Reachable(const Ledger& start, const json& calendar) {
  std::vector<Ledger> states{start};
  Ledger l = start;
  for (const Step& step : Script()) {
    if (!step.op) continue;
    switch (*step.op) {
      case Op::Claim: {
        const json& day = calendar.at(size_t(l.day));
        const long value = day.at("value").get<long>();
        if (day.at("type") == "diamonds") l.gems += value;
        if (day.at("type") == "spins") l.spins += value;
        l.day = (l.day + 1) % long(calendar.size());
        break;
      }
      case Op::Boost:
        l.gems -= kBoostPrice;
        break;
      case Op::Spin:
        l.gems -= kSpinPrice;
        l.spins += 1;
        break;
    }
    states.push_back(l);
  }
  return states;
}

bool Set(const std::string& binary, const fs::path& dir, const char* key, const std::string& value,
         const char* type) {
  const fs::path err = dir / "soak-set.txt";
  const int status = Wait(
      Start({binary, "prefs", "set", key, value, "--type", type, "--data-dir", dir.string()}, err));
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  std::printf("purchases: prefs set %s failed: %s\n", key, ReadFile(err).c_str());
  return false;
}

}  // namespace

int RunPurchaseSoak(const PurchaseSoakOptions& o) {
  const json calendar = json::parse(ReadFile(o.assets / "Rewards" / "daily.json"), nullptr, false)
                            .value("days", json());
  if (!calendar.is_array() || calendar.size() <= size_t(kStoreDays[std::size(kStoreDays) - 1])) {
    std::printf("purchases: no calendar in %s\n", o.assets.c_str());
    return 1;
  }
  TempDir own;
  const fs::path dir = own.Path() / "game";
  const fs::path script = own.Path() / "purchases.txt";
  {
    std::ofstream out(script);
    for (const Step& step : Script()) out << step.lines;
  }
  const fs::path log = own.Path() / "log.txt", err = own.Path() / "stderr.txt";
  const std::vector<std::string> play = {
      o.binary,     "--headless",    "--culture",
      "en-US",      "--script",      script.string(),
      "--data-dir", dir.string(),    "--log",
      log.string(), "--log-commits", "curGems,howSpin,DaysCount,tempPrestige,PrestigeTime"};
  // A game past its first start, with gems for every run.
  Wait(Start({o.binary, "--headless", "--seconds", "2", "--data-dir", dir.string()}, err));
  if (!Set(o.binary, dir, "curGems", "100000", "int")) return 1;

  std::mt19937_64 random(o.seed);
  std::uniform_int_distribution<int> killAfter(0, o.maxMs);
  std::printf("purchases: %d runs on %s, seed %llu\n", o.runs, dir.c_str(),
              static_cast<unsigned long long>(o.seed));
  int torn = 0, creditLost = 0, failedOpens = 0, errors = 0, commits = 0, unfinished = 0;
  int deepest = 0;  // the most operations a killed run was seen to finish
  for (int run = 0; run <= o.runs; ++run) {
    // A kill leaves no close time: after ten seconds the next start would greet the player with
    // the offline window, which takes the script's taps. A short clean run closes the game now.
    Wait(Start({o.binary, "--headless", "--culture", "en-US", "--seconds", "0.05", "--data-dir",
                dir.string()},
               err));
    // A day due now, of a kind the script can take.
    const int day = kStoreDays[size_t(run) % std::size(kStoreDays)];
    // Boost seconds are kept across runs; a reservoir left full hides the button the script
    // taps, so each run starts as a player who has spent it.
    if (!Set(o.binary, dir, "DaysCount", std::to_string(day), "int") ||
        !Set(o.binary, dir, "LastRewardDate", "01/01/2020 00:00:00", "string") ||
        !Set(o.binary, dir, "curTimeX2Speed", "0", "float"))
      return 1;
    std::string why;
    const std::optional<json> before = DumpStore(o.binary, dir, &why);
    if (!before) {
      std::printf("purchases: the store does not open before run %d: %s\n", run, why.c_str());
      return 1;
    }
    const std::vector<Ledger> states = Reachable(LedgerOf(*before), calendar);
    const std::set<Ledger> sound(states.begin(), states.end());
    std::error_code ec;
    fs::remove(log, ec);

    // Run 0 is not killed: it shows that the script does what the checks expect of it.
    const int ms = killAfter(random);
    const pid_t game = Start(play, err);
    if (run == 0) {
      const int status = Wait(game);
      std::optional<json> after = DumpStore(o.binary, dir, &why);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !after ||
          !(LedgerOf(*after) == states.back())) {
        std::printf(
            "purchases: the script does not do what the soak expects (exit %d): %s; "
            "the store holds %s, expected %s\n",
            status, ReadFile(err).c_str(), after ? LedgerOf(*after).Text().c_str() : "-",
            states.back().Text().c_str());
        return 1;
      }
      continue;
    }
    if (KillAfter(game, std::chrono::milliseconds(ms))) ++unfinished;

    const GameLog said = ReadGameLog(log);
    for (const std::string& line : said.errors) {
      ++errors;
      std::printf("purchases: run %d logged: %s\n", run, line.c_str());
    }
    const std::optional<json> after = DumpStore(o.binary, dir, &why);
    if (!after || SetAsideFiles(dir)) {
      ++failedOpens;
      std::printf("purchases: run %d (killed after %d ms): the store does not open: %s\n", run, ms,
                  why.c_str());
      break;
    }
    // Every state the game committed, and what the kill left, must be whole operations.
    double credit = Credit(*before);
    for (size_t j = 0; j < states.size(); ++j)
      if (states[j] == LedgerOf(*after)) deepest = std::max(deepest, int(j));
    std::vector<json> seen = said.commits;
    seen.push_back(*after);
    for (size_t i = 0; i < seen.size(); ++i) {
      const char* what = i + 1 == seen.size() ? "after the kill" : "committed";
      if (i + 1 < seen.size()) ++commits;
      const Ledger l = LedgerOf(seen[i]);
      if (!sound.count(l)) {
        ++torn;
        std::printf(
            "purchases: run %d (killed after %d ms): %s %s, which no number of whole "
            "operations makes of %s (day %d claimed first)\n",
            run, ms, what, l.Text().c_str(), states.front().Text().c_str(), day);
        break;
      }
      if (Credit(seen[i]) < credit) {
        ++creditLost;
        std::printf(
            "purchases: run %d (killed after %d ms): %s prestige credit %.0f s, down from "
            "%.0f s (%s)\n",
            run, ms, what, Credit(seen[i]), credit,
            Pick(seen[i], {"tempPrestige", "PrestigeTime"}).dump().c_str());
        break;
      }
      credit = Credit(seen[i]);
    }
  }
  std::printf(
      "purchases: %d runs, %d commits looked at: %d torn purchases, %d prestige credits "
      "lost, %d failed opens, %d errors logged, %d ended before the kill; the most "
      "operations a kill found done: %d of %zu\n",
      o.runs, commits, torn, creditLost, failedOpens, errors, unfinished, deepest,
      Reachable({}, calendar).size() - 1);
  // Kills that never find a purchase done would test nothing.
  if (deepest < 2) std::printf("purchases: no kill came after the first purchases\n");
  return torn + creditLost + failedOpens + errors == 0 && deepest >= 2 ? 0 : 1;
}

}  // namespace vk::soak
