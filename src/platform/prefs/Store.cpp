/*
 * Holds every value in a map in memory and tracks which keys changed, so that Save can hand the
 * disk just those in one commit. Open loads the rows once; after that reads are answered from the
 * map, and writes pass through Put, which marks a key dirty only when its value really changes.
 * Reading can write too: a getter that meets another type moves the value to a kept key. A failed
 * Save leaves the marks in place for the next one. A store without a disk takes the same path and
 * skips the commit.
 */
#include "platform/prefs/Store.h"

#include <algorithm>

#include <bit>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "platform/log/Quote.h"
#include "platform/prefs/Json.h"

namespace vk::prefs {
namespace {

namespace fs = std::filesystem;

// Floats compare by bits so that storing -0 over 0 is a change that gets saved.
bool Same(const Value& a, const Value& b) {
  // An int 1 and a float 1.0 differ here, so a change of type alone is also saved.
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a))
    return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

std::string ValueToJson(const Value& value) {
  switch (TypeOf(value)) {
    case Type::Int:
      return std::to_string(std::get<int>(value));
    case Type::Float:
      return FloatToJson(std::get<float>(value));
    case Type::String:
      return StringToJson(std::get<std::string>(value));
  }
  return "null";
}

// SQLite makes the log (and its index) of a file in WAL mode as it opens it, even one it then
// finds damaged: an open that fails removes the empty ones it made, so a tool that only looked
// leaves nothing behind.
Result<std::unique_ptr<Disk>, Disk::Failure> OpenDisk(const fs::path& file,
                                                      const OpenOptions& options,
                                                      std::vector<Disk::Row>* rows) {
  std::error_code ec;
  std::vector<fs::path> made;
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path companion = file.string() + suffix;
    // symlink_status does not follow links, so even a dangling link counts as already there and is
    // left alone.
    if (!fs::exists(fs::symlink_status(companion, ec))) made.push_back(std::move(companion));
  }
  auto disk =
      Disk::Open(file, options.checkpointFrames, options.vfs, options.syncEveryCommit, rows);
  if (disk) return disk;
  // Only a companion that was absent before, is a regular file and is still empty is removed; one
  // with bytes in it may hold commits.
  for (const fs::path& companion : made)
    if (fs::is_regular_file(fs::symlink_status(companion, ec)) && fs::file_size(companion, ec) == 0)
      fs::remove(companion, ec);
  return disk;
}

}  // namespace

Result<std::unique_ptr<Store>> Store::Open(const fs::path& dataDir) {
  return Open(dataDir, OpenOptions{});
}

Result<std::unique_ptr<Store>> Store::Open(const fs::path& dataDir, const OpenOptions& options) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec)
    return Fail(
        fmt::format("cannot create the data folder {}: {}", dataDir.string(), ec.message()));
  const fs::path file = dataDir / kFileName;
  std::vector<Disk::Row> rows;
  // Starts out as a Broken failure, so that a log without its database skips the open and goes
  // straight to the set-aside steps below.
  Result<std::unique_ptr<Disk>, Disk::Failure> disk =
      Fail(Disk::Failure::Broken, "its write-ahead log is there without the database");
  if (!HasOrphanedLog(file)) {
    disk = OpenDisk(file, options, &rows);
    if (!disk && disk.code() == Disk::Failure::Io) {
      // A disk that failed once may read the next time; one that fails twice is not read as
      // damage either: the save stays where it is and the start stops.
      log::Warn("prefs: reading {} failed ({}); trying once more", file.string(), disk.error());
      disk = OpenDisk(file, options, &rows);
      if (!disk && disk.code() == Disk::Failure::Io)
        return Fail(
            fmt::format("the disk failed to read the preference store {} twice ({}); "
                        "nothing was changed or moved",
                        file.string(), disk.error()));
    }
  }
  fs::path aside;
  std::string why;
  // Only Broken moves the file. Any other failure falls through to the check further down, with
  // the file left under its name.
  if (!disk && disk.code() == Disk::Failure::Broken) {
    why = disk.error();
    if (!options.setAsideBroken)
      return Fail(fmt::format("the preference store {} is damaged: {}", file.string(), why));
    auto moved = MoveAside(file, options.now());
    if (!moved)
      return Fail(fmt::format("the preference store {} cannot be used ({}) and {}", file.string(),
                              why, moved.error()));
    aside = std::move(moved).value();
    log::Warn("prefs: {} could not be used ({}); moved it to {} and started a fresh store",
              file.string(), why, aside.string());
    // The damaged file no longer has this name, so a new store is made here. If that fails too,
    // the old file stays where it was moved.
    disk = OpenDisk(file, options, &rows);
  }
  if (!disk)
    return Fail(
        fmt::format("cannot open the preference store {}: {}", file.string(), disk.error()));

  std::unique_ptr<Store> store(new Store());
  store->file_ = file;
  store->disk_ = std::move(disk).value();
  store->setAside_ = std::move(aside);
  if (!store->setAside_.empty()) store->setAsideReason_ = why;
  for (Disk::Row& row : rows)
    if (row.unreadableType.empty())
      store->values_.emplace(std::move(row.key), std::move(row.value));
  // After every readable row, so a copy kept at an earlier start is found and not overwritten.
  for (Disk::Row& row : rows) {
    if (row.unreadableType.empty()) continue;
    const std::string& type = row.unreadableType;
    store->KeepAside(row.key, std::move(row.value), type,
                     type == "int" || type == "float" ? "out of range" : "of no known type");
  }
  return store;
}

