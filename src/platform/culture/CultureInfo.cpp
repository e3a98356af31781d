/*
 * Keeps a fixed table of cultures and picks from it by name or by environment, and holds the
 * current culture. Find brings the requested name to one spelling before comparing it with the
 * table; FromEnvironment tries Find first and then settles for the language alone. The current
 * culture is one atomic pointer shared by all threads.
 */
#include "platform/culture/CultureInfo.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/log/Log.h"

namespace vk::culture {
namespace {

// The narrow and the ordinary no-break space, as French and Russian number text group digits.
constexpr std::string_view kNarrowNbsp = "\u202F";
constexpr std::string_view kNbsp = "\u00A0";

// Entry 0 must stay the invariant culture, because Invariant and the initial current value take it
// by index. FindLanguage returns the first entry of a language, so a second region must come after
// the main one.
const std::array<CultureInfo, 10> kCultures = {{
    {"", ".", ",", "-", "MM/dd/yyyy", "HH:mm:ss", "AM", "PM"},
    {"en-US", ".", ",", "-", "M/d/yyyy", "h:mm:ss tt", "AM", "PM"},
    {"de-DE", ",", ".", "-", "dd.MM.yyyy", "HH:mm:ss", "AM", "PM"},
    {"fr-FR", ",", kNarrowNbsp, "-", "dd/MM/yyyy", "HH:mm:ss", "AM", "PM"},
    {"ru-RU", ",", kNbsp, "-", "dd.MM.yyyy", "H:mm:ss", "AM", "PM"},
    {"es-ES", ",", ".", "-", "dd/MM/yyyy", "H:mm:ss", "a. m.", "p. m."},
    {"pt-BR", ",", ".", "-", "dd/MM/yyyy", "HH:mm:ss", "AM", "PM"},
    {"zh-CN", ".", ",", "-", "yyyy/M/d", "H:mm:ss", "上午", "下午"},
    {"ja-JP", ".", ",", "-", "yyyy/MM/dd", "H:mm:ss", "午前", "午後"},
    {"ko-KR", ".", ",", "-", "yyyy. M. d.", "tt h:mm:ss", "오전", "오후"},
}};

std::atomic<const CultureInfo*> current{&kCultures[0]};

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lower case with '_' as '-', without the ".encoding" and "@modifier" parts of a locale name.
std::string Normalized(std::string_view name) {
  const size_t cut = name.find_first_of(".@");
  if (cut != std::string_view::npos) name = name.substr(0, cut);
  std::string out;
  out.reserve(name.size());
  for (const char c : name) out.push_back(c == '_' ? '-' : Lower(c));
  return out;
}

std::string_view Language(std::string_view normalizedName) {
  return normalizedName.substr(0, normalizedName.find('-'));
}

// Lowers only cultureName; the first argument must already be in lower case, as Normalized leaves
// it.
bool SameName(std::string_view normalized, std::string_view cultureName) {
  if (normalized.size() != cultureName.size()) return false;
  for (size_t i = 0; i < normalized.size(); ++i) {
    if (normalized[i] != Lower(cultureName[i])) return false;
  }
  return true;
}

const CultureInfo* FindLanguage(std::string_view language) {
  if (language.empty()) return nullptr;
  for (const CultureInfo& c : kCultures) {
    if (!c.name.empty() && SameName(language, Language(c.name))) return &c;
  }
  return nullptr;
}

std::string_view EnvValue(const char* variable) {
  // An unset variable gives null, from which a string_view must not be built; unset and empty look
  // the same to the caller.
  const char* value = std::getenv(variable);
  return value ? std::string_view(value) : std::string_view();
}

}  // namespace

const CultureInfo& Invariant() {
  return kCultures[0];
}

std::span<const CultureInfo> All() {
  return kCultures;
}

const CultureInfo* Find(std::string_view name) {
  const std::string normalized = Normalized(name);
  for (const CultureInfo& c : kCultures) {
    if (SameName(normalized, c.name)) return &c;
  }
  // A name with a region has to match exactly, so "de-AT" ends here; a bare "de" goes on to the
  // language search.
  if (normalized.find('-') != std::string::npos) return nullptr;
  return FindLanguage(normalized);
}

const CultureInfo& Current() {
  return *current.load(std::memory_order_acquire);
}

// The release pairs with the acquire in Current: a thread that sees the new pointer also sees the
// culture's fields as they were written before this call.
void SetCurrent(const CultureInfo& culture) {
  current.store(&culture, std::memory_order_release);
}

const CultureInfo& FromEnvironment() {
  std::string_view value;
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    value = EnvValue(variable);
    if (!value.empty()) break;
  }
  const std::string normalized = Normalized(value);
  // Has to come before the searches: "C.UTF-8" is normalized to "c", which would otherwise end up
  // as en-US.
  if (normalized.empty() || normalized == "c" || normalized == "posix") return Invariant();
  if (const CultureInfo* found = Find(value)) return *found;
  if (const CultureInfo* sameLanguage = FindLanguage(Language(normalized))) return *sameLanguage;
  log::Info("culture: no conventions for locale '{}', using en-US", value);
  // Relies on en-US being in the table, since Find gives null for a missing name.
  return *Find("en-US");
}

}  // namespace vk::culture
