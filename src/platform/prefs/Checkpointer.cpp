#include "platform/prefs/Checkpointer.h"

#include <sqlite3.h>

#include "platform/prefs/Disk.h"

#include <cstdio>
#include <utility>

namespace vk::prefs {

Checkpointer::~Checkpointer() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void Checkpointer::Request() {
  ++requests_;
  {
    const std::lock_guard lock(mutex_);
    requested_ = true;
    if (!thread_.joinable()) thread_ = std::thread(&Checkpointer::Run, this);
  }
  wake_.notify_one();
}

void Checkpointer::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !requested_ && !running_; });
}

std::string Checkpointer::TakeError() {
  const std::lock_guard lock(mutex_);
  return std::exchange(error_, {});
}

// Opened on the thread's first job rather than up front, so a store whose log never grows
// costs no thread and no connection.
sqlite3* Checkpointer::Open(std::string* failure) const {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                      StoreVfs()) == SQLITE_OK &&
      // A new connection only finds the log on its first read; until then a checkpoint is a
      // silent no-op.
      sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK)
    return db;
  *failure = db ? sqlite3_errmsg(db) : "out of memory";
  sqlite3_close_v2(db);
  return nullptr;
}

// Once the log is wholly copied, the next write starts it over and syncs its new header: a few
// hundred microseconds, milliseconds on a busy disk. Written here, by a transaction that
// stores page one as it is, the game's next save appends to a log already begun. A save in
// progress holds the write lock; then that save starts the log over itself, as it always could.
void Checkpointer::StartLogOver(sqlite3* db) {
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
  sqlite3_stmt* read = nullptr;
  int version = -1;
  if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK &&
      sqlite3_step(read) == SQLITE_ROW)
    version = sqlite3_column_int(read, 0);
  sqlite3_finalize(read);
  char same[48];
  std::snprintf(same, sizeof same, "PRAGMA user_version = %d", version);
  if (version < 0 || sqlite3_exec(db, same, nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Checkpointer::Run() {
  sqlite3* db = nullptr;
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return requested_ || stop_; });
    if (stop_) break;
    requested_ = false;
    running_ = true;
    lock.unlock();

    std::string failure;
    if (!db) db = Open(&failure);
    const uint64_t savesBefore = saves_.load(std::memory_order_relaxed);
    int logFrames = 0, copied = 0;
    const int rc =
        db ? sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied)
           : SQLITE_OK;
    if (db && rc == SQLITE_OK && logFrames > 0 && copied == logFrames) {
      const std::unique_lock free(writes_, std::try_to_lock);
      if (free && saves_.load(std::memory_order_relaxed) == savesBefore) StartLogOver(db);
    }
    // Busy only means a save was restarting the log just then; the next request tries again.
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
      failure = sqlite3_errmsg(db);
    } else if (db && rc == SQLITE_OK && logFrames < 0) {
      failure = "the database is not in WAL mode";
    }

    lock.lock();
    running_ = false;
    if (!failure.empty()) error_ = std::move(failure);
    if (!requested_) idle_.notify_all();
  }
  lock.unlock();
  sqlite3_close_v2(db);
}

}  // namespace vk::prefs