std::unique_ptr<Store> Store::InMemory() {
  return std::unique_ptr<Store>(new Store());
}

Store::~Store() = default;

const Value* Store::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

std::string Store::KeptKeyBase(std::string_view key, std::string_view storedType) {
  return fmt::format("{}.kept-{}", key, storedType);
}

// `key` must not refer to the map's own copy: DeleteKey erases that entry and then still reads the
// key to mark it dirty.
void Store::KeepAside(const std::string& key, Value value, std::string_view storedType,
                      std::string_view why) {
  const std::string base = KeptKeyBase(key, storedType);
  std::string kept = base;
  // Stops at the first name that is free or already holds this very value, so meeting the same
  // value again adds no second copy. If "coins.kept-string" holds another text,
  // "coins.kept-string-2" is tried next, then "-3".
  for (int n = 2;; ++n) {
    const Value* there = Find(kept);
    if (!there || Same(*there, value)) break;
    kept = fmt::format("{}-{}", base, n);
  }
  log::Warn(
      "prefs: '{}' holds {} ({}) that the game cannot read here ({}); kept it as '{}' and "
      "using the default",
      log::Quote(key), storedType, log::Quote(ValueToJson(value)), why, log::Quote(kept));
  Put(kept, std::move(value));
  DeleteKey(key);
}

// The pointer leads into the map and is good only until that key is changed or erased, so the
// getters copy from it at once. After a mismatch the key is gone: the next read finds it missing
// and gives the default without another warning.
template <typename T>
const T* Store::Typed(std::string_view key, std::string_view wanted) {
  const auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  if (const T* v = std::get_if<T>(&it->second)) return v;
  // Copied because KeepAside erases the entry that owns this string.
  const std::string name = it->first;
  const char* stored = TypeName(TypeOf(it->second));
  KeepAside(name, std::move(it->second), stored, fmt::format("it is read as {}", wanted));
  return nullptr;
}

// The default is returned but not stored, so a missing key stays missing.
int Store::GetInt(std::string_view key, int def) {
  const int* i = Typed<int>(key, "an int");
  return i ? *i : def;
}

float Store::GetFloat(std::string_view key, float def) {
  const float* f = Typed<float>(key, "a float");
  return f ? *f : def;
}

std::string Store::GetString(std::string_view key, std::string_view def) {
  const std::string* s = Typed<std::string>(key, "a string");
  return s ? *s : std::string(def);
}

void Store::SetInt(std::string_view key, int v) {
  Put(key, v);
}

void Store::SetFloat(std::string_view key, float v) {
  // JSON cannot spell them and SQLite would store NaN as NULL, so they would not survive a save.
  if (!std::isfinite(v)) {
    log::Warn("prefs: refusing to store {} under '{}'", v, key);
    return;
  }
  Put(key, v);
}

void Store::SetString(std::string_view key, std::string_view v) {
  Put(key, std::string(v));
}

// Setting an equal value returns before the mark, so repeating a setting adds nothing to the next
// save.
void Store::Put(std::string_view key, Value value) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (Same(it->second, value)) {
    return;
  } else {
    it->second = std::move(value);
  }
  MarkDirty(key);
}

void Store::MarkDirty(std::string_view key) {
  // Tested before a spare node is taken: inserting a key already in the set would hand the node
  // back and it would be lost to reuse.
  if (dirty_.find(key) != dirty_.end()) return;
  if (spareDirty_.empty()) {
    dirty_.emplace(key);
    return;
  }
  // A node taken out of a set lets its key be rewritten, so an old node and its string's memory
  // serve for the new key.
  auto node = std::move(spareDirty_.back());
  spareDirty_.pop_back();
  std::string& room = node.value();
  // Generous room once, so a node soon fits any key the game saves often.
  if (room.capacity() < key.size()) room.reserve(std::max<size_t>(key.size(), 64));
  room.assign(key);
  dirty_.insert(std::move(node));
}

