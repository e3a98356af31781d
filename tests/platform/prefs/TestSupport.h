#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs/Store.h"

#include "support/TempDir.h"

struct sqlite3;

namespace vk::prefs::test {

// A fresh folder for one store, removed with everything in it at the end.
class TempDir : public vk::test::TempDir {
 public:
  std::filesystem::path File() const { return Path() / Store::kFileName; }
};

// A second, plain connection to a store file, to look at (or meddle with) what is on disk.
class RawDb {
 public:
  explicit RawDb(const std::filesystem::path& file);
  ~RawDb();
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  // Runs SQL and returns "" on success or SQLite's message.
  std::string Exec(const std::string& sql);
  // The first column of the first row, "" when there is none.
  std::string Query(const std::string& sql);

 private:
  sqlite3* db_ = nullptr;
};

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

// A clock stopped at 2026-12-23 01:02:03 UTC, so a store set aside gets a known name.
inline constexpr const char* kAsideSuffix = ".broken-20261223-010203";
OpenOptions PinnedClock();

// Opens the store in dir and fails the test (with the error) when it cannot.
std::unique_ptr<Store> OpenStore(const std::filesystem::path& dir, const OpenOptions& options = {});

}  // namespace vk::prefs::test
