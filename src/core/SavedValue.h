#pragma once

#include <cstdint>
#include <string>
#include <utility>

// Values bound to one preference key each. A saved value reads its key once, when it is made,
// keeps the value in memory, and writes it back (and flushes the store) only on Save().
namespace vk::core {

namespace saved {
// How each value type sits in the store.
struct IntCodec {
  using Value = int32_t;
  using Default = int32_t;
  static Value Read(const std::string& key, Default def);
  static void Write(const std::string& key, Value v);
};
struct FloatCodec {
  using Value = float;
  using Default = float;
  static Value Read(const std::string& key, Default def);
  static void Write(const std::string& key, Value v);
};
// Stored as the integer 1 or 0; anything but 1 reads as false.
struct BoolCodec {
  using Value = bool;
  using Default = bool;
  static Value Read(const std::string& key, Default def);
  static void Write(const std::string& key, Value v);
};
struct StringCodec {
  using Value = std::string;
  using Default = std::string;
  static Value Read(const std::string& key, const Default& def);
  static void Write(const std::string& key, const Value& v);
};
// A 64-bit integer as its decimal text.
struct LongCodec {
  using Value = int64_t;
  using Default = int64_t;
  static Value Read(const std::string& key, Default def);
  static void Write(const std::string& key, Value v);
};
// A 64-bit float as its general text in the device's culture ("1E+19"). The default is a whole
// number by design. Text that was written under another culture is still read when it can be
// told apart safely; text that cannot be read gives the default and a log line, and stays in the
// store until the owner saves a value over it.
struct DoubleCodec {
  using Value = double;
  using Default = int64_t;
  static Value Read(const std::string& key, Default def);
  static void Write(const std::string& key, Value v);
};
}  // namespace saved

template <typename Codec>
class SavedValue {
 public:
  using T = typename Codec::Value;
  using D = typename Codec::Default;

  SavedValue(std::string Key, D DefaultValue)
      : myKey(std::move(Key)),
        myDefaultValue(static_cast<T>(DefaultValue)),
        value(Codec::Read(myKey, DefaultValue)) {}

  const T& Value() const { return value; }
  void SetValue(T v) { value = std::move(v); }
  void Save() const { Codec::Write(myKey, value); }

  std::string myKey;
  T myDefaultValue;
  T value;
};

using sint = SavedValue<saved::IntCodec>;
using sfloat = SavedValue<saved::FloatCodec>;
using sbool = SavedValue<saved::BoolCodec>;
using sstring = SavedValue<saved::StringCodec>;
using slong = SavedValue<saved::LongCodec>;
using sdouble = SavedValue<saved::DoubleCodec>;

}  // namespace vk::core
