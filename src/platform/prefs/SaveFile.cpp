/*
 * Turns rows of the store into the text of a portable JSON save, and such text back into rows.
 * Write lays the text out with zeros where the digest goes, hashes that, then puts the digest in;
 * Parse zeroes the same digits and hashes again, so both sides cover the same bytes. The two
 * readers only fetch text within the size limit and leave judging it to Parse, which hands out
 * rows only once the last entry has passed. Replace swaps rows into a Store and saves, putting the
 * old contents back when the save fails.
 */
#include "platform/prefs/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/prefs/Backup.h"
#include "platform/prefs/Ranges.h"
#include "platform/prefs/Sha256.h"

namespace vk::prefs::savefile {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The exact spelling Write uses, with one space after the colon. DigestAt searches the raw text
// for it, so a file that a JSON tool has written out again without that space counts as having no
// checksum.
constexpr std::string_view kChecksumMember = "\"sha256\": \"";
constexpr size_t kDigestDigits = 64;

// dump() throws on a string that is not valid UTF-8, so serializing doubles as the check, and a
// text that passes here cannot make EntryText's own dump() throw.
bool IsUtf8(std::string_view text) {
  try {
    (void)json(std::string(text)).dump();
    return true;
  } catch (const json::exception&) {
    return false;
  }
}

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  // Read as unsigned so that the shift stays within 0 to 15: the byte 0xE9 gives 'e' and '9',
  // where a negative char would index before the table.
  for (const unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

// Accepts only the lowercase digits Hex writes, in pairs: "e9" becomes 14 * 16 + 9 = 233. An empty
// string decodes to empty bytes and succeeds. After a false return `bytes` may hold the part
// decoded so far.
bool FromHex(std::string_view hex, std::string* bytes) {
  auto nibble = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  if (hex.size() % 2) return false;
  bytes->clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes->push_back(char(hi << 4 | lo));
  }
  return true;
}

// Text, or hex when it is not UTF-8, under `name` or `name` + "Hex".
void PutText(json& entry, const char* name, const std::string& text) {
  if (IsUtf8(text))
    entry[name] = text;
  else
    entry[std::string(name) + "Hex"] = Hex(text);
}

bool GetText(const json& entry, const char* name, std::string* text) {
  if (const auto it = entry.find(name); it != entry.end()) {
    if (!it->is_string()) return false;
    *text = it->get<std::string>();
    // An entry with both spellings would give two answers for one text, so it is refused.
    return entry.find(std::string(name) + "Hex") == entry.end();
  }
  const auto hex = entry.find(std::string(name) + "Hex");
  return hex != entry.end() && hex->is_string() && FromHex(hex->get<std::string>(), text);
}

// One entry on one line, since dump() without an indent adds no line breaks:
// {"key":"a","type":"int","value":5}.
std::string EntryText(const Disk::Row& row) {
  json entry = json::object();
  PutText(entry, "key", row.key);
  switch (TypeOf(row.value)) {
    case Type::Int:
      entry["type"] = "int";
      entry["value"] = std::get<int>(row.value);
      break;
    case Type::Float:
      // As the double it is exactly: the shortest text of that double reads back to it, and it
      // narrows back to the very float (the sign of zero included).
      entry["type"] = "float";
      entry["value"] = double(std::get<float>(row.value));
      break;
    case Type::String:
      entry["type"] = "string";
      PutText(entry, "value", std::get<std::string>(row.value));
      break;
  }
  return entry.dump();
}

// Each refusal sets `why` and returns false in one expression. The reasons are worded to follow
// Parse's "entry 3 of the save file ...". `row` may be half filled after a refusal.
bool EntryFrom(const json& entry, Disk::Row* row, std::string* why) {
  if (!entry.is_object()) return *why = "is not an object", false;
  if (!GetText(entry, "key", &row->key) || row->key.empty()) return *why = "has no key", false;
  const auto type = entry.find("type");
  if (type == entry.end() || !type->is_string()) return *why = "has no type", false;
  const std::string& name = type->get_ref<const std::string&>();
  if (name == "string") {
    std::string text;
    if (!GetText(entry, "value", &text)) return *why = "has no text value", false;
    row->value = std::move(text);
    return true;
  }
  const auto value = entry.find("value");
  if (value == entry.end() || !value->is_number()) return *why = "has no number value", false;
  if (name == "int") {
    // The parser keeps 5.0 as a floating number, so it is refused here even though its fraction is
    // zero.
    if (!value->is_number_integer()) return *why = "holds a fraction under type int", false;
    // The parser holds numbers without a minus sign as unsigned. Those are compared as unsigned
    // first, because 18446744073709551615 read as int64_t would turn into -1 and pass. 2147483647
    // fits and 2147483648 does not.
    const bool fits = value->is_number_unsigned() ? value->get<uint64_t>() <= uint64_t(INT32_MAX)
                                                  : value->get<int64_t>() >= INT32_MIN &&
                                                        value->get<int64_t>() <= INT32_MAX;
    if (!fits) return *why = "holds an int beyond 32 bits", false;
    row->value = int(value->get<int64_t>());
    return true;
  }
  if (name == "float") {
    const double v = value->get<double>();
    // Checked while still a double, because narrowing a value beyond float's range is undefined. A
    // whole number such as 3 is accepted under type float.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
      return *why = "holds a float out of range", false;
    row->value = float(v);
    return true;
  }
  *why = fmt::format("has the unknown type \"{}\"", name);
  return false;
}

// Where the digest's digits sit in the text, or npos.
size_t DigestAt(std::string_view text) {
  // The last occurrence is the one to take, as Write puts the checksum after the entries.
  const size_t at = text.rfind(kChecksumMember);
  if (at == std::string_view::npos) return at;
  const size_t digits = at + kChecksumMember.size();
  // The closing quote must lie inside the text too: digits starting at 100 need at least 165
  // bytes.
  if (digits + kDigestDigits >= text.size() || text[digits + kDigestDigits] != '"')
    return std::string_view::npos;
  return digits;
}

// The digest cannot cover itself, so its place is hashed as 64 zeros; every other byte counts,
// spaces and line breaks included. `digits` must come from DigestAt or from Write's own layout, so
// that all 64 digits lie within the text.
std::string DigestOf(std::string_view text, size_t digits) {
  std::string blank(text);
  blank.replace(digits, kDigestDigits, kDigestDigits, '0');
  return Sha256Hex(blank);
}

}  // namespace

