/*
 * Reads, appends to and replaces small files through POSIX descriptors, and clears temporaries
 * left by interrupted replacements. Reading and appending open first and then check the
 * descriptor, so the file checked is the file used. WriteWhole checks the name, fills a temporary
 * beside it and renames that into place. The temporary's name must keep the shape IsLeftoverName
 * recognises, or the removal functions will miss it.
 */
#include "platform/prefs/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "platform/log/Log.h"

namespace vk::prefs::files {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPart = ".part";
constexpr size_t kUniqueChars = 6;  // mkstemp's XXXXXX

// Reads errno when called, so it has to run before another call can overwrite the failure being
// reported.
std::string Errno() {
  return std::strerror(errno);
}

// Closes the descriptor on every return path; -1 means there is nothing to close.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// One write may take only some of the bytes, so this loops from where the last one stopped. On
// false, part of the text may already be in the file.
bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// "<name>.part" or "<name>.part-XXXXXX" and the journals SQLite keeps beside such a file.
bool IsLeftoverName(std::string_view name, std::string_view of) {
  // With a file name given, only its own temporaries match: for "a.json", "a.json.part" does,
  // "a.json.bak.part" does not.
  if (!of.empty()) {
    if (!name.starts_with(of)) return false;
    name.remove_prefix(of.size());
    if (name == kPart) return true;
    return name.size() == kPart.size() + 1 + kUniqueChars && name.starts_with(kPart) &&
           name[kPart.size()] == '-';
  }
  // Journal endings come off first, so "b.part-wal" is judged as "b.part".
  for (std::string_view suffix : {"-journal", "-wal", "-shm"})
    if (name.ends_with(suffix)) name.remove_suffix(suffix.size());
  if (name.ends_with(kPart)) return name.size() > kPart.size();
  // In "x.part-Ab12Cd" the match is at 1, and 1 + 5 + 1 + 6 is the full length of 13, so nothing
  // may follow the six characters.
  const size_t at = name.rfind(".part-");
  return at != std::string_view::npos && at > 0 &&
         name.size() == at + kPart.size() + 1 + kUniqueChars;
}

void RemoveIf(const fs::path& dir, std::string_view of) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsLeftoverName(name, of)) continue;
    // Kept apart from ec, so trouble with one entry does not end the walk over the rest.
    std::error_code kindError;
    // symlink_status does not follow links, so a link with a leftover's name stays.
    if (!fs::is_regular_file(fs::symlink_status(it->path(), kindError))) continue;
    if (fs::remove(it->path(), kindError))
      log::Info("files: removed {}, left by a run that was stopped while writing",
                it->path().string());
  }
}

}  // namespace

Result<std::string, ReadError> ReadRegular(const fs::path& file, size_t maxBytes) {
  Fd in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (in.fd < 0) {
    // ENOENT also covers a missing parent folder and a link whose target is gone.
    if (errno == ENOENT) return Fail(ReadError::Missing, "is not there");
    return Fail(ReadError::Refused, fmt::format("cannot be read ({})", Errno()));
  }
  struct stat info {};
  if (::fstat(in.fd, &info) != 0)
    return Fail(ReadError::Refused, fmt::format("cannot be read ({})", Errno()));
  if (!S_ISREG(info.st_mode))
    return Fail(ReadError::Refused, fmt::format("is {}, not a regular file", KindOf(info.st_mode)));
  // Checked before the buffer is allocated; a file of exactly maxBytes is accepted.
  if (uint64_t(info.st_size) > maxBytes)
    return Fail(ReadError::Refused, fmt::format("is larger than {} bytes", maxBytes));
  std::string text(size_t(info.st_size), '\0');
  size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(in.fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(ReadError::Refused, fmt::format("cannot be read ({})", Errno()));
    if (n == 0) break;  // shrank while we read: what is there is checked like any other text
    got += size_t(n);
  }
  // Drops the zero bytes left at the end when the file gave less than its first size.
  text.resize(got);
  return text;
}

Result<void> AppendRegular(const fs::path& file, std::string_view text) {
  // O_NONBLOCK: a pipe without a reader fails at once (ENXIO) instead of waiting for one.
  Fd out{::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                0644)};
  if (out.fd < 0) return Fail(fmt::format("cannot append to {}: {}", file.string(), Errno()));
  struct stat info {};
  if (::fstat(out.fd, &info) != 0 || !S_ISREG(info.st_mode))
    return Fail(fmt::format("cannot append to {}: it is {}", file.string(),
                            ::fstat(out.fd, &info) != 0 ? "unreadable" : KindOf(info.st_mode)));
  // A failure here can leave the beginning of the text appended.
  if (!WriteAll(out.fd, text))
    return Fail(fmt::format("cannot append to {}: {}", file.string(), Errno()));
  return Ok();
}

Result<void> WriteWhole(const fs::path& file, std::string_view text) {
  // A name with nothing at it passes, since stat fails. stat follows links, so a link to a folder
  // is refused too.
  struct stat there {};
  if (::stat(file.c_str(), &there) == 0 && !S_ISREG(there.st_mode))
    return Fail(fmt::format("cannot write {}: it is {}", file.string(), KindOf(there.st_mode)));
  // mkstemp opens with O_CREAT | O_EXCL under a name it makes up: a link or a file planted at
  // any name we could have chosen is never written through.
  std::string temp = file.string() + std::string(kPart) + "-XXXXXX";
  // mkostemp writes the chosen characters into temp, which the rename and unlink below rely on.
  // Being beside the target keeps the rename within one folder.
  Fd out{::mkostemp(temp.data(), O_CLOEXEC)};
  if (out.fd < 0) return Fail(fmt::format("cannot write {}: {}", file.string(), Errno()));
  // mkostemp creates the file for its owner alone, hence the fchmod. The sync comes before the
  // rename so that the final name is not given to data still waiting to be written.
  bool ok = ::fchmod(out.fd, 0644) == 0 && WriteAll(out.fd, text) && ::fsync(out.fd) == 0;
  // Saved now because close and unlink can change errno before the message is built.
  int err = errno;
  // Closed by hand because a late write error can surface here, and Fd's destructor would drop it.
  if (::close(out.fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  // Stops the destructor from closing a number that may since belong to another file.
  out.fd = -1;
  if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return Fail(fmt::format("cannot write {}: {}", file.string(), std::strerror(err)));
  }
  return Ok();
}

void RemoveLeftoversOf(const fs::path& file) {
  // A bare file name has no parent path, so the current folder is searched.
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const std::string name = file.filename().string();
  // An empty name would switch IsLeftoverName to matching leftovers of every file in the folder.
  if (!name.empty()) RemoveIf(dir, name);
}

void RemoveLeftoversIn(const fs::path& dir) {
  RemoveIf(dir, {});
}

}  // namespace vk::prefs::files
