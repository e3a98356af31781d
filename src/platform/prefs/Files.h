#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/Result.h"

// The small files the game keeps beside its store (the advertising identifier, the events, the
// remote settings, the notifications) and the files a player names. Anything may stand at those
// names: a FIFO holds a plain open or read for ever, a device pours out bytes, a link planted at
// a temporary's name takes a write elsewhere. These read and write only regular files, never
// block on anything else, and write a new file whole under a name no one else made.
namespace vk::prefs::files {

// Why a read gave no text. Missing is often no fault at all (a first start), so callers tell it
// from a file that is there and refused.
enum class ReadError { Refused, Missing };

// Reads the regular file at `file` (a link to one is followed) whole, when it holds at most
// maxBytes. Opened without blocking and checked on what was opened, so a pipe or a device is
// refused unread. Missing when there is nothing at the name; Refused otherwise, the message
// saying why after the file's name ("is a pipe, not a regular file").
Result<std::string, ReadError> ReadRegular(const std::filesystem::path& file, size_t maxBytes);

// Appends to the regular file at `file`, creating it; a pipe or anything else there is refused
// without waiting for a reader.
Result<void> AppendRegular(const std::filesystem::path& file, std::string_view text);

// Writes `text` to a new temporary beside `file` (made with O_EXCL under a name of its own, never
// through a link) and renames it over `file` once synced: a reader sees the old file or the new
// one, never half. Refuses when `file` is something other than a regular file (a folder, a pipe),
// which the rename would otherwise replace. A failure leaves no temporary behind.
Result<void> WriteWhole(const std::filesystem::path& file, std::string_view text);

// The temporaries WriteWhole makes for `file` are "<name>.part-XXXXXX"; older versions wrote
// "<name>.part". A kill leaves them; these remove what such a kill left, regular files only.
void RemoveLeftoversOf(const std::filesystem::path& file);
// Every such leftover in `dir`, and the journals of stores written as "*.part" (a backup's).
void RemoveLeftoversIn(const std::filesystem::path& dir);

}  // namespace vk::prefs::files
