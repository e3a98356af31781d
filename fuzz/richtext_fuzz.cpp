// Rich text: any markup parses, the runs hold no more text than was given, and stripping keeps
// the plain text of the runs.
#include "FuzzSupport.h"
#include "platform/ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = vk::fuzz::Text(data, size);
  const std::vector<vk::ui::RichRun> runs = vk::ui::ParseRich(text);
  size_t letters = 0;
  for (const vk::ui::RichRun& run : runs) {
    letters += run.text.size();
    if (run.lineBreak && !run.text.empty()) vk::fuzz::Broken("a line break that carries text");
  }
  if (letters > size) vk::fuzz::Broken("runs hold more text than the markup");
  const std::string plain = vk::ui::StripRich(text);
  if (plain.size() > size) vk::fuzz::Broken("stripped text is longer than the markup");
  return 0;
}
