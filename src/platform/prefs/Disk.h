#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/base/Result.h"
#include "platform/prefs/Checkpointer.h"
#include "platform/prefs/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vk::prefs {

// The SQLite side of the store: one connection, the schema, and the few prepared statements a
// save needs. Keys and values only ever reach SQLite as bound parameters.
class Disk {
 public:
  enum class Failure {
    Broken,       // the file is there but unusable: move it aside and start fresh
    Unavailable,  // nothing wrong with the file, we just cannot use the place (permissions)
    Io,           // the disk failed to read or write: says nothing of the file; worth one retry
  };
  struct Row {
    std::string key;
    Value value;
    // Set when the stored value cannot be read as its type (an int beyond 32 bits, a type the
    // store does not know): `value` then holds the stored value as text and this names the type.
    std::string unreadableType;
  };
  struct Change {
    std::string_view key;
    const Value* value;  // null removes the key
  };

  // Opens or creates the database, checks it (every row against its checksum too) and reads
  // every row into *rows; a store of the old schema gains its checksums here. A failure says
  // what kind it is and leaves the file exactly as it was. `vfs` null is StoreVfs(); tests put in
  // a file layer that fails.
  static Result<std::unique_ptr<Disk>, Failure> Open(const std::filesystem::path& file,
                                                     int checkpointFrames, const char* vfs,
                                                     bool syncEveryCommit, std::vector<Row>* rows);
  ~Disk();
  Disk(const Disk&) = delete;
  Disk& operator=(const Disk&) = delete;

  // One transaction: optionally empties the table first, then applies the changes.
  Result<void> Commit(bool deleteAll, std::span<const Change> changes);
  // Whether the file holds exactly one row under key, with this value. A save that did not stick
  // (a damaged index taking a second row, say) shows here; the error says what was found.
  Result<void> Holds(std::string_view key, const Value& value);
  // Copies the whole log into the database and truncates it; waits for a background step first.
  Result<void> Checkpoint();
  // Returns once the background checkpoint asked for by past commits is done.
  void WaitForBackgroundCheckpoint() { checkpointer_->WaitIdle(); }
  size_t BackgroundCheckpointRequests() const { return checkpointer_->Requests(); }

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
  using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

  Disk() = default;
  static int OnWalCommit(void* self, sqlite3* db, const char* dbName, int frames);
  Result<void> Prepare();
  bool Write(const Change& change);

  DbPtr db_;  // declared first so the statements are finalized before the connection closes
  StmtPtr begin_, commit_, rollback_, upsert_, erase_, eraseAll_;
  std::unique_ptr<Checkpointer> checkpointer_;  // stopped before the connection closes
  int walFrames_ = 0;
  int checkpointFrames_ = 0;
  int nextCheckpointAt_ = 0;  // the log length at which the next background checkpoint is asked
  int lastWalFrames_ = 0;
  // The log length at which a save copies the log itself, the background copy having fallen
  // behind: twice the threshold, about 4 MB in a store of 1 KB pages.
  int logLimitFrames_ = 0;
  int nextCopyAt_ = 0;
  bool checksums_ = true;  // false only where this SQLite could not add them to an old store
};

// The SQLite file layer every connection to the live store goes through (the game's, its
// checkpoint thread's, a backup's): one process owns a data dir anyway (DataDirLock), so this one
// takes the file for the process once and keeps the log's index in memory shared by those
// connections, where the usual layer pays about six file-lock calls a save and a -shm file. Null
// (SQLite's default) where SQLite was built without it. Another process cannot read the store
// while the game has it open; `voskara prefs dump` waits for the data dir in any case.
const char* StoreVfs();

// The checksum a row of the store carries over its key, type name and value as SQLite holds it
// (an int as 64 bits, a float as the double it is stored as). For tests that write by hand.
int64_t RowChecksum(std::string_view key, std::string_view type, int64_t value);
int64_t RowChecksum(std::string_view key, std::string_view type, double value);
int64_t RowChecksum(std::string_view key, std::string_view type, std::string_view value);

// Renames a broken store and its -wal/-shm companions to "<file>.broken-YYYYMMDD-HHMMSS" (UTC,
// with "-2", "-3"... if that name is taken), the companions first. Nothing is ever deleted.
// Gives the new name of the main file (which may be missing when only a log was there).
// How MoveAside renames one file; a test puts in one that stops part way, as a kill would.
using RenameFile = void (*)(const std::filesystem::path& from, const std::filesystem::path& to,
                            std::error_code& ec);
void RenameOnDisk(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::error_code& ec);
Result<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                        std::chrono::system_clock::time_point now,
                                        RenameFile rename = RenameOnDisk);

// A -wal with no database beside it: opening would create a fresh database and SQLite would then
// delete that log, the newest commits of a store whose main file is gone.
bool HasOrphanedLog(const std::filesystem::path& file);
// Reads a store file (a backup, say) without changing it: opened read-only, checked as Open
// checks a live store: its rows, each that fits its type.
Result<std::vector<Disk::Row>> ReadStoreFile(const std::filesystem::path& file);

}  // namespace vk::prefs
