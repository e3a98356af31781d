// The kill soak: runs the headless game again and again on one data dir, kills it with SIGKILL at
// a random moment of each run (start-up included), and after each kill checks what a player
// would notice: the store opens, nothing was set aside, and the money is never less than the
// last value the game had committed before the kill (read while it ran, from a read-only
// connection of our own).
//
// Usage: kill_soak --binary PATH [--runs N] [--seed S] [--data-dir DIR] [--max-ms MS]
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Options {
  std::string binary;
  int runs = 20;
  uint64_t seed = 0;
  fs::path dataDir;
  int maxMs = 400;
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
    } else {
      return std::nullopt;
    }
  }
  if (argc % 2 == 0 || o.binary.empty() || o.runs < 1 || o.maxMs < 1) return std::nullopt;
  return o;
}

struct Child {
  pid_t pid = -1;
  fs::path err;
};

Child Start(const std::vector<std::string>& args, const fs::path& errFile) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(err, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return {pid, errFile};
}

int Wait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The money the store holds now, through a read-only connection that never checkpoints and so
// never changes the files the game is writing. nullopt when there is none yet (or no file).
std::optional<double> CommittedMoney(const fs::path& file) {
  sqlite3* db = nullptr;
  std::optional<double> money;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 50);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'curMoney'", -1, &stmt,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      if (text) money = std::strtod(text, nullptr);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return money;
}

bool SetAsideFiles(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(".broken-") != std::string::npos) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> parsed = Parse(argc, argv);
  if (!parsed) {
    std::fprintf(stderr,
                 "usage: kill_soak --binary PATH [--runs N] [--seed S] [--data-dir DIR] "
                 "[--max-ms MS]\n");
    return 2;
  }
  const Options& o = *parsed;
  fs::path dir = o.dataDir;
  bool ownDir = false;
  if (dir.empty()) {
    std::string pattern = (fs::temp_directory_path() / "voskara-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    dir = pattern;
    ownDir = true;
  }
  const fs::path store = dir / "prefs.sqlite";
  const fs::path err = dir / "soak-stderr.txt";
  std::mt19937_64 random(o.seed);
  std::uniform_int_distribution<int> killAfter(0, o.maxMs);
  std::printf("soak: %d runs on %s, seed %llu\n", o.runs, dir.c_str(),
              static_cast<unsigned long long>(o.seed));

  int failedOpens = 0, lostSaves = 0, setAside = 0, unexpectedEnds = 0;
  double floor = 0;  // money the store is known to have committed
  for (int run = 1; run <= o.runs; ++run) {
    const int ms = killAfter(random);
    const Child game = Start({o.binary, "--headless", "--seconds", "86400", "--culture", "en-US",
                              "--seed", std::to_string(run), "--data-dir", dir.string()},
                             err);
    const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    bool ended = false;
    while (std::chrono::steady_clock::now() < killAt) {
      if (const auto money = CommittedMoney(store); money && *money > floor) floor = *money;
      int status = 0;
      if (waitpid(game.pid, &status, WNOHANG) == game.pid) {
        ended = true;
        ++unexpectedEnds;
        std::printf("soak: run %d ended by itself (status %d): %s\n", run, status,
                    ReadFile(err).c_str());
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!ended) {
      kill(game.pid, SIGKILL);
      Wait(game.pid);
    }
    const std::string said = ReadFile(err);
    if (said.find("damaged") != std::string::npos) {
      ++setAside;
      std::printf("soak: run %d: %s", run, said.c_str());
    }

    // The checks go the way a tester would: the program's own read-only command.
    const Child dump = Start({o.binary, "prefs", "get", "curMoney", "--data-dir", dir.string()},
                             dir / "soak-dump.txt");
    const int status = Wait(dump.pid);
    const std::string dumpErr = ReadFile(dir / "soak-dump.txt");
    const bool noMoneyYet = dumpErr.find("no key curMoney") != std::string::npos;
    if (!(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || noMoneyYet))) {
      ++failedOpens;
      std::printf("soak: run %d (killed after %d ms): the store does not open: %s\n", run, ms,
                  dumpErr.c_str());
    }
    if (SetAsideFiles(dir)) {
      ++setAside;
      std::printf("soak: run %d (killed after %d ms): a file was set aside\n", run, ms);
      break;
    }
    const std::optional<double> money = CommittedMoney(store);
    if (floor > 0 && (!money || *money < floor)) {
      ++lostSaves;
      std::printf("soak: run %d (killed after %d ms): money %.17g after the kill, %.17g committed "
                  "before it\n",
                  run, ms, money.value_or(-1), floor);
    }
    if (money && *money > floor) floor = *money;
  }
  std::printf("soak: %d runs: %d failed opens, %d lost saves, %d set aside, %d ended early; money "
              "%.6g\n",
              o.runs, failedOpens, lostSaves, setAside, unexpectedEnds, floor);
  if (ownDir) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  return failedOpens + lostSaves + setAside + unexpectedEnds == 0 ? 0 : 1;
}
