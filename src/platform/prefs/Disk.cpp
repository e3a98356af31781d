#include "platform/prefs/Disk.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "platform/log/Quote.h"

namespace vk::prefs {
namespace {

namespace fs = std::filesystem;

// 1: rows without checksums; such a store gains them when it is opened.
constexpr int kOldSchemaVersion = 1;
constexpr int kSchemaVersion = 2;

// Compared verbatim with what the file holds: SQLite keeps the CREATE text as written, so any
// other shape (an old layout, a stranger's table) is caught at open. The CHECKs keep the type
// column and the stored value in step even if someone edits the file by hand.
constexpr std::string_view kOldTableSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value ANY NOT NULL, "
    "CHECK((type = 'int' AND typeof(value) = 'integer') OR "
    "(type = 'float' AND typeof(value) = 'real') OR "
    "(type = 'string' AND typeof(value) = 'text'))) STRICT, WITHOUT ROWID";
// The same with every row's checksum, spelled as SQLite spells the old table once the column is
// added to it, so a store that gained its checksums and a new one hold the very same text.
constexpr std::string_view kTableSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value ANY NOT NULL, "
    "checksum INTEGER NOT NULL DEFAULT 0, "
    "CHECK((type = 'int' AND typeof(value) = 'integer') OR "
    "(type = 'float' AND typeof(value) = 'real') OR "
    "(type = 'string' AND typeof(value) = 'text'))) STRICT, WITHOUT ROWID";
constexpr const char* kAddChecksum =
    "ALTER TABLE prefs ADD COLUMN checksum INTEGER NOT NULL DEFAULT 0";

// The integrity check passes a file whose bytes changed inside a value or a key (a renamed key
// is a sound row too), so every row carries a checksum of its key, type and value, written in
// the transaction that writes the row. FNV-1a over fixed-length fields: any one changed byte
// changes the sum.
class RowSum {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ULL;
  }
  void Number(uint64_t v) {
    unsigned char le[8];
    for (int i = 0; i < 8; ++i) le[i] = static_cast<unsigned char>(v >> (8 * i));
    Bytes(le, sizeof le);
  }
  void Text(std::string_view text) {
    Number(text.size());
    Bytes(text.data(), text.size());
  }
  sqlite3_int64 Done() const { return static_cast<sqlite3_int64>(h_); }

 private:
  uint64_t h_ = 0xcbf29ce484222325ULL;
};

RowSum Start(std::string_view key, std::string_view type) {
  RowSum sum;
  sum.Text(key);
  sum.Text(type);
  return sum;
}

// The value as SQLite holds it: an int as its 64 bits, a float as the double it is stored as.
sqlite3_int64 ChecksumOf(std::string_view key, std::string_view type, const Value& value) {
  if (const int* i = std::get_if<int>(&value)) return RowChecksum(key, type, int64_t{*i});
  if (const float* f = std::get_if<float>(&value))
    return RowChecksum(key, type, static_cast<double>(*f));
  return RowChecksum(key, type, std::string_view(std::get<std::string>(value)));
}

// sqlite3_bind_text with a null pointer binds NULL, which an empty string_view may carry.
const char* TextPointer(std::string_view text) {
  return text.empty() ? "" : text.data();
}

std::string_view ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  if (!text) return {};
  return {text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))};
}

// The same sum from a row as read (key, type, value from `first` on), whatever the value holds:
// an int beyond 32 bits is summed as the 64 bits it is, as it was when written.
sqlite3_int64 ChecksumOfColumns(sqlite3_stmt* stmt, int first) {
  const std::string_view key = ColumnText(stmt, first);
  const std::string_view type = ColumnText(stmt, first + 1);
  const int value = first + 2;
  switch (sqlite3_column_type(stmt, value)) {
    case SQLITE_INTEGER:
      return RowChecksum(key, type, int64_t{sqlite3_column_int64(stmt, value)});
    case SQLITE_FLOAT:
      return RowChecksum(key, type, sqlite3_column_double(stmt, value));
    default:
      return RowChecksum(key, type, ColumnText(stmt, value));
  }
}

