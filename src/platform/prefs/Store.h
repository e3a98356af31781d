#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/Disk.h"
#include "platform/prefs/Value.h"

namespace vk::prefs {

struct Entry {
  std::string key;
  Type type;
  int intValue;
  float floatValue;
  std::string stringValue;
};

struct OpenOptions {
  // Names the file a broken store is moved to; tests pin it.
  std::function<std::chrono::system_clock::time_point()> now = [] {
    return std::chrono::system_clock::now();
  };
  // Once the write-ahead log holds this many pages, the save that noticed asks for a passive
  // checkpoint in the background: 2 MB of log in a store of 1 KB pages (8 MB in an older one of
  // 4 KB). The save after a finished checkpoint starts the log over and syncs its header (a few
  // hundred microseconds), so a long threshold keeps that to well under one save in a hundred.
  int checkpointFrames = 2048;
  // A tool that only looks (prefs dump, prefs get) leaves a damaged store where it is and fails
  // with what is wrong; the game sets it aside and starts fresh.
  bool setAsideBroken = true;
  // The SQLite file layer to open through; null for the store's own. Tests put in one that fails.
  const char* vfs = nullptr;
  // Every commit synced to the disk (synchronous=FULL), so it survives a power cut too, not only a
  // killed process. The game does not: a sync per purchase costs milliseconds. For comparing like
  // with like.
  bool syncEveryCommit = false;
};

// Integers, floats and strings under string keys, one type per key. Everything lives in memory;
// the disk only sees Save (the keys changed since the last one) and Checkpoint. Not thread-safe:
// the game touches it from its main thread only (its one helper thread never sees the map).
class Store {
 public:
  // Opens (creating it if needed) dataDir/"prefs.sqlite". A damaged file (one that is not a
  // database, fails its integrity check or holds a key twice), or a log without its database, is
  // renamed aside (never deleted), a fresh store is made, a warning names the new name of the old
  // file and SetAside() tells the caller. A file we may not read or write is no damage: nullptr
  // with *error, and the file stays where it is; so is a disk that fails to read it, after one
  // more try. nullptr with *error also when not even a fresh store can be made, or when
  // options.setAsideBroken is off and the store is damaged. An open that fails leaves no file
  // behind that was not there before it.
  static Result<std::unique_ptr<Store>> Open(const std::filesystem::path& dataDir);
  static Result<std::unique_ptr<Store>> Open(const std::filesystem::path& dataDir,
                                             const OpenOptions& options);
  // A store with no file behind it: Save succeeds and keeps nothing.
  static std::unique_ptr<Store> InMemory();

  static constexpr const char* kFileName = "prefs.sqlite";

  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // A missing key gives the default. A key holding another type gives the default too, and its
  // value is kept under a key of its own (see KeptKey) with a warning, so a value written under
  // the wrong type (by an old version, a hand edit) is never lost to the save that follows.
  int GetInt(std::string_view key, int def = 0);
  float GetFloat(std::string_view key, float def = 0);
  std::string GetString(std::string_view key, std::string_view def = "");

  // Where a value the game could not read under `key` is kept: "<key>.kept-<stored type>" ("-2",
  // "-3"... after it when that key holds something else already).
  static std::string KeptKeyBase(std::string_view key, std::string_view storedType);

  // Setting a key to another type replaces its type. A float that is not finite is refused (with
  // a warning) and the key keeps its value.
  void SetInt(std::string_view key, int v);
  void SetFloat(std::string_view key, float v);
  void SetString(std::string_view key, std::string_view v);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  // Empties memory now. The disk is emptied by the next Save, in the same transaction as the
  // writes made after this call, so a crash leaves either the old store or the new one.
  void DeleteAll();

  // Commits the dirty keys and deletions in one transaction. On failure logs, keeps everything
  // dirty for the next try and says why (SaveFailure() too, until a save succeeds). Inside a
  // batch (see SaveBatch) it commits nothing and succeeds: the batch's end commits everything.
  Result<void> Save();
  // Save for play's own writes, which go on whatever the disk does: a failure is logged, the
  // changes stay dirty for the next save, SaveFailure() names it (the game shows a banner and
  // retries every few seconds). Anything that reports to a player or a tool uses Save().
  void SaveOrRetryLater();
  // Why the last commit failed while its changes still wait for one; empty once a save succeeds.
  const std::string& SaveFailure() const { return saveFailure_; }
  // Batches nest; the outermost one's end saves once. Prefer SaveBatch, which cannot be left open.
  void BeginBatch() { ++batchDepth_; }
  Result<void> EndBatch();
  bool InBatch() const { return batchDepth_ > 0; }
  // Whether the file holds exactly this key's value now, read past the index; for tools that set
  // one value and must not report a save that did not stick. Always good for an in-memory store.
  Result<void> Verify(std::string_view key);
  // Copies the write-ahead log into the database and truncates it: at pause and at quit.
  void Checkpoint();
  // Saves hand checkpoints of a growing log to a background thread; this returns once the one
  // asked for is done (for tests, and tools that want the files settled).
  void WaitForBackgroundCheckpoint();
  // How many background checkpoints the saves asked for since the store was opened.
  size_t BackgroundCheckpointRequests() const;

  std::vector<Entry> Entries() const;  // sorted by key
  // One JSON object, keys sorted: ints as integers, floats always with a '.' or an exponent.
  std::string DumpJson() const;
  // Keys whose disk row the next Save writes or removes; a pending DeleteAll counts as one.
  size_t DirtyCount() const;

  const std::filesystem::path& File() const { return file_; }  // empty for an in-memory store
  // The new name of a damaged store this open set aside (empty when none), and what was wrong.
  const std::filesystem::path& SetAside() const { return setAside_; }
  const std::string& SetAsideReason() const { return setAsideReason_; }

 private:
  Store() = default;
  const Value* Find(std::string_view key) const;
  void Put(std::string_view key, Value value);
  void MarkDirty(std::string_view key);
  // Takes a value the game cannot use under `key` out of its way and keeps it under a key of
  // its own, both changes saved with the next Save.
  void KeepAside(const std::string& key, Value value, std::string_view storedType,
                 std::string_view why);
  template <typename T>
  const T* Typed(std::string_view key, std::string_view wanted);

  std::filesystem::path file_;
  std::unique_ptr<Disk> disk_;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  // Nodes of dirty_ from earlier saves, keys and all, so marking a key does not allocate.
  std::vector<std::set<std::string, std::less<>>::node_type> spareDirty_;
  void ClearDirty();
  bool deleteAllPending_ = false;
  int batchDepth_ = 0;
  std::vector<Disk::Change> changes_;  // reused by Save
  std::filesystem::path setAside_;
  std::string setAsideReason_;
  std::string saveFailure_;
};

// Whatever a player pays and whatever it buys are written in one transaction: every Save made
// while a batch lives (the wallet's, the feature's own) joins the one its end commits, so a kill
// at any moment leaves both or neither.
class SaveBatch {
 public:
  explicit SaveBatch(Store& store) : store_(store) { store_.BeginBatch(); }
  // A destructor has no one to tell: the failed commit is logged, its changes stay dirty and
  // SaveFailure() names it for the banner and the retry, as with any save.
  ~SaveBatch() { (void)store_.EndBatch(); }
  SaveBatch(const SaveBatch&) = delete;
  SaveBatch& operator=(const SaveBatch&) = delete;

 private:
  Store& store_;
};

}  // namespace vk::prefs
