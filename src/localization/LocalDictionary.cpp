#include "localization/LocalDictionary.h"

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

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

}  // namespace

LocalDictionary ParseLocalDictionary(std::string_view text, std::string_view fileName) {
  LocalDictionary dictionary;
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    log::Error("localization: {} is not valid JSON: {}", fileName, e.what());
    return dictionary;
  }
  if (!root.is_array()) {
    log::Error("localization: {} must hold an array of rows, found {}", fileName, root.type_name());
    return dictionary;
  }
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