// Runs a statement that yields at most one row and keeps the first column as text.
int QueryText(sqlite3* db, const char* sql, std::string* out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  out->clear();
  if (rc == SQLITE_ROW) {
    *out = ColumnText(stmt, 0);
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

bool ReadValue(sqlite3_stmt* stmt, std::string_view type, int column, Value* value) {
  const int storage = sqlite3_column_type(stmt, column);
  if (type == "int" && storage == SQLITE_INTEGER) {
    const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
    if (v < INT_MIN || v > INT_MAX) return false;
    *value = static_cast<int>(v);
    return true;
  }
  if (type == "float" && storage == SQLITE_FLOAT) {
    const double v = sqlite3_column_double(stmt, column);
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
    *value = static_cast<float>(v);
    return true;
  }
  if (type == "string" && storage == SQLITE_TEXT) {
    *value = std::string(ColumnText(stmt, column));
    return true;
  }
  return false;
}

// A row that does not fit its type (a value out of range, say) stays on disk untouched and comes
// back as its text with the stored type named, so the store can keep it under a key of its own:
// one bad row costs the player nothing, and the rest of the save loads. A row whose checksum does
// not match is damage, not a bad value: SQLITE_CORRUPT, with its key in *mismatch.
int LoadRows(sqlite3* db, bool checksums, std::vector<Disk::Row>* rows, std::string* mismatch) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db,
                              checksums ? "SELECT key, type, value, checksum FROM prefs"
                                        : "SELECT key, type, value FROM prefs",
                              -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rows->clear();
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (checksums && ChecksumOfColumns(stmt, 0) != sqlite3_column_int64(stmt, 3)) {
      *mismatch = ColumnText(stmt, 0);
      sqlite3_finalize(stmt);
      return SQLITE_CORRUPT;
    }
    Disk::Row row{std::string(ColumnText(stmt, 0)), 0, {}};
    if (!ReadValue(stmt, ColumnText(stmt, 1), 2, &row.value)) {
      row.unreadableType = ColumnText(stmt, 1);
      row.value = std::string(ColumnText(stmt, 2));
    }
    rows->push_back(std::move(row));
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The primary key makes a second row under one key impossible in a sound file; a damaged index
// can hold one, and a save would then land on one row while the load reads the other.
std::string DuplicateKey(const std::vector<Disk::Row>& rows) {
  std::vector<std::string_view> keys;
  keys.reserve(rows.size());
  for (const Disk::Row& row : rows) keys.push_back(row.key);
  std::sort(keys.begin(), keys.end());
  const auto twice = std::adjacent_find(keys.begin(), keys.end());
  return twice == keys.end() ? std::string() : std::string(*twice);
}

// The check reports one problem per line; the log wants one line per event.
std::string OneLine(std::string text) {
  constexpr size_t kLimit = 200;
  for (size_t at; (at = text.find('\n')) != std::string::npos;) text.replace(at, 1, "; ");
  if (text.size() > kLimit) text = text.substr(0, kLimit) + "...";
  return text;
}

bool Step(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE;
}

// Only damage the file itself shows is Broken. Permissions, a read-only file or an I/O error say
// nothing about the save inside, so the file stays where it is and the start stops.
Disk::Failure Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return Disk::Failure::Broken;
    case SQLITE_IOERR:
      return Disk::Failure::Io;
    default:
      return Disk::Failure::Unavailable;
  }
}

