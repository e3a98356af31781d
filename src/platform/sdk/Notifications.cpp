/*
 * Keeps the scheduled notifications in one process-wide state and mirrors them to a JSON file. The
 * calls that use the list go through Load first, which reads the file once after each
 * SetStoreFile; those that change it end in Persist, which drops delivered entries and rewrites
 * the whole file. ReadFile and DueAfter work on their arguments alone, so a list can be inspected
 * without touching the state. A file that cannot be read is moved aside, or, if that fails, left
 * untouched while the run works from memory.
 */
#include "platform/sdk/Notifications.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/EngineCore.h"
#include "platform/log/Log.h"
#include "platform/prefs/Files.h"

namespace vk::sdk {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kFormatVersion = 1;

struct State {
  fs::path file;
  const engine::WallClock* clock = nullptr;
  // May still hold delivered entries until the next Persist; Pending filters them out of its own
  // copy.
  NotificationFile data;
  bool loaded = false;
  // Set when a broken file could not be moved aside: writing would destroy it, so the entries
  // stay in memory for this run.
  bool memoryOnly = false;
};

State& S() {
  static State state;
  return state;
}

// nextId is stored apart from the entries so that ids stay used up after their entries are gone:
// cancel entries 1 to 3 and the file still says 4.
json ToJson(const NotificationFile& data) {
  json list = json::array();
  for (const auto& e : data.entries) {
    list.push_back({{"id", e.id},
                    {"title", e.title},
                    {"text", e.text},
                    {"fireAt", e.fireAt},
                    {"scheduledAt", e.scheduledAt}});
  }
  return {{"version", kFormatVersion}, {"nextId", data.nextId}, {"notifications", list}};
}

// A whole number that fits int64; an unsigned beyond it would wrap on conversion.
bool ReadInt(const json& object, const char* name, int64_t* out) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_number_integer()) return false;
  // The parser stores a non-negative whole number as unsigned, so ordinary ids and times take this
  // test too: 9223372036854775807 passes, one more is refused. A number written as 3.0 is a float
  // and already failed above.
  if (it->is_number_unsigned() &&
      it->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
    return false;
  *out = it->get<int64_t>();
  return true;
}

bool ReadString(const json& object, const char* name, std::string* out) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return false;
  *out = it->get<std::string>();
  return true;
}

Result<NotificationFile> FromJson(const std::string& text) {
  const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return Fail("not valid JSON");
  // The order matters: indexing a const object by a key it lacks is undefined, so contains has to
  // come first.
  if (!doc.is_object() || !doc.contains("notifications") || !doc["notifications"].is_array())
    return Fail("no \"notifications\" list");
  int64_t version = 0;
  if (!ReadInt(doc, "version", &version) || version != kFormatVersion)
    return Fail(fmt::format("not version {} of the format", kFormatVersion));
  NotificationFile data;
  // A file without nextId is accepted: the count starts at 1 and the entries below raise it.
  if (doc.contains("nextId") && !ReadInt(doc, "nextId", &data.nextId))
    return Fail("\"nextId\" is not a whole number");
  int index = 0;
  for (const json& item : doc["notifications"]) {
    ++index;
    PendingNotification e;
    // One bad entry refuses the whole file, so Load sets it aside complete instead of rewriting it
    // without that entry.
    if (!item.is_object() || !ReadInt(item, "id", &e.id) || !ReadString(item, "title", &e.title) ||
        !ReadString(item, "text", &e.text) || !ReadInt(item, "fireAt", &e.fireAt) ||
        !ReadInt(item, "scheduledAt", &e.scheduledAt))
      return Fail(fmt::format("entry {} lacks an id, title, text, fireAt or scheduledAt", index));
    // Keeps nextId above each id read, whatever the file claims: a stored nextId of 2 beside an
    // entry with id 7 becomes 8.
    data.nextId = std::max(data.nextId, e.id + 1);
    data.entries.push_back(std::move(e));
  }
  return data;
}

std::string ErrnoText() {
  return std::strerror(errno);
}

// A temp file beside the target, synced, then renamed over it: a crash or a full disk leaves
// either the old list or the new one, never half of one, and a link planted at the temp's name
// is never written through.
Result<void> WriteAtomically(const fs::path& file, const std::string& bytes) {
  return prefs::files::WriteWhole(file, bytes);
}

// "20261223-010507" for the name of a set-aside file; days to a civil date as in the usual
// era-based conversion, since this layer does without the culture module.
std::string TimeStamp(int64_t localMillis) {
  // Division truncates toward zero, so negative times are shifted first to round down: -1 ms
  // becomes second -1, then day -1 with 86399 seconds in it, which is 23:59:59 of the day before.
  const int64_t seconds = localMillis >= 0 ? localMillis / 1000 : (localMillis - 999) / 1000;
  const int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  const int64_t inDay = seconds - days * 86400;
  // Counts days from 1 March of year 0, so a leap day is the last day of its year. For 2026-12-23,
  // days is 20810 and z 740278; that gives era 5, doe 9793, yoe 26, doy 297 and mp 9, hence day
  // 23, month 12, year 2026.
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t day = doy - (153 * mp + 2) / 5 + 1;
  // mp counts months from March, so 10 and 11 are January and February, which belong to the next
  // civil year; the line below adds that year.
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", year, month, day, inDay / 3600,
                     inDay / 60 % 60, inDay % 60);
}