// Laid out by hand so that each entry has its own line and the checksum member keeps the spelling
// DigestAt needs. `gameVersion` must be UTF-8, because dump() throws on anything else.
std::string Write(const std::vector<Disk::Row>& rows, std::string_view gameVersion,
                  std::chrono::system_clock::time_point exportedAt) {
  std::string text = "{\n";
  text += fmt::format("  \"format\": {},\n", json(kFormat).dump());
  text += fmt::format("  \"formatVersion\": {},\n", kFormatVersion);
  text += fmt::format("  \"gameVersion\": {},\n", json(std::string(gameVersion)).dump());
  text += fmt::format("  \"exportedAt\": \"{}\",\n", UtcText(exportedAt, "%Y-%m-%dT%H:%M:%SZ"));
  text += "  \"entries\": [";
  // The separator goes before each entry but the first, so no comma trails the last one, which
  // JSON forbids. Without rows the array closes on its own line as "[],".
  for (size_t i = 0; i < rows.size(); ++i) text += (i ? ",\n    " : "\n    ") + EntryText(rows[i]);
  text += rows.empty() ? "],\n" : "\n  ],\n";
  text += std::string("  ") + std::string(kChecksumMember);
  // Stays valid to the end, since the digest replaces a placeholder of equal length.
  const size_t digits = text.size();
  text += std::string(kDigestDigits, '0') + "\"\n}\n";
  text.replace(digits, kDigestDigits, DigestOf(text, digits));
  return text;
}

