// The translation table: any text gives rows or a one-line reason, never both a key-less row.
#include "FuzzSupport.h"
#include "localization/LocalDictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto table =
      vk::localization::ParseLocalDictionary(vk::fuzz::Text(data, size), "fuzz.json");
  if (!table) {
    if (table.error().find('\n') != std::string::npos) vk::fuzz::Broken("a reason of two lines");
    return 0;
  }
  for (const auto& word : table->Words)
    if (!word.Key) vk::fuzz::Broken("a row without a key was kept");
  return 0;
}
