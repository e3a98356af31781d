#pragma once

#include <string>
#include <string_view>

#include "platform/prefs/Store.h"

namespace vk::prefs {

// The process-wide store that game code reaches statically. The app binds the store it opened;
// with nothing bound every call goes to an in-memory store, so game code runs in unit tests
// without a disk. Main thread only, like the store itself.
class Prefs {
 public:
  // Bind(nullptr) unbinds and starts a new, empty in-memory store, so nothing leaks from one
  // test into the next. The bound store must outlive its binding.
  static void Bind(Store* store);
  static Store& Current();

  static int GetInt(std::string_view key, int def = 0) { return Current().GetInt(key, def); }
  static float GetFloat(std::string_view key, float def = 0) {
    return Current().GetFloat(key, def);
  }
  static std::string GetString(std::string_view key, std::string_view def = "") {
    return Current().GetString(key, def);
  }
  static void SetInt(std::string_view key, int v) { Current().SetInt(key, v); }
  static void SetFloat(std::string_view key, float v) { Current().SetFloat(key, v); }
  static void SetString(std::string_view key, std::string_view v) { Current().SetString(key, v); }
  static bool HasKey(std::string_view key) { return Current().HasKey(key); }
  static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
  static void DeleteAll() { Current().DeleteAll(); }
  static Result<void> Save() { return Current().Save(); }
  // For play's own saves: see Store::SaveOrRetryLater.
  static void SaveOrRetryLater() { Current().SaveOrRetryLater(); }
  // `auto batch = Prefs::Batch();` before a cost and its good: one transaction for both.
  [[nodiscard]] static SaveBatch Batch() { return SaveBatch(Current()); }
};

}  // namespace vk::prefs
