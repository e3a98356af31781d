/*
 * Turns the build's store settings into one web address and keeps it for the run. The text is
 * loaded, parsed and checked, and the address is joined only when both fields pass; a failure is
 * logged and gives no settings. The outcome, good or bad, stays in a function-local static, so a
 * failed read is not tried again until the cache is reset.
 */
#include "rewards/prompts/StoreLink.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Resources.h"
#include "platform/log/Log.h"

namespace vk::rewards {

namespace {

constexpr const char* kStoreFile = "Settings/store";

// Letters, digits, dots and dashes, not starting or ending with a dot: a host name and nothing
// that could change the address (no port, path, query or user part).
bool PlainHost(std::string_view host) {
  if (host.empty() || host.size() > 253 || host.front() == '.' || host.back() == '.') return false;
  for (const char c : host) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// A package identifier: letters, digits, dots and underscores.
bool PlainPackage(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  for (const char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::string>& Cache() {
  static std::optional<std::string> link;
  return link;
}

}  // namespace

std::optional<StoreSettings> ParseStoreSettings(std::string_view json) {
  // Exceptions are off, so malformed text comes back as a discarded value for the check below
  // instead of throwing.
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    log::Warn("store: {}.json is not a JSON object; no store link", kStoreFile);
    return std::nullopt;
  }
  StoreSettings s;
  // The type is tested first because get on a number would throw. A missing or mistyped field
  // stays empty, and the check below rejects empty names.
  if (doc.contains("host") && doc["host"].is_string()) s.host = doc["host"].get<std::string>();
  if (doc.contains("packageId") && doc["packageId"].is_string())
    s.packageId = doc["packageId"].get<std::string>();
  if (!PlainHost(s.host) || !PlainPackage(s.packageId)) {
    log::Warn("store: {}.json needs a plain \"host\" and \"packageId\"; no store link", kStoreFile);
    return std::nullopt;
  }
  return s;
}

std::optional<StoreSettings> LoadStoreSettings() {
  const std::optional<std::string> text = engine::resources::LoadText(kStoreFile);
  if (!text) {
    log::Warn("store: no {}.json; no store link", kStoreFile);
    return std::nullopt;
  }
  return ParseStoreSettings(*text);
}

std::string StoreLink(const StoreSettings& settings) {
  return "https://" + settings.host + "/store/apps/details?id=" + settings.packageId;
}

// No value means not read yet; an empty string means read and unusable. The reference points into
// the cache, so it must not be used after ResetStoreLinkCache.
const std::string& CurrentStoreLink() {
  std::optional<std::string>& link = Cache();
  if (!link) {
    const std::optional<StoreSettings> settings = LoadStoreSettings();
    link = settings ? StoreLink(*settings) : std::string();
  }
  return *link;
}

void ResetStoreLinkCache() {
  Cache().reset();
}

}  // namespace vk::rewards