// Keeps a broken file for whoever wants to look at it, never over an earlier one.
void SetAside(State& s, const std::string& why) {
  const std::string base =
      s.file.string() + ".broken-" + TimeStamp(Notifications::NowLocalMillis());
  std::string aside = base;
  std::error_code ec;
  // exists follows links and reports a dangling one as absent, so links are tested separately. The
  // search must come before the rename, which would silently replace a file of that name. A second
  // broken file within the same second gets the suffix "-2".
  for (int n = 2; fs::exists(aside, ec) || fs::is_symlink(aside, ec); ++n)
    aside = fmt::format("{}-{}", base, n);
  if (::rename(s.file.c_str(), aside.c_str()) != 0) {
    s.memoryOnly = true;
    log::Error(
        "notifications: {} {} and cannot be renamed ({}); left in place, this run keeps "
        "its notifications in memory",
        s.file.string(), why, ErrnoText());
    return;
  }
  log::Warn("notifications: {} {}; kept as {}, starting with no notifications", s.file.string(),
            why, aside);
}

void Load() {
  State& s = S();
  if (s.loaded) return;
  // Set before reading, so a failed read is handled and logged once, not again at each call. After
  // a successful set-aside the store path stays the same, and the next Persist creates a new file
  // there.
  s.loaded = true;
  s.memoryOnly = false;
  s.data = {};
  if (s.file.empty()) return;
  auto read = Notifications::ReadFile(s.file);
  if (!read) {
    SetAside(s, read.error());
    return;
  }
  s.data = std::move(read).value();
}

// Delivered entries leave the file here rather than on reading, so that looking changes nothing.
void Persist() {
  State& s = S();
  const int64_t now = Notifications::NowLocalMillis();
  // An entry due exactly now counts as delivered, the same boundary as in DueAfter. This runs
  // before the check for a file, so a list held only in memory is trimmed too.
  std::erase_if(s.data.entries, [now](const PendingNotification& e) { return e.fireAt <= now; });
  if (s.file.empty() || s.memoryOnly) return;
  // A failed write is only logged: the entries stay in memory, and the next Persist writes the
  // whole list again.
  if (auto written = WriteAtomically(s.file, ToJson(s.data).dump(2) + "\n"); !written)
    log::Error("notifications: {}", written.error());
}

}  // namespace

void Notifications::SetStoreFile(std::filesystem::path file) {
  State& s = S();
  s.file = std::move(file);
  // The old entries are not merged into the new file's: Load replaces them at the next use.
  // Setting the same path again forces a fresh read.
  s.loaded = false;
}

void Notifications::RemoveLeftoverTemporaries(const fs::path& file) {
  prefs::files::RemoveLeftoversOf(file);
  const std::string prefix = file.filename().string() + ".tmp-";
  std::error_code ec;
  for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix) || name.size() == prefix.size()) continue;
    // Only digits may follow the prefix: "list.json.tmp-1234" is removed, "list.json.tmp-12a"
    // stays.
    if (!std::all_of(name.begin() + long(prefix.size()), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    // Separate from ec, which ends the loop: one file that cannot be removed must not stop the
    // scan.
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) {
      log::Info("notifications: removed {}, left by a run that was stopped while writing",
                it->path().string());
    }
  }
}

void Notifications::SetClock(const engine::WallClock* clock) {
  S().clock = clock;
}

int64_t Notifications::NowLocalMillis() {
  if (const engine::WallClock* clock = S().clock) return clock->NowLocalMillis();
  if (engine::Engine::HasCurrent()) return engine::Engine::Current().wallClock.NowLocalMillis();
  return engine::WallClock{}.NowLocalMillis();
}

void Notifications::Initialize() {
  Load();
}

int64_t Notifications::Schedule(const std::string& title, const std::string& text,
                                int64_t fireAtLocalMillis) {
  Load();
  State& s = S();
  // Held in a local because the entry is moved into the list, and Persist drops it at once if its
  // fire time is not after now; the caller gets an id even then.
  const int64_t id = s.data.nextId++;
  PendingNotification e;
  e.id = id;
  e.title = title;
  e.text = text;
  e.fireAt = fireAtLocalMillis;
  e.scheduledAt = NowLocalMillis();
  s.data.entries.push_back(std::move(e));
  Persist();
  return id;
}

void Notifications::CancelAll() {
  Load();
  S().data.entries.clear();
  Persist();
}

std::vector<PendingNotification> Notifications::Pending() {
  Load();
  return DueAfter(S().data.entries, NowLocalMillis());
}

Result<NotificationFile> Notifications::ReadFile(const std::filesystem::path& file) {
  // Far above any list the game schedules; a bigger file is not ours.
  constexpr size_t kMaxFileBytes = 4u << 20;
  auto text = prefs::files::ReadRegular(file, kMaxFileBytes);
  if (!text) {
    if (text.code() == prefs::files::ReadError::Missing) return NotificationFile{};
    return Fail(text.error());
  }
  auto read = FromJson(*text);
  if (!read) return Fail("is broken: " + read.error());
  return read;
}

std::vector<PendingNotification> Notifications::DueAfter(std::vector<PendingNotification> all,
                                                         int64_t now) {
  std::erase_if(all, [now](const PendingNotification& e) { return e.fireAt <= now; });
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
    // std::sort does not keep the order of equal elements, so the id decides between entries with
    // the same fire time.
    return a.fireAt != b.fireAt ? a.fireAt < b.fireAt : a.id < b.id;
  });
  return all;
}

void Notifications::ResetStatics() {
  // Nothing is written: the store file keeps its entries, but the path to it is forgotten.
  S() = State{};
}

}  // namespace vk::sdk