// The integrity check reports a page it could not read as a problem of the file ("unable to get
// the page. error code=266"); the code says whether the disk failed to read it, which is no
// damage of the save, or the page is not there to read.
bool CheckFoundReadError(std::string_view text) {
  constexpr std::string_view kCode = "error code=";
  for (size_t at = text.find(kCode); at != std::string_view::npos; at = text.find(kCode, at + 1)) {
    int code = 0;
    for (size_t i = at + kCode.size(); i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      code = code * 10 + (text[i] - '0');
    if ((code & 0xff) == SQLITE_IOERR) return true;
  }
  return false;
}

// Reads the file without changing it: is it a sound database, and is it ours? *version is the
// schema it holds. A file with no table at all is damage too: a new store is made whole under
// another name and renamed into place (CreateFresh), so an empty or truncated file under the
// live name was a save once.
Result<int, Disk::Failure> Inspect(sqlite3* db) {
  auto fail = [](Disk::Failure kind, std::string text) { return Fail(kind, std::move(text)); };
  std::string text;
  auto query = [&](const char* sql) -> Result<void, Disk::Failure> {
    const int rc = QueryText(db, sql, &text);
    if (rc != SQLITE_OK) return fail(Classify(rc), sqlite3_errmsg(db));
    return {};
  };
  if (sqlite3_db_readonly(db, "main") == 1)
    return fail(Disk::Failure::Unavailable, "the file is read-only");
  // The full check, not the quick one: only it verifies that rows sit in key order, and a file
  // whose order is off takes saves that a later load never sees.
  if (auto asked = query("PRAGMA integrity_check(1)"); !asked) return std::move(asked).TakeError();
  if (text != "ok")
    return fail(CheckFoundReadError(text) ? Disk::Failure::Io : Disk::Failure::Broken,
                "integrity check failed: " + OneLine(text));
  // A header that names a newer file format passes every check above and reads well, but SQLite
  // refuses to change a page of it: every save would fail. The connection itself may write
  // (checked above), so a plain refusal can only come from the file. The probe changes a page in
  // memory and rolls back, so nothing reaches the file.
  const int probe =
      sqlite3_exec(db, "BEGIN IMMEDIATE; PRAGMA user_version = 0", nullptr, nullptr, nullptr);
  const std::string probeError = sqlite3_errmsg(db);
  if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  if (probe == SQLITE_READONLY)
    return fail(Disk::Failure::Broken, "its header names a file format that cannot be written");
  if (probe != SQLITE_OK) return fail(Classify(probe), probeError);
  if (auto asked = query("SELECT count(*) FROM sqlite_schema"); !asked)
    return std::move(asked).TakeError();
  if (text == "0") return fail(Disk::Failure::Broken, "the file holds no saved game");
  if (auto asked = query("PRAGMA user_version"); !asked) return std::move(asked).TakeError();
  int version = 0;
  if (text == std::to_string(kSchemaVersion)) {
    version = kSchemaVersion;
  } else if (text == std::to_string(kOldSchemaVersion)) {
    version = kOldSchemaVersion;
  } else {
    return fail(Disk::Failure::Broken, fmt::format("unknown schema version {}", text));
  }
  if (auto asked = query("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'");
      !asked)
    return std::move(asked).TakeError();
  if (text != (version == kSchemaVersion ? kTableSql : kOldTableSql))
    return fail(Disk::Failure::Broken, "the prefs table has the wrong shape");
  return version;
}

// Only a file that passed Inspect gets here, so nothing in it can be damaged by the writes.
Result<void, Disk::Failure> SetUp(sqlite3* db, bool syncEveryCommit) {
  std::string mode;
  int rc = QueryText(db, "PRAGMA journal_mode = WAL", &mode);
  if (rc == SQLITE_OK && mode != "wal")
    log::Warn("prefs: {} cannot use a write-ahead log, using '{}'", sqlite3_db_filename(db, "main"),
              mode);
  // NORMAL in WAL mode: a commit survives the game being killed, and costs no fsync.
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db,
                      syncEveryCommit ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL",
                      nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return {};
  return Fail(Classify(rc) == Disk::Failure::Io ? Disk::Failure::Io : Disk::Failure::Unavailable,
              sqlite3_errmsg(db));
}

// A store of the old schema gains a checksum on every row, in one transaction: a kill leaves the
// old store as it was. A failure when the disk refuses; otherwise whether this SQLite spells the
// changed table as we do (if not, the store stays as it was and saves go on without checksums).
Result<bool, Disk::Failure> AddChecksums(sqlite3* db) {
  std::string text;
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kAddChecksum, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = QueryText(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'",
                   &text);
  if (rc == SQLITE_OK && text != kTableSql) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    log::Warn("prefs: {} keeps its rows without checksums: the table came out as {}",
              sqlite3_db_filename(db, "main"), log::Quote(text));
    return false;
  }
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* write = nullptr;
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &read, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db, "UPDATE prefs SET checksum = ?1 WHERE key = ?2", -1, &write,
                            nullptr);
  while (rc == SQLITE_OK) {
    const int step = sqlite3_step(read);
    if (step == SQLITE_DONE) break;
    if (step != SQLITE_ROW) {
      rc = step;
      break;
    }
    sqlite3_bind_int64(write, 1, ChecksumOfColumns(read, 0));
    const std::string_view key = ColumnText(read, 0);
    sqlite3_bind_text(write, 2, TextPointer(key), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(write) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_reset(write);
  }
  sqlite3_finalize(read);
  sqlite3_finalize(write);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db, fmt::format("PRAGMA user_version = {}; COMMIT", kSchemaVersion).c_str(),
                      nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  const Disk::Failure kind =
      Classify(rc) == Disk::Failure::Io ? Disk::Failure::Io : Disk::Failure::Unavailable;
  std::string why = fmt::format("cannot add checksums to the store: {}", sqlite3_errmsg(db));
  if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return Fail(kind, std::move(why));
}

