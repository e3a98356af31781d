#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Forward.h"
#include "platform/prefs/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vk::app {

// For the kill tests, which cannot read the store while the game holds it: what the file holds
// under the watched keys, read between frames through a read-only connection of the game's own
// (the process owns the file), and written to the log as one line "committed {JSON}" whenever it
// changed (a missing key is null). A kill after that line may never leave less. When what the
// game holds in memory under them differs from the file at a frame's start, "unsaved {JSON}"
// says what: the player saw it, and the game keeps money and gems saved as they change, so a
// sound game never writes that line for them.
//
// Read from the file, not from memory: the game keeps some keys changed between saves (the play
// timer, every second), so memory never matches the file at a frame's end, and only the file
// says what a save really put there. A save made and overwritten within one frame is not seen:
// the lines are states the file held, not every one of them.
class CommitReport {
 public:
  CommitReport(const prefs::Store& store, std::vector<std::string> keys);
  ~CommitReport();
  CommitReport(const CommitReport&) = delete;
  CommitReport& operator=(const CommitReport&) = delete;

  void Attach(engine::Engine& engine);
  // Reports now if the file changed; also after the last save of a run.
  void Check();

 private:
  bool Open();
  std::string Held() const;
  std::string Line(const std::map<std::string, std::string, std::less<>>& values) const;

  const prefs::Store& store_;
  std::filesystem::path file_;
  std::vector<std::string> keys_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  std::optional<std::string> last_, lastUnsaved_;
  bool failed_ = false;  // said once that the file cannot be read
};

}  // namespace vk::app
