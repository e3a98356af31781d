#pragma once

// A SQLite file layer over the store's own that fails reads of a main database file past its
// first page, as a disk with a bad sector or a cable that came loose does.
namespace vk::prefs::test {

class FaultyVfs {
 public:
  static constexpr const char* kName = "voskara-faulty";
  // Registers the layer once; each instance sets how many reads fail, and resets it at its end.
  explicit FaultyVfs(int failingReads);
  ~FaultyVfs();
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  static constexpr int kAlways = 1 << 30;
  int Failed() const;  // reads failed so far
};

}  // namespace vk::prefs::test