// A new store is made whole beside the live name and renamed into place, so the live name only
// ever holds a store with its table: a kill during the first start leaves no file or a whole
// one, never an empty file that would pass for a new game.
Result<void> CreateFresh(const fs::path& file, const char* vfs) {
  const fs::path temp = file.string() + ".new";
  std::error_code ec;
  for (const char* suffix : {"", "-journal"}) fs::remove(temp.string() + suffix, ec);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(temp.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, vfs);
  if (rc == SQLITE_OK) {
    // Small pages: a save writes one whole page to the log for each page its rows sit on, and
    // the kernel's cost of a log write grows with its size.
    const std::string create = fmt::format(
        "PRAGMA page_size = 1024; BEGIN IMMEDIATE; {}; PRAGMA user_version = {}; COMMIT", kTableSql,
        kSchemaVersion);
    rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
  }
  std::string why;
  if (rc != SQLITE_OK) why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_close_v2(db);
  if (rc == SQLITE_OK) fs::rename(temp, file, ec);
  if (rc == SQLITE_OK && ec) why = fmt::format("cannot rename {}: {}", temp.string(), ec.message());
  if (rc != SQLITE_OK || ec) {
    fs::remove(temp, ec);
    return Fail(std::move(why));
  }
  return Ok();
}

// A FIFO or a device would hold the open (or the first read) for ever. The main file is damage
// like a folder in its place; a companion that is not a plain file is someone else's and is
// left alone, with the start refused.
Result<void, Disk::Failure> CheckKinds(const fs::path& file) {
  std::error_code ec;
  const fs::file_status link = fs::symlink_status(file, ec);
  if (fs::is_symlink(link) && !fs::exists(fs::status(file, ec))) {
    // SQLite would create the file at the far end of the link, somewhere we were never told of.
    return Fail(Disk::Failure::Unavailable, fmt::format("it is a link to {}, which does not exist",
                                                        fs::read_symlink(file, ec).string()));
  }
  const fs::file_status status = fs::status(file, ec);
  if (fs::is_directory(status)) return Fail(Disk::Failure::Broken, "it is a folder, not a file");
  if (fs::exists(status) && !fs::is_regular_file(status))
    return Fail(Disk::Failure::Broken, "it is not a regular file");
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path companion = file.string() + suffix;
    const fs::file_status kind = fs::symlink_status(companion, ec);
    if (!fs::exists(kind) || fs::is_regular_file(kind)) continue;
    return Fail(Disk::Failure::Unavailable,
                fmt::format("{} is not a regular file; move it away", companion.string()));
  }
  return {};
}

bool Taken(const fs::path& base) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"})
    if (fs::exists(fs::symlink_status(base.string() + suffix, ec))) return true;
  return false;
}

}  // namespace

int64_t RowChecksum(std::string_view key, std::string_view type, int64_t value) {
  RowSum sum = Start(key, type);
  sum.Number(static_cast<uint64_t>(value));
  return sum.Done();
}

int64_t RowChecksum(std::string_view key, std::string_view type, double value) {
  RowSum sum = Start(key, type);
  sum.Number(std::bit_cast<uint64_t>(value));
  return sum.Done();
}

