#include "platform/prefs/Store.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "platform/prefs/Json.h"

namespace vk::prefs {
namespace {

namespace fs = std::filesystem;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Floats compare by bits so that storing -0 over 0 is a change that gets saved.
bool Same(const Value& a, const Value& b) {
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

}  // namespace

std::unique_ptr<Store> Store::Open(const fs::path& dataDir, std::string* error) {
  return Open(dataDir, OpenOptions{}, error);
}

std::unique_ptr<Store> Store::Open(const fs::path& dataDir, const OpenOptions& options,
                                   std::string* error) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    SetError(error,
             fmt::format("cannot create the data folder {}: {}", dataDir.string(), ec.message()));
    return nullptr;
  }
  const fs::path file = dataDir / kFileName;
  std::vector<Disk::Row> rows;
  Disk::Failure failure = Disk::Failure::Unavailable;
  std::string why;
  std::unique_ptr<Disk> disk = Disk::Open(file, options.checkpointFrames, &rows, &failure, &why);
  if (!disk && failure == Disk::Failure::Broken) {
    std::string moveError;
    const fs::path aside = MoveAside(file, options.now(), &moveError);
    if (aside.empty()) {
      SetError(error, fmt::format("the preference store {} cannot be used ({}) and {}",
                                  file.string(), why, moveError));
      return nullptr;
    }
    log::Warn("prefs: {} could not be used ({}); moved it to {} and started a fresh store",
              file.string(), why, aside.string());
    disk = Disk::Open(file, options.checkpointFrames, &rows, &failure, &why);
  }
  if (!disk) {
    SetError(error, fmt::format("cannot open the preference store {}: {}", file.string(), why));
    return nullptr;
  }

  std::unique_ptr<Store> store(new Store());
  store->file_ = file;
  store->disk_ = std::move(disk);
  for (Disk::Row& row : rows) store->values_.emplace(std::move(row.key), std::move(row.value));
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

int Store::GetInt(std::string_view key, int def) const {
  const Value* value = Find(key);
  const int* i = value ? std::get_if<int>(value) : nullptr;
  return i ? *i : def;
}

float Store::GetFloat(std::string_view key, float def) const {
  const Value* value = Find(key);
  const float* f = value ? std::get_if<float>(value) : nullptr;
  return f ? *f : def;
}

std::string Store::GetString(std::string_view key, std::string_view def) const {
  const Value* value = Find(key);
  const std::string* s = value ? std::get_if<std::string>(value) : nullptr;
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
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

bool Store::HasKey(std::string_view key) const {
  return Find(key) != nullptr;
}

void Store::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  MarkDirty(key);
}

void Store::DeleteAll() {
  values_.clear();
  dirty_.clear();
  deleteAllPending_ = true;
}

bool Store::Save() {
  if (dirty_.empty() && !deleteAllPending_) return true;
  if (disk_) {
    changes_.clear();
    for (const std::string& key : dirty_) changes_.push_back({key, Find(key)});
    std::string why;
    if (!disk_->Commit(deleteAllPending_, changes_, &why)) {
      log::Error("prefs: saving {} changes to {} failed: {}", DirtyCount(), file_.string(), why);
      return false;
    }
  }
  dirty_.clear();
  deleteAllPending_ = false;
  return true;
}

void Store::Checkpoint() {
  std::string why;
  if (disk_ && !disk_->Checkpoint(&why))
    log::Warn("prefs: checkpoint of {} failed: {}", file_.string(), why);
}

void Store::WaitForBackgroundCheckpoint() {
  if (disk_) disk_->WaitForBackgroundCheckpoint();
}

std::vector<Entry> Store::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) {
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
    out += --left ? ",\n" : "\n";
  }
  out += "}";
  return out;
}

size_t Store::DirtyCount() const {
  return dirty_.size() + (deleteAllPending_ ? 1 : 0);
}

}  // namespace vk::prefs
