#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace vk::prefs {

// Runs passive checkpoints of one database from a thread and a connection of its own, so the
// copy and the fsyncs it costs never land on the thread that plays the game. A passive
// checkpoint takes no lock a writer waits for, so saves go on while it runs.
class Checkpointer {
 public:
  explicit Checkpointer(std::filesystem::path file) : file_(std::move(file)) {}
  ~Checkpointer();
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // Asks for one more checkpoint and returns at once; the thread starts on the first request.
  void Request();
  // Returns once nothing is asked for or running.
  void WaitIdle();
  // The failure of the last checkpoint that failed, once; the log is not ours to write from the
  // thread, so the owner reports it.
  std::string TakeError();
  // Held by every save of the owner's connection for its transaction, and by the thread while it
  // starts the log over (which it skips while a save holds it): a save that comes meanwhile
  // waits that long, not a busy handler's sleep of a millisecond and up.
  std::mutex& Writes() { return writes_; }
  // Called by each save once it holds Writes(). Saves back to back (a headless run) leave the
  // log to start over in a save, as before: a header synced behind megabytes of log just written
  // would hold the next save far longer than starting the log over itself.
  void Saved() { saves_.fetch_add(1, std::memory_order_relaxed); }
  // How many times Request was called.
  size_t Requests() const { return requests_; }

 private:
  void Run();
  sqlite3* Open(std::string* failure) const;
  static void StartLogOver(sqlite3* db);

  const std::filesystem::path file_;
  std::mutex mutex_;
  std::mutex writes_;
  std::atomic<uint64_t> saves_{0};
  std::condition_variable wake_;
  std::condition_variable idle_;
  size_t requests_ = 0;  // the owner's thread only
  bool requested_ = false;
  bool running_ = false;
  bool stop_ = false;
  std::string error_;
  std::thread thread_;
};

}  // namespace vk::prefs
