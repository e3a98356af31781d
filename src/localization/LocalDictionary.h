#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"

namespace vk::localization {

// One row of the translation table. A member the row lacks stays absent.
struct LocalDictionaryWord {
  std::optional<std::string> Key;
  std::optional<std::string> English;
  std::optional<std::string> Russian;
  std::optional<std::string> German;
  std::optional<std::string> French;
  std::optional<std::string> Spanish;
  std::optional<std::string> Chinese;
  std::optional<std::string> Korean;
  std::optional<std::string> Japanese;
  std::optional<std::string> Portuguese;
};

// The rows in file order. Rows without a key are logged and left out.
struct LocalDictionary {
  std::vector<LocalDictionaryWord> Words;
};

// Parses the table text. Never throws: whatever is wrong is logged with `fileName` and the row
// (1-based, with its array index), and the rows that could be read are kept. A file that cannot
// be read as a whole (not JSON, bad UTF-8, not a list of rows) is refused, naming the file and,
// where the fault lies inside one, its row and line.
Result<LocalDictionary> ParseLocalDictionary(std::string_view text, std::string_view fileName);

}  // namespace vk::localization
