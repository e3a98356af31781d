/*
 * Runs a program as a child process, ends it at a chosen moment, and turns what it left on disk
 * into JSON values. The pid from Start has to be reaped once, by Wait or by KillAfter, which reaps
 * on both of its paths. DumpStore goes through Start and Wait itself to have the binary print its
 * store, while ReadGameLog parses a text log.
 */
#include "soak/SoakSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;

namespace vk::soak {

TempDir::TempDir(bool make) {
  if (!make) return;
  std::string pattern = (fs::temp_directory_path() / "voskara-soak-XXXXXX").string();
  // mkdtemp fills in the X's in place. On failure path_ stays empty, and the destructor then
  // removes nothing.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

pid_t Start(const std::vector<std::string>& args, const fs::path& errFile,
            const std::vector<std::string>& env, const fs::path& outFile) {
  // Both arrays borrow the strings' buffers and are complete before fork, because allocating in
  // the child could deadlock if another thread held the heap lock at that moment.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_RDWR);
    const int out =
        outFile.empty() ? null : ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null, 0);
    dup2(out, 1);
    dup2(err, 2);
    execve(argv[0], argv.data(), envp.data());
    // Reached only when execve fails; _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

std::optional<int> KillAfter(pid_t pid, std::chrono::milliseconds after) {
  const auto killAt = std::chrono::steady_clock::now() + after;
  while (std::chrono::steady_clock::now() < killAt) {
    int status = 0;
    // WNOHANG yields 0 while the child still runs; a match means it has been reaped here and must
    // not be waited for again.
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill(pid, SIGKILL);
  // Once this returns the child is gone and can write nothing more to its files.
  Wait(pid);
  return std::nullopt;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool SetAsideFiles(const fs::path& dir) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.path().filename().string().find(".broken-") != std::string::npos) return true;
  return false;
}

GameLog ReadGameLog(const fs::path& file) {
  GameLog log;
  std::istringstream in(ReadFile(file));
  static constexpr std::string_view kCommitted = "committed ", kUnsaved = "unsaved ";
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("E: ")) log.errors.push_back(line);
    const bool commit = line.starts_with(kCommitted);
    if (!commit && !line.starts_with(kUnsaved)) continue;
    // A kill can cut the last line short; a line that does not parse was never finished.
    json values = json::parse(line.substr((commit ? kCommitted : kUnsaved).size()), nullptr, false);
    // With exceptions off, a failed parse gives a discarded value, which is not an object either.
    if (!values.is_object()) continue;
    if (commit) log.commits.push_back(values);
    // After committed {"a":1}, unsaved {"a":2} and a cut-off committed {"a": the last commit holds
    // 1 and lastShown holds 2.
    log.lastShown = values;
  }
  if (!log.commits.empty()) log.lastCommit = log.commits.back();
  return log;
}

std::optional<json> DumpStore(const std::string& binary, const fs::path& dir, std::string* why) {
  const fs::path out = dir / "soak-dump.json";
  const fs::path err = dir / "soak-dump-stderr.txt";
  const int status =
      Wait(Start({binary, "prefs", "dump", "--data-dir", dir.string()}, err, {}, out));
  const std::string text = ReadFile(out);
  std::error_code ec;
  fs::remove(out, ec);
  // The exit code means something only after a normal exit, so WIFEXITED is tested first; a binary
  // that could not be executed shows up as 127.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *why = "prefs dump: " + ReadFile(err);
    return std::nullopt;
  }
  json values = json::parse(text, nullptr, false);
  if (!values.is_object()) {
    *why = "prefs dump printed no object: " + text;
    return std::nullopt;
  }
  return values;
}

std::optional<double> Money(const json& values) {
  const auto it = values.find("curMoney");
  if (it == values.end() || !it->is_string()) return std::nullopt;
  const std::string text = it->get<std::string>();
  char* end = nullptr;
  const double money = std::strtod(text.c_str(), &end);
  // strtod leaves end at the start when it finds no number, so "abc" gives nullopt rather than 0.
  if (end == text.c_str()) return std::nullopt;
  return money;
}

long Int(const json& values, const char* key, long def) {
  const auto it = values.find(key);
  // A stored 3.0 or true is not an integer to the JSON library and gives def.
  return it != values.end() && it->is_number_integer() ? it->get<long>() : def;
}

double Number(const json& values, const char* key, double def) {
  const auto it = values.find(key);
  return it != values.end() && it->is_number() ? it->get<double>() : def;
}

json Pick(const json& values, std::initializer_list<const char*> keys) {
  json picked = json::object();
  // A missing key is stored as null, so picks with the same keys stay comparable and a missing
  // value differs from 0.
  for (const char* key : keys) picked[key] = values.value(key, json());
  return picked;
}

}  // namespace vk::soak
