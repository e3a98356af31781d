#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include <fmt/format.h>

#include "platform/prefs/Store.h"

namespace vk::test {

// The names in a folder, to see what a step moved, made or left.
inline std::set<std::string> FileNames(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename());
  return names;
}

// Writes a store of a thousand keys ("b0000"... "b0999") and one more, a run of 'a's as long as
// `key` holding the int 7, then renames that first row to `key` in place. The file stays a
// well-formed database that passes SQLite's quick check, but its first row now sorts after the
// rest (`key` must sort after "b"): a lookup of `key` misses it while a scan reads it first, so a
// save of `key` lands in a second row that a load never sees. Returns false when the file was not
// laid out as expected.
inline bool MakeOutOfOrderStore(const std::filesystem::path& dir, const std::string& key) {
  const std::string first(key.size(), 'a');
  {
    auto opened = prefs::Store::Open(dir);
    if (!opened) return false;
    std::unique_ptr<prefs::Store> store = std::move(opened).value();
    for (int i = 0; i < 1000; ++i)
      store->SetString(fmt::format("b{:04}", i), std::string(100, 'v'));
    store->SetInt(first, 7);
    if (!store->Save()) return false;
    store->Checkpoint();
  }
  const std::filesystem::path file = dir / prefs::Store::kFileName;
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const size_t at = bytes.find(first);
  if (at == std::string::npos || bytes.find(first, at + 1) != std::string::npos) return false;
  bytes.replace(at, key.size(), key);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  return bool(out);
}

}  // namespace vk::test
