#pragma once

#include <condition_variable>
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
  // How many times Request was called.
  size_t Requests() const { return requests_; }

 private:
  void Run();
  sqlite3* Open(std::string* failure) const;

  const std::filesystem::path file_;
  std::mutex mutex_;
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
