#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/Disk.h"
#include "platform/prefs/Store.h"

// The portable save: one JSON file with every key of the store, its type and its value, that a
// player can copy out, keep and bring back. A SHA-256 covers every byte of the file but its own
// 64 hex digits, so a file changed by a single byte is refused, never half imported.
namespace vk::prefs::savefile {

inline constexpr const char* kFormat = "voskara-save";
inline constexpr int kFormatVersion = 1;
// Far above any real save (a few hundred keys); a bigger file is not ours and is not read.
inline constexpr size_t kMaxBytes = 16u << 20;

// The file's text, keys sorted. Strings that are not UTF-8 travel as hex so they come back
// byte for byte; floats are written so that they read back bit for bit.
std::string Write(const std::vector<Disk::Row>& rows, std::string_view gameVersion,
                  std::chrono::system_clock::time_point exportedAt);

struct Header {
  int formatVersion = 0;
  std::string gameVersion;
  std::string exportedAt;
};

// Why a file was refused, for a player who reads the reason in their own language; the message
// carries the details in English for the log and the command line.
enum class Problem { Unreadable, Empty, TooLarge, NotASave, Newer, Checksum, BadEntry };

struct ParsedSave {
  std::vector<Disk::Row> rows;
  Header header;
};

// Checks the format, its version, the checksum and every entry, its value against what the game
// can hold under its key too (Ranges.h). A refusal is one line naming what is wrong (the key,
// for a value out of range).
Result<ParsedSave, Problem> Parse(std::string_view text);

// Reads one regular file, refusing one larger than kMaxBytes before reading it whole; anything
// else a name can stand for (a folder, a pipe, a device) is refused unread. "-" is a file name
// here like any other: standard input is the command line's own, ReadStandardInput.
Result<std::string, Problem> ReadFile(const std::filesystem::path& file);
Result<std::string> ReadStandardInput();

// The store's rows, sorted by key.
std::vector<Disk::Row> RowsOf(const Store& store);

// Makes the store hold exactly `rows`, on disk in one transaction. When the save fails the store
// is put back as it was and the failure says why.
Result<void> Replace(Store& store, const std::vector<Disk::Row>& rows);

}  // namespace vk::prefs::savefile