void Store::ClearDirty() {
  while (!dirty_.empty()) spareDirty_.push_back(dirty_.extract(dirty_.begin()));
}

bool Store::HasKey(std::string_view key) const {
  return Find(key) != nullptr;
}

// The dirty mark outlives the value: a marked key that is missing from the map is how Save learns
// of a deletion.
void Store::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  MarkDirty(key);
}

// Earlier marks are dropped because the pending flag covers the whole store; keys set after this
// call are marked afresh and written after the emptying.
void Store::DeleteAll() {
  values_.clear();
  ClearDirty();
  deleteAllPending_ = true;
}

// With two batches open the first call goes from 2 to 1 and only reports success; the second
// reaches 0 and saves. Without an open batch it acts as a plain Save, and the depth never drops
// below 0.
Result<void> Store::EndBatch() {
  if (batchDepth_ > 0) --batchDepth_;
  if (batchDepth_ > 0) return Ok();
  return Save();
}

Result<void> Store::Save() {
  if (batchDepth_ > 0) return Ok();
  // A DeleteAll with nothing set after it leaves no dirty key, yet still has to reach the disk.
  if (dirty_.empty() && !deleteAllPending_) return Ok();
  if (disk_) {
    changes_.clear();
    // Find gives null for a key deleted since the last save. The other pointers lead into the map,
    // so it must not change before Commit returns.
    for (const std::string& key : dirty_) changes_.push_back({key, Find(key)});
    if (auto committed = disk_->Commit(deleteAllPending_, changes_); !committed) {
      log::Error("prefs: saving {} changes to {} failed: {}", DirtyCount(), file_.string(),
                 committed.error());
      saveFailure_ = committed.error();
      return committed;
    }
  }
  // Reached only when the commit succeeded or there is no disk; the failure path returns earlier,
  // with the marks and the pending flag untouched.
  saveFailure_.clear();
  ClearDirty();
  deleteAllPending_ = false;
  return Ok();
}

void Store::SaveOrRetryLater() {
  // The failure is logged by Save and kept in SaveFailure(), which the game shows and retries.
  (void)Save();
}

// Compares the disk with the value in memory, so call it after Save: a change not yet committed
// would be reported as one that did not stick.
Result<void> Store::Verify(std::string_view key) {
  if (!disk_) return Ok();
  const Value* value = Find(key);
  if (!value) return Fail(fmt::format("'{}' is not in the store", log::Quote(key)));
  auto held = disk_->Holds(key, *value);
  if (held) return Ok();
  return Fail(fmt::format("the save of '{}' did not stick in {}: {}", log::Quote(key),
                          file_.string(), held.error()));
}

void Store::Checkpoint() {
  if (!disk_) return;
  if (auto copied = disk_->Checkpoint(); !copied)
    log::Warn("prefs: checkpoint of {} failed: {}", file_.string(), copied.error());
}

void Store::WaitForBackgroundCheckpoint() {
  if (disk_) disk_->WaitForBackgroundCheckpoint();
}

size_t Store::BackgroundCheckpointRequests() const {
  return disk_ ? disk_->BackgroundCheckpointRequests() : 0;
}

std::vector<Entry> Store::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    // Only the field that matches `type` is filled in; the other two stay zero or empty.
    Entry entry{key, TypeOf(value), 0, 0.0f, {}};
    if (const int* i = std::get_if<int>(&value)) entry.intValue = *i;
    if (const float* f = std::get_if<float>(&value)) entry.floatValue = *f;
    if (const std::string* s = std::get_if<std::string>(&value)) entry.stringValue = *s;
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string Store::DumpJson() const {
  if (values_.empty()) return "{}";
  std::string out = "{\n";
  size_t left = values_.size();
  for (const auto& [key, value] : values_) {
    out += "  " + StringToJson(key) + ": " + ValueToJson(value);
    // Counts down so that the last member gets no comma: with three values `left` becomes 2, 1 and
    // then 0.
    out += --left ? ",\n" : "\n";
  }
  out += "}";
  return out;
}

// A DeleteAll followed by setting two keys gives 3.
size_t Store::DirtyCount() const {
  return dirty_.size() + (deleteAllPending_ ? 1 : 0);
}

}  // namespace vk::prefs
