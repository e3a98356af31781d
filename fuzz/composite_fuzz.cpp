// Composite formats: any pattern with any format items formats without a crash, under every
// culture, for every kind of argument.
#include <cstring>

#include "FuzzSupport.h"
#include "platform/culture/CompositeFormat.h"

using namespace vk::culture;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first 8 bytes pick the numbers; the rest is the pattern.
  int64_t whole = 0;
  double real = 0;
  if (size >= 8) {
    std::memcpy(&whole, data, 8);
    std::memcpy(&real, data, 8);
    data += 8;
    size -= 8;
  }
  const std::string_view pattern = vk::fuzz::Text(data, size);
  for (const CultureInfo& culture : All()) {
    Format(pattern, {whole, real, static_cast<float>(whole % 100000) / 7.0f, "text", -1}, culture);
    std::string out;
    FormatValue(Arg(whole), pattern, culture, out);
    FormatValue(Arg(real), pattern, culture, out);
  }
  return 0;
}