// The order of the checks decides which reason is given. Size comes before parsing, so an
// oversized text is never parsed, and the version before the checksum, so a file of a later format
// is reported as Newer even if its checksum would not match.
Result<ParsedSave, Problem> Parse(std::string_view text) {
  auto refuse = [](Problem why, std::string message) { return Fail(why, std::move(message)); };
  if (text.empty()) return refuse(Problem::Empty, "the file is empty");
  if (text.size() > kMaxBytes)
    return refuse(Problem::TooLarge, fmt::format("the file is larger than {} MB", kMaxBytes >> 20));
  const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object())
    return refuse(Problem::NotASave, "not a Voskara save file (it is not a JSON object)");
  const auto format = doc.find("format");
  if (format == doc.end() || *format != kFormat)
    return refuse(Problem::NotASave, "not a Voskara save file");
  const auto version = doc.find("formatVersion");
  if (version == doc.end() || !version->is_number_integer() || version->get<int64_t>() < 1)
    return refuse(Problem::NotASave, "the save file has no valid format version");
  if (version->get<int64_t>() > kFormatVersion)
    return refuse(Problem::Newer,
                  fmt::format("the save file was made by a newer Voskara (format {}; this one "
                              "reads format {})",
                              version->get<int64_t>(), kFormatVersion));
  const size_t digits = DigestAt(text);
  const auto digest = doc.find("sha256");
  // DigestAt searches plain text and knows nothing of JSON nesting, so its digits must equal the
  // parsed top-level member; a hit that differs from it counts as no checksum.
  if (digits == std::string_view::npos || digest == doc.end() || !digest->is_string() ||
      *digest != std::string(text.substr(digits, kDigestDigits)))
    return refuse(Problem::Checksum, "the save file has no checksum");
  if (DigestOf(text, digits) != text.substr(digits, kDigestDigits))
    return refuse(Problem::Checksum,
                  "the save file's checksum does not match: it was changed or damaged");

  Header read;
  read.formatVersion = int(version->get<int64_t>());
  const auto gameVersion = doc.find("gameVersion");
  const auto exportedAt = doc.find("exportedAt");
  const auto entries = doc.find("entries");
  if (gameVersion == doc.end() || !gameVersion->is_string() || exportedAt == doc.end() ||
      !exportedAt->is_string() || entries == doc.end() || !entries->is_array())
    return refuse(Problem::BadEntry, "the save file lacks its game version, time or entries");
  read.gameVersion = gameVersion->get<std::string>();
  read.exportedAt = exportedAt->get<std::string>();

  std::vector<Disk::Row> parsed;
  parsed.reserve(entries->size());
  // Keys are compared after decoding, so "key": "ab" and "keyHex": "6162" are the same key twice.
  std::set<std::string, std::less<>> seen;
  for (size_t i = 0; i < entries->size(); ++i) {
    Disk::Row row{{}, 0, {}};
    std::string why;
    if (!EntryFrom((*entries)[i], &row, &why))
      return refuse(Problem::BadEntry, fmt::format("entry {} of the save file {}", i + 1, why));
    if (!seen.insert(row.key).second)
      return refuse(Problem::BadEntry,
                    fmt::format("the key \"{}\" is in the save file twice", row.key));
    // A value the game could not hold would overflow (or be read back as nothing) once played.
    if (std::string range = OutOfRange(row.key, row.value); !range.empty())
      return refuse(Problem::BadEntry, fmt::format("the save file's {}", range));
    parsed.push_back(std::move(row));
  }
  return ParsedSave{std::move(parsed), std::move(read)};
}

Result<std::string> ReadStandardInput() {
  std::string text;
  char buffer[1 << 16];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) {
    text.append(buffer, n);
    // Checked after each chunk, so endless input is cut off with at most 64 KB held beyond the
    // limit.
    if (text.size() > kMaxBytes)
      return Fail(fmt::format("the input is larger than {} MB", kMaxBytes >> 20));
  }
  return text;
}