int64_t RowChecksum(std::string_view key, std::string_view type, std::string_view value) {
  RowSum sum = Start(key, type);
  sum.Text(value);
  return sum.Done();
}

const char* StoreVfs() {
  static const char* const vfs = sqlite3_vfs_find("unix-excl") ? "unix-excl" : nullptr;
  return vfs;
}

void Disk::DbCloser::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}
void Disk::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
  sqlite3_finalize(stmt);
}

Disk::~Disk() = default;

Result<std::unique_ptr<Disk>, Disk::Failure> Disk::Open(const fs::path& file, int checkpointFrames,
                                                        const char* vfs, bool syncEveryCommit,
                                                        std::vector<Row>* rows) {
  if (auto kinds = CheckKinds(file); !kinds) return std::move(kinds).TakeError();
  if (!vfs) vfs = StoreVfs();
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file, ec))) {
    if (auto made = CreateFresh(file, vfs); !made) return Fail(Failure::Unavailable, made.error());
  }
  std::unique_ptr<Disk> disk(new Disk());
  disk->checkpointFrames_ = checkpointFrames;
  disk->nextCheckpointAt_ = checkpointFrames;
  disk->logLimitFrames_ = 2 * checkpointFrames;
  disk->nextCopyAt_ = disk->logLimitFrames_;
  disk->checkpointer_ = std::make_unique<Checkpointer>(file);
  sqlite3* db = nullptr;
  // No CREATE: the file is there (made whole above when it was not), and a name that went
  // missing in between is an error, never a new empty store.
  const int rc =
      sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, vfs);
  disk->db_.reset(db);
  if (rc != SQLITE_OK) return Fail(Classify(rc), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(db, 1);
  // Other processes are kept out (the data dir lock, the file layer), but this process's backup and
  // checkpoint threads have connections of their own that may hold the log's index for a moment
  // (rebuilding it after a crash, say): a save waits for them rather than fail.
  sqlite3_busy_timeout(db, 1000);
  // Until the file has passed its checks, closing must not write the log back into it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  auto version = Inspect(db);
  if (!version) return std::move(version).TakeError();
  if (auto set = SetUp(db, syncEveryCommit); !set) return std::move(set).TakeError();
  disk->checksums_ = *version == kSchemaVersion;
  if (!disk->checksums_) {
    auto added = AddChecksums(db);
    if (!added) return std::move(added).TakeError();
    disk->checksums_ = *added;
  }
  std::string mismatch;
  if (const int loaded = LoadRows(db, disk->checksums_, rows, &mismatch); loaded != SQLITE_OK)
    return Fail(Classify(loaded),
                mismatch.empty() ? std::string(sqlite3_errmsg(db))
                                 : fmt::format("the row under '{}' does not match its checksum",
                                               log::Quote(mismatch)));
  if (const std::string twice = DuplicateKey(*rows); !twice.empty())
    return Fail(Failure::Broken, fmt::format("the key '{}' is stored twice", log::Quote(twice)));
  if (auto prepared = disk->Prepare(); !prepared)
    return Fail(Failure::Unavailable, prepared.error());
  // A checkpoint on commit would put its fsyncs on the game thread; Commit hands it off instead.
  sqlite3_wal_autocheckpoint(db, 0);
  sqlite3_wal_hook(db, &Disk::OnWalCommit, disk.get());
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return disk;
}

Result<void> Disk::Prepare() {
  struct Item {
    StmtPtr* stmt;
    const char* sql;
  };
  const Item items[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_,
       checksums_ ? "INSERT INTO prefs(key, type, value, checksum) VALUES(?1, ?2, ?3, ?4) "
                    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value, "
                    "checksum = excluded.checksum"
                  : "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&erase_, "DELETE FROM prefs WHERE key = ?1"},
      {&eraseAll_, "DELETE FROM prefs"},
  };
  for (const Item& item : items) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_.get(), item.sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
        SQLITE_OK)
      return Fail(fmt::format("cannot prepare '{}': {}", item.sql, sqlite3_errmsg(db_.get())));
    item.stmt->reset(stmt);
  }
  return Ok();
}

