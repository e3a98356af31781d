#include "app/CommitReport.h"

#include <sqlite3.h>

#include <map>
#include <utility>

#include "platform/engine/EngineCore.h"
#include "platform/log/Log.h"
#include "platform/prefs/Disk.h"
#include "platform/prefs/Json.h"

namespace vk::app {

CommitReport::CommitReport(const prefs::Store& store, std::vector<std::string> keys)
    : store_(store), file_(store.File()), keys_(std::move(keys)) {}

CommitReport::~CommitReport() {
  sqlite3_finalize(select_);
  sqlite3_close(db_);
}

void CommitReport::Attach(engine::Engine& engine) {
  if (keys_.empty() || file_.empty()) return;
  // At the start of a frame, the one before has finished with everything it saves.
  engine.AddSystem(engine::Phase::Input, [this] { Check(); });
}

bool CommitReport::Open() {
  if (select_) return true;
  // The store's own file layer: it shares the process's hold on the file, where another layer
  // would wait for a lock the game never gives up.
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                      prefs::StoreVfs()) == SQLITE_OK &&
      sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select_, nullptr) == SQLITE_OK)
    return true;
  if (!failed_) log::Warn("commit report: cannot read {}: {}", file_.string(), sqlite3_errmsg(db_));
  failed_ = true;
  sqlite3_finalize(select_);
  select_ = nullptr;
  sqlite3_close(db_);
  db_ = nullptr;
  return false;
}

void CommitReport::Check() {
  if (keys_.empty() || file_.empty() || !Open()) return;
  std::map<std::string, std::string, std::less<>> found;
  for (const std::string& key : keys_) found.emplace(key, "null");
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(select_)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
    const auto it = key ? found.find(std::string_view(key)) : found.end();
    if (it == found.end()) continue;
    switch (sqlite3_column_type(select_, 1)) {
      case SQLITE_INTEGER:
        it->second = std::to_string(sqlite3_column_int64(select_, 1));
        break;
      case SQLITE_FLOAT:
        it->second = prefs::FloatToJson(static_cast<float>(sqlite3_column_double(select_, 1)));
        break;
      default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
        it->second = prefs::StringToJson(text ? text : "");
      }
    }
  }
  sqlite3_reset(select_);
  // Busy while a checkpoint holds the file: the next frame reads it.
  if (rc != SQLITE_DONE) return;
  const std::string line = Line(found);
  const bool committed = last_ != line;
  if (committed) {
    log::Info("committed {}", line);
    last_ = line;
  }
  const std::string held = Held();
  if (held == line) {
    lastUnsaved_.reset();
    return;
  }
  // Said again after a commit line, so the last line of the two is always what memory holds.
  if (!committed && held == lastUnsaved_) return;
  log::Info("unsaved {}", held);
  lastUnsaved_ = held;
}

std::string CommitReport::Held() const {
  // Entries() is the store's one read that cannot change it: a typed read of a key holding
  // another type would move the value aside.
  std::map<std::string, std::string, std::less<>> found;
  for (const std::string& key : keys_) found.emplace(key, "null");
  for (const prefs::Entry& e : store_.Entries()) {
    const auto it = found.find(e.key);
    if (it == found.end()) continue;
    if (e.type == prefs::Type::Int) {
      it->second = std::to_string(e.intValue);
    } else if (e.type == prefs::Type::Float) {
      it->second = prefs::FloatToJson(e.floatValue);
    } else {
      it->second = prefs::StringToJson(e.stringValue);
    }
  }
  return Line(found);
}

std::string CommitReport::Line(
    const std::map<std::string, std::string, std::less<>>& values) const {
  std::string line = "{";
  for (const std::string& key : keys_) {
    if (line.size() > 1) line += ", ";
    line += prefs::StringToJson(key) + ": " + values.find(key)->second;
  }
  return line + "}";
}

}  // namespace vk::app
