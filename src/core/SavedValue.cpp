/*
 * Moves single values between memory and the preference store, one codec per type. Each Write sets
 * the key and then asks for the store to be saved at once, so a run of writes saves once per
 * value. Int, float, bool and string use the store's own types, while 64-bit integers and doubles
 * travel as text and must be parsed on Read.
 */
#include "core/SavedValue.h"

#include <charconv>

#include "platform/culture/Culture.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"

namespace vk::core::saved {

using prefs::Prefs;

int32_t IntCodec::Read(const std::string& key, int32_t def) {
  return Prefs::GetInt(key, def);
}
void IntCodec::Write(const std::string& key, int32_t v) {
  Prefs::SetInt(key, v);
  Prefs::SaveOrRetryLater();
}

float FloatCodec::Read(const std::string& key, float def) {
  return Prefs::GetFloat(key, def);
}
void FloatCodec::Write(const std::string& key, float v) {
  Prefs::SetFloat(key, v);
  Prefs::SaveOrRetryLater();
}

bool BoolCodec::Read(const std::string& key, bool def) {
  return Prefs::GetInt(key, def ? 1 : 0) == 1;
}
void BoolCodec::Write(const std::string& key, bool v) {
  Prefs::SetInt(key, v ? 1 : 0);
  Prefs::SaveOrRetryLater();
}

std::string StringCodec::Read(const std::string& key, const std::string& def) {
  return Prefs::GetString(key, def);
}
void StringCodec::Write(const std::string& key, const std::string& v) {
  Prefs::SetString(key, v);
  Prefs::SaveOrRetryLater();
}

int64_t LongCodec::Read(const std::string& key, int64_t def) {
  // The default goes in as text too, so a missing key takes the same parsing path as a stored one.
  const std::string text = Prefs::GetString(key, std::to_string(def));
  int64_t v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // from_chars stops at the first character it cannot use, so "12abc" would pass as 12 without the
  // end check. Empty text and values beyond 64 bits set `ec`.
  if (ec != std::errc() || ptr != end) {
    log::Warn("saved value \"{}\": \"{}\" is not a whole number; using {}", key, text, def);
    return def;
  }
  return v;
}
void LongCodec::Write(const std::string& key, int64_t v) {
  Prefs::SetString(key, std::to_string(v));
  Prefs::SaveOrRetryLater();
}

double DoubleCodec::Read(const std::string& key, int64_t def) {
  const culture::CultureInfo& current = culture::Current();
  const std::string text = Prefs::GetString(key, culture::FormatGeneral(double(def), current));
  // The current culture goes first because one text can mean two numbers: "1,234" is 1234 where
  // the comma groups thousands and 1.234 where it marks the decimals.
  if (auto v = culture::ParseNumber(text, current)) return *v;
  const culture::CultureInfo* used = nullptr;
  if (auto v = culture::ParseNumberAnyCulture(text, current, &used)) return *v;
  log::Warn("saved value \"{}\": \"{}\" does not read as a number in any culture; using {}", key,
            text, def);
  return double(def);
}
void DoubleCodec::Write(const std::string& key, double v) {
  Prefs::SetString(key, culture::FormatGeneral(v, culture::Current()));
  Prefs::SaveOrRetryLater();
}

}  // namespace vk::core::saved
