#include "localization/LocalDictionary.h"

#include <array>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/log/Quote.h"

namespace vk::localization {

namespace {

using Member = std::optional<std::string> LocalDictionaryWord::*;

constexpr std::array<std::pair<std::string_view, Member>, 10> kMembers{{
    {"key", &LocalDictionaryWord::Key},
    {"english", &LocalDictionaryWord::English},
    {"russian", &LocalDictionaryWord::Russian},
    {"german", &LocalDictionaryWord::German},
    {"french", &LocalDictionaryWord::French},
    {"spanish", &LocalDictionaryWord::Spanish},
    {"chinese", &LocalDictionaryWord::Chinese},
    {"korean", &LocalDictionaryWord::Korean},
    {"japanese", &LocalDictionaryWord::Japanese},
    {"portuguese", &LocalDictionaryWord::Portuguese},
}};

// Designers type member names by hand; "english" and "ENGLISH" mean the same column.
bool EqualsIgnoreCase(std::string_view a, std::string_view lowered) {
  if (a.size() != lowered.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char c = (a[i] >= 'A' && a[i] <= 'Z') ? char(a[i] - 'A' + 'a') : a[i];
    if (c != lowered[i]) return false;
  }
  return true;
}

Member FindMember(std::string_view name) {
  for (const auto& [lowered, member] : kMembers)
    if (EqualsIgnoreCase(name, lowered)) return member;
  return nullptr;
}

LocalDictionaryWord ReadRow(const nlohmann::json& row, size_t index, std::string_view fileName) {
  LocalDictionaryWord word;
  for (const auto& [name, value] : row.items()) {
    const Member member = FindMember(name);
    if (!member || value.is_null()) continue;
    if (!value.is_string()) {
      log::Warn("localization: {} row {} (index {}): member \"{}\" is not a text; ignored",
                fileName, index + 1, index, name);
      continue;
    }
    // A member spelled twice in different cases: the first one stands, like a repeated key.
    if (!(word.*member)) word.*member = value.get<std::string>();
  }
  return word;
}

struct Position {
  size_t line = 1;
  size_t row = 0;  // 1-based row of the table the byte lies in; 0 outside every row
};

// Where a byte offset lies: its line, and which top-level row holds it (a row is an object
// directly inside the outer array).
Position PositionOf(std::string_view text, size_t offset) {
  Position at;
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  size_t rows = 0;
  for (size_t i = 0; i < text.size() && i <= offset; ++i) {
    const char c = text[i];
    if (c == '\n') ++at.line;
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (depth == 1 && c == '{') ++rows;
      ++depth;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  at.row = depth >= 2 ? rows : 0;
  return at;
}

// nlohmann's message without its "[json.exception.parse_error.101] parse error at line 3,
// column 9: " prefix, which the caller says better.
std::string WhatWentWrong(std::string_view message) {
  if (const size_t colon = message.find(": "); colon != std::string_view::npos)
    message.remove_prefix(colon + 2);
  // It quotes what it last read, bad bytes included.
  return log::Quote(message, 160);
}

}  // namespace

Result<LocalDictionary> ParseLocalDictionary(std::string_view text, std::string_view fileName) {
  auto refuse = [](std::string why) {
    log::Error("localization: {}", why);
    return Fail(std::move(why));
  };
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    const Position at = PositionOf(text, e.byte == 0 ? 0 : e.byte - 1);
    const std::string row = at.row ? fmt::format(" row {} (index {}),", at.row, at.row - 1) : "";
    return refuse(fmt::format("{} is not valid JSON at{} line {}: {}", fileName, row, at.line,
                              WhatWentWrong(e.what())));
  } catch (const nlohmann::json::exception& e) {
    return refuse(fmt::format("{} is not valid JSON: {}", fileName, e.what()));
  }
  if (!root.is_array())
    return refuse(
        fmt::format("{} must hold an array of rows, found {}", fileName, root.type_name()));
  LocalDictionary dictionary;
  dictionary.Words.reserve(root.size());
  for (size_t i = 0; i < root.size(); ++i) {
    const auto& row = root[i];
    if (!row.is_object()) {
      log::Error("localization: {} row {} (index {}) is not an object; skipped", fileName, i + 1,
                 i);
      continue;
    }
    LocalDictionaryWord word = ReadRow(row, i, fileName);
    if (!word.Key) {
      log::Error("localization: {} row {} (index {}) has no Key; skipped", fileName, i + 1, i);
      continue;
    }
    dictionary.Words.push_back(std::move(word));
  }
  return dictionary;
}

}  // namespace vk::localization