Result<std::string, Problem> ReadFile(const fs::path& file) {
  auto refuse = [](Problem why, std::string message) { return Fail(why, std::move(message)); };
  // The name comes from a player: whatever it names, only the one regular file behind it is
  // read. Opened without blocking so that a pipe or a device answers the check below instead of
  // holding the game, and that check is made on what was opened, not on the name again.
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0)
    return refuse(Problem::Unreadable,
                  fmt::format("cannot read {}: {}", file.string(), std::strerror(errno)));
  // Closes the descriptor on every return below, the refusals included.
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat info {};
  if (fstat(fd, &info) != 0)
    return refuse(Problem::Unreadable,
                  fmt::format("cannot read {}: {}", file.string(), std::strerror(errno)));
  if (!S_ISREG(info.st_mode))
    return refuse(Problem::Unreadable, fmt::format("{} is not a file", file.string()));
  // Tested before the buffer is made, so a huge file costs no memory.
  if (uint64_t(info.st_size) > kMaxBytes)
    return refuse(Problem::TooLarge, fmt::format("{} is larger than {} MB, not a save file",
                                                 file.string(), kMaxBytes >> 20));
  std::string text(size_t(info.st_size), '\0');
  size_t got = 0;
  // read() may give fewer bytes than asked for, so it goes on from `got`; a call interrupted by a
  // signal is repeated.
  while (got < text.size()) {
    const ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      return refuse(Problem::Unreadable,
                    fmt::format("cannot read {}: {}", file.string(), std::strerror(errno)));
    if (n == 0) break;  // shrank while we read: what is there is checked like any other text
    got += size_t(n);
  }
  // Drops the zero bytes the buffer was filled with beyond what was read.
  text.resize(got);
  return text;
}

// Sorted because Entries() walks a sorted map. The empty third member marks a row as readable,
// which Fill requires.
std::vector<Disk::Row> RowsOf(const Store& store) {
  std::vector<Disk::Row> rows;
  for (const Entry& e : store.Entries()) {
    switch (e.type) {
      case Type::Int:
        rows.push_back({e.key, e.intValue, {}});
        break;
      case Type::Float:
        rows.push_back({e.key, e.floatValue, {}});
        break;
      case Type::String:
        rows.push_back({e.key, e.stringValue, {}});
        break;
    }
  }
  return rows;
}

namespace {
// Changes memory only; the disk keeps its old rows until Save. DeleteAll has to come first, as it
// would wipe the values set here along with their dirty marks.
void Fill(Store& store, const std::vector<Disk::Row>& rows) {
  store.DeleteAll();
  for (const Disk::Row& row : rows) {
    // A backup row that did not read as its type would come back as text under a key the game
    // reads as a number; it is left out rather than poisoning the restored save.
    if (!row.unreadableType.empty()) continue;
    if (const int* i = std::get_if<int>(&row.value)) store.SetInt(row.key, *i);
    if (const float* f = std::get_if<float>(&row.value)) store.SetFloat(row.key, *f);
    if (const std::string* s = std::get_if<std::string>(&row.value)) store.SetString(row.key, *s);
  }
}
}  // namespace

// Call it outside a SaveBatch: within one, Save() succeeds without committing, so success would
// not yet mean the rows are on disk.
Result<void> Replace(Store& store, const std::vector<Disk::Row>& rows) {
  // Unsaved changes are part of what is being replaced, so the way back is the store in memory.
  const std::vector<Disk::Row> before = RowsOf(store);
  Fill(store, rows);
  // The store has logged why; the player's line stays short.
  if (store.Save().ok()) return Ok();
  // The disk still has the old rows, but this leaves a pending DeleteAll and every old key dirty,
  // so the next Save writes the old contents out in full.
  Fill(store, before);
  return Fail("the store could not be written (see the log); nothing was changed");
}

}  // namespace vk::prefs::savefile
