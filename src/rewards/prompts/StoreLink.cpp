/*
 * Turns the build's JSON setting into a store address, or into an empty string when there is none
 * to use. LoadStorePage reads the text and hands it to ParseStorePage, which takes out "page" and
 * keeps it only if IsStorePage accepts it. That check cuts the address into host, port and rest,
 * each tested by its own helper. No state is kept, and callers need to test only for empty.
 */
#include "rewards/prompts/StoreLink.h"

#include <cctype>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/engine/Resources.h"
#include "platform/log/Log.h"
#include "platform/log/Quote.h"

namespace vk::rewards {

namespace {

constexpr const char* kStoreFile = "Settings/store";
constexpr size_t kMaxPage = 2000;

bool Letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool Digit(char c) {
  return c >= '0' && c <= '9';
}
bool Hex(char c) {
  return Digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A host name and nothing that could change where the address goes: no user part, no spaces.
bool PlainHost(std::string_view host) {
  if (host.empty() || host.size() > 253 || host.front() == '.' || host.back() == '.' ||
      host.front() == '-')
    return false;
  // An '@' fails here, which is what refuses a user part without a colon.
  for (const char c : host)
    if (!Letter(c) && !Digit(c) && c != '.' && c != '-') return false;
  return host.find("..") == std::string_view::npos;
}

bool PlainPort(std::string_view port) {
  // Five digits at most keep the sum at 99999 or below, so it can't overflow before the range
  // check.
  if (port.empty() || port.size() > 5) return false;
  unsigned value = 0;
  for (const char c : port) {
    if (!Digit(c)) return false;
    value = value * 10 + unsigned(c - '0');
  }
  return value >= 1 && value <= 65535;
}

// The characters an address carries unescaped after its host (unreserved and reserved), and
// escapes that are whole.
bool PlainRest(std::string_view rest) {
  static constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=";
  for (size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '%') {
      // Both digits must exist before they are read: in "/a%2" the '%' is at 2 and the size is 4,
      // so 4 >= 4 refuses it.
      if (i + 2 >= rest.size() || !Hex(rest[i + 1]) || !Hex(rest[i + 2])) return false;
      i += 2;
      continue;
    }
    if (!Letter(c) && !Digit(c) && kAllowed.find(c) == std::string_view::npos) return false;
  }
  return true;
}

}  // namespace

bool IsStorePage(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  // The lower bound refuses a bare scheme and keeps the loop below inside the text.
  if (url.size() > kMaxPage || url.size() <= kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (char(std::tolower(static_cast<unsigned char>(url[i]))) != kScheme[i]) return false;
  url.remove_prefix(kScheme.size());
  // "host:8443/a?b" gives the authority "host:8443" and the rest "/a?b"; with no delimiter, all of
  // it is authority.
  const size_t end = url.find_first_of("/?#");
  std::string_view authority = url.substr(0, end);
  const std::string_view rest =
      end == std::string_view::npos ? std::string_view{} : url.substr(end);
  // Cut at the first colon, so a second one lands in the port and fails as a non-digit.
  if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
    if (!PlainPort(authority.substr(colon + 1))) return false;
    authority = authority.substr(0, colon);
  }
  return PlainHost(authority) && PlainRest(rest);
}

std::string ParseStorePage(std::string_view json) {
  // With exceptions off, broken JSON comes back as a discarded value.
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    log::Warn("store: {}.json is not a JSON object; no store page, so no share or rate prompt",
              kStoreFile);
    return {};
  }
  const auto page = doc.find("page");
  if (page == doc.end() || !page->is_string()) {
    log::Warn(
        "store: {}.json names no \"page\" (an https address, or \"\" for none); no store "
        "page, so no share or rate prompt",
        kStoreFile);
    return {};
  }
  const std::string& url = page->get_ref<const std::string&>();
  // Tested before IsStorePage, which would refuse an empty text and log a warning for a valid
  // choice.
  if (url.empty()) {
    log::Info("store: this build names no store page; no share or rate prompt");
    return {};
  }
  if (!IsStorePage(url)) {
    log::Warn(
        "store: {}.json: the \"page\" {} is not an https address; no store page, so no "
        "share or rate prompt",
        kStoreFile, log::Quote(url));
    return {};
  }
  return url;
}

std::string LoadStorePage() {
  const std::optional<std::string> text = engine::resources::LoadText(kStoreFile);
  if (!text) {
    log::Warn("store: no {}.json; no store page, so no share or rate prompt", kStoreFile);
    return {};
  }
  return ParseStorePage(*text);
}

}  // namespace vk::rewards
