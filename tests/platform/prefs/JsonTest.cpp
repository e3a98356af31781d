/*
 * Pins the JSON text of stored values: how one float is printed, that this text parses back to the
 * same bits, and how a whole store is dumped as one object with sorted keys.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/prefs/Json.h"
#include "platform/prefs/Store.h"

namespace vk::prefs {
namespace {

// A whole number keeps ".0" so that a JSON reader takes it for a float, and NaN becomes null
// because JSON has no number for it. The smallest denormal, about 1.4e-45, prints as 1e-45 since
// that already rounds back to the same float.
TEST(FloatToJsonTest, ShortestTextWithAPointOrAnExponent) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {10.0f, "10.0"},
      {0.1f, "0.1"},
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {-2.5f, "-2.5"},
      {16777216.0f, "16777216.0"},
      {1e20f, "1e+20"},
      {1.5e-7f, "1.5e-07"},
      {FLT_MAX, "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {1.0f / 3.0f, "0.33333334"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToJson(c.value), c.text) << c.text;
}

TEST(FloatToJsonTest, ReadsBackAsTheSameFloat) {
  const float values[] = {0.1f,   0.2f,    0.7f,    1.0f / 3.0f, 123456.789f, 3.14159265f,
                          1e-38f, FLT_MIN, FLT_MAX, 9.99999e-5f, 8388607.5f,  -7.1e10f};
  for (const float value : values) {
    // The parser reads a double and get narrows it: 1/3 is printed as 0.33333334, whose nearest
    // float is the one printed.
    const float back = nlohmann::json::parse(FloatToJson(value)).get<float>();
    EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(value)) << FloatToJson(value);
  }
}

TEST(DumpJsonTest, OneObjectSortedWithTypedValues) {
  std::unique_ptr<Store> store = Store::InMemory();
  EXPECT_EQ(store->DumpJson(), "{}");

  store->SetString("name", "Ann \"the\" \\ 日本\n");
  store->SetInt("coins", -12);
  store->SetFloat("speed", 10.0f);
  store->SetFloat("ratio", 0.1f);
  // The byte 0xff is never valid UTF-8; the dump below shows U+FFFD (EF BF BD) in its place.
  store->SetString("bad", std::string("a\xff", 2));
  EXPECT_EQ(store->DumpJson(),
            "{\n"
            "  \"bad\": \"a\xEF\xBF\xBD\",\n"
            "  \"coins\": -12,\n"
            "  \"name\": \"Ann \\\"the\\\" \\\\ 日本\\n\",\n"
            "  \"ratio\": 0.1,\n"
            "  \"speed\": 10.0\n"
            "}");

  const nlohmann::json parsed = nlohmann::json::parse(store->DumpJson());
  EXPECT_TRUE(parsed["coins"].is_number_integer());
  EXPECT_TRUE(parsed["speed"].is_number_float());
  EXPECT_EQ(parsed["name"], "Ann \"the\" \\ 日本\n");
}

}  // namespace
}  // namespace vk::prefs