int Disk::OnWalCommit(void* self, sqlite3*, const char*, int frames) {
  static_cast<Disk*>(self)->walFrames_ = frames;
  return SQLITE_OK;
}

bool Disk::Write(const Change& change) {
  if (!change.value) {
    sqlite3_stmt* stmt = erase_.get();
    sqlite3_bind_text(stmt, 1, TextPointer(change.key), static_cast<int>(change.key.size()),
                      SQLITE_STATIC);
    return Step(stmt);
  }
  sqlite3_stmt* stmt = upsert_.get();
  const Value& value = *change.value;
  sqlite3_bind_text(stmt, 1, TextPointer(change.key), static_cast<int>(change.key.size()),
                    SQLITE_STATIC);
  const char* type = TypeName(TypeOf(value));
  sqlite3_bind_text(stmt, 2, type, -1, SQLITE_STATIC);
  if (checksums_) sqlite3_bind_int64(stmt, 4, ChecksumOf(change.key, type, value));
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(stmt, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    // Every float is exactly representable as a double, so the round trip is bit-exact.
    sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_text(stmt, 3, TextPointer(s), static_cast<int>(s.size()), SQLITE_STATIC);
  }
  return Step(stmt);
}

Result<void> Disk::Commit(bool deleteAll, std::span<const Change> changes) {
  const std::lock_guard writing(checkpointer_->Writes());
  checkpointer_->Saved();
  if (!Step(begin_.get())) return Fail(sqlite3_errmsg(db_.get()));
  bool ok = !deleteAll || Step(eraseAll_.get());
  for (size_t i = 0; ok && i < changes.size(); ++i) ok = Write(changes[i]);
  if (ok) ok = Step(commit_.get());
  if (!ok) {
    std::string why = sqlite3_errmsg(db_.get());
    // Nothing more to say if the rollback fails too: the open transaction dies with the
    // connection, and the failure already reported is the one that matters.
    (void)Step(rollback_.get());
    return Fail(std::move(why));
  }
  // The log only shrinks back once a checkpoint has copied it all and a writer starts it over, so
  // its length stays above the threshold for a while after a request: asking again on each of
  // those commits would only repeat the copy and its syncs. Ask once per threshold's worth of new
  // frames, counted afresh whenever the log starts over.
  if (walFrames_ < lastWalFrames_) {
    nextCheckpointAt_ = checkpointFrames_;
    nextCopyAt_ = logLimitFrames_;
  }
  lastWalFrames_ = walFrames_;
  if (walFrames_ >= nextCopyAt_) {
    // Saves back to back (a headless run, a long held button on a slow disk) add frames while
    // each background copy runs, so the log is never wholly copied and never starts over: it
    // would grow for as long as the run lasts, and every frame of it is one more a damaged log
    // could take back. Copied here, with no save in between, the next save starts it over. A
    // reader may keep part of it (a backup copying); then it is tried again a threshold later.
    checkpointer_->WaitIdle();
    sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    nextCopyAt_ = walFrames_ + checkpointFrames_;
    nextCheckpointAt_ = walFrames_ + checkpointFrames_;
  } else if (walFrames_ >= nextCheckpointAt_) {
    checkpointer_->Request();
    nextCheckpointAt_ = walFrames_ + checkpointFrames_;
  }
  if (std::string failure = checkpointer_->TakeError(); !failure.empty())
    log::Warn("prefs: background checkpoint failed: {}", failure);
  return Ok();
}

Result<void> Disk::Holds(std::string_view key, const Value& value) {
  // "+key" keeps SQLite off the index: a full scan sees every row stored under the key, also
  // one that a damaged index hides.
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_.get(),
                         checksums_ ? "SELECT key, type, value, checksum FROM prefs WHERE +key = ?1"
                                    : "SELECT key, type, value, 0 FROM prefs WHERE +key = ?1",
                         -1, &stmt, nullptr) != SQLITE_OK)
    return Fail(sqlite3_errmsg(db_.get()));
  sqlite3_bind_text(stmt, 1, TextPointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
  int found = 0;
  bool same = false;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    ++found;
    const bool summed = !checksums_ || ChecksumOfColumns(stmt, 0) == sqlite3_column_int64(stmt, 3);
    Value stored;
    same = summed && ReadValue(stmt, ColumnText(stmt, 1), 2, &stored) && stored == value;
  }
  std::string stepError = rc != SQLITE_DONE ? sqlite3_errmsg(db_.get()) : "";
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return Fail(std::move(stepError));
  if (found == 1 && same) return Ok();
  return Fail(found == 0  ? "the value is not in the file"
              : found > 1 ? fmt::format("the file holds {} rows under the key", found)
                          : "the file holds another value");
}

