// Culture number and date reading: whatever reads under a culture, written back under it, reads
// back as what was written. The general form keeps 15 significant digits of a double and 7 of a
// float, so the text is what must survive the round trip, not every bit of the value.
#include <cmath>
#include <cstring>

#include "FuzzSupport.h"
#include "platform/culture/CultureInfo.h"
#include "platform/culture/DateTime.h"
#include "platform/culture/NumberFormat.h"

using namespace vk::culture;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = vk::fuzz::Text(data, size);
  for (const CultureInfo& culture : All()) {
    if (const auto value = ParseNumber(text, culture)) {
      const std::string written = FormatGeneral(*value, culture);
      const auto again = ParseNumber(written, culture);
      if (!again || FormatGeneral(*again, culture) != written)
        vk::fuzz::Broken("number does not read back", written);
    }
    if (const auto moment = ParseDateTime(text, culture)) {
      if (!IsValid(*moment)) vk::fuzz::Broken("a date that does not exist was read");
      const std::string written = FormatDateTime(*moment, culture);
      const auto again = ParseDateTime(written, culture);
      if (!again || ToUnixMillis(*again) != ToUnixMillis(*moment))
        vk::fuzz::Broken("date does not read back", written);
    }
  }
  const CultureInfo* used = nullptr;
  if (const auto value = ParseNumberAnyCulture(text, Invariant(), &used)) {
    if (!used) vk::fuzz::Broken("a number read by no culture");
    const std::string written = FormatGeneral(*value, *used);
    const auto again = ParseNumber(written, *used);
    if (!again || FormatGeneral(*again, *used) != written)
      vk::fuzz::Broken("number read anywhere does not read back", written);
  }
  ParseDateTimeAnyCulture(text, Invariant(), &used);
  // The same bytes as a float, which FormatGeneral writes in its own shortest form.
  if (size >= sizeof(float)) {
    float f;
    std::memcpy(&f, data, sizeof f);
    for (const CultureInfo& culture : All()) {
      const std::string written = FormatGeneral(f, culture);
      const auto back = ParseNumber(written, culture);
      if (std::isfinite(f) &&
          (!back || FormatGeneral(static_cast<float>(*back), culture) != written))
        vk::fuzz::Broken("float does not read back", written);
    }
  }
  return 0;
}
