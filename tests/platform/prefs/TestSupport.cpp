/*
 * Gives the store's tests a way past the store itself: raw SQL on its database file, whole-file
 * reads and writes, a fixed clock, and an open that reports its own error. Opening, preparing a
 * query and writing record a test failure and carry on, while Exec hands SQLite's message back for
 * the test to judge.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <iterator>

namespace vk::prefs::test {

namespace fs = std::filesystem;

RawDb::RawDb(const fs::path& file) {
  // The store's own file layer, as every connection to it in the game's process uses.
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, StoreVfs()) !=
      SQLITE_OK)
    ADD_FAILURE() << sqlite3_errmsg(db_);
}

RawDb::~RawDb() {
  // A failed open can leave a handle as well, so it is closed here too; closing null does nothing.
  sqlite3_close(db_);
}

std::string RawDb::Exec(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return "";
  std::string text = message ? message : "error";
  sqlite3_free(message);
  return text;
}

std::string RawDb::Query(const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
    return "";
  }
  std::string text;
  if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
    text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  // The column text belongs to the statement, so it is copied before this frees it.
  sqlite3_finalize(stmt);
  return text;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) ADD_FAILURE() << "cannot write " << file;
}

OpenOptions PinnedClock() {
  OpenOptions options;
  options.now = [] {
    return std::chrono::system_clock::time_point(std::chrono::seconds(1797987723));
  };
  return options;
}

std::unique_ptr<Store> OpenStore(const fs::path& dir, const OpenOptions& options) {
  auto store = Store::Open(dir, options);
  EXPECT_TRUE(store) << store.error();
  // A failed open becomes null; the move is needed because a unique_ptr cannot be copied.
  return std::move(store).value_or(nullptr);
}

}  // namespace vk::prefs::test