Result<void> Disk::Checkpoint() {
  checkpointer_->WaitIdle();
  const int rc =
      sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc == SQLITE_OK) return Ok();
  return Fail(sqlite3_errmsg(db_.get()));
}

void RenameOnDisk(const fs::path& from, const fs::path& to, std::error_code& ec) {
  fs::rename(from, to, ec);
}

Result<fs::path> MoveAside(const fs::path& file, std::chrono::system_clock::time_point now,
                           RenameFile rename) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string base = file.string() + ".broken-" + stamp;
  fs::path target = base;
  for (int n = 2; Taken(target); ++n) target = base + "-" + std::to_string(n);

  // The companions go first. A kill after the main file had moved would leave its log under the
  // live name, and SQLite deletes a log it finds beside a database it does not belong to: the
  // newest commits of the broken store would be gone. Moved in this order, a kill leaves the
  // broken main file in place, which the next start sets aside again (under a name of its own,
  // the moved log keeping its own): nothing is lost either way.
  std::error_code ec;
  for (const char* suffix : {"-wal", "-shm", ""}) {
    const fs::path from = file.string() + suffix;
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    rename(from, target.string() + suffix, ec);
    if (ec) return Fail(fmt::format("cannot move {} aside: {}", from.string(), ec.message()));
  }
  return target;
}

bool HasOrphanedLog(const fs::path& file) {
  std::error_code ec;
  return !fs::exists(fs::symlink_status(file, ec)) &&
         fs::exists(fs::symlink_status(file.string() + "-wal", ec));
}

Result<std::vector<Disk::Row>> ReadStoreFile(const fs::path& file) {
  std::vector<Disk::Row> rows;
  // SQLite would wait for ever on a pipe under a backup's name.
  std::error_code ec;
  if (const fs::file_status status = fs::status(file, ec); !fs::is_regular_file(status))
    return Fail(fs::exists(status) ? "it is not a regular file" : "it is not there");
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  struct Closer {
    void operator()(sqlite3* d) const { sqlite3_close_v2(d); }
  };
  const std::unique_ptr<sqlite3, Closer> owner(db);
  if (rc != SQLITE_OK) return Fail(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  std::string text;
  auto query = [&](const char* sql) -> Result<void> {
    if (QueryText(db, sql, &text) == SQLITE_OK) return Ok();
    return Fail(sqlite3_errmsg(db));
  };
  if (auto asked = query("PRAGMA integrity_check(1)"); !asked) return std::move(asked).TakeError();
  if (text != "ok") return Fail("integrity check failed: " + OneLine(text));
  if (auto asked = query("PRAGMA user_version"); !asked) return std::move(asked).TakeError();
  const bool checksums = text == std::to_string(kSchemaVersion);
  if (!checksums && text != std::to_string(kOldSchemaVersion))
    return Fail(fmt::format("unknown schema version {}", text));
  if (auto asked = query("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'");
      !asked)
    return std::move(asked).TakeError();
  if (text != (checksums ? kTableSql : kOldTableSql)) return Fail("not a Voskara store");
  std::string mismatch;
  if (LoadRows(db, checksums, &rows, &mismatch) != SQLITE_OK)
    return Fail(mismatch.empty() ? std::string(sqlite3_errmsg(db))
                                 : fmt::format("the row under '{}' does not match its checksum",
                                               log::Quote(mismatch)));
  if (const std::string twice = DuplicateKey(rows); !twice.empty())
    return Fail(fmt::format("the key '{}' is stored twice", log::Quote(twice)));
  return rows;
}

}  // namespace vk::prefs
