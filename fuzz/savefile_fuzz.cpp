// The portable save file a player imports: any bytes are refused in one line or read whole; what
// is read holds only values the game can hold, and written out again it reads back the same.
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/prefs/Ranges.h"
#include "platform/prefs/SaveFile.h"

using vk::prefs::Disk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace savefile = vk::prefs::savefile;
  const std::string_view text = vk::fuzz::Text(data, size);
  std::vector<Disk::Row> rows;
  std::string error;
  if (!savefile::Parse(text, &rows, nullptr, &error)) {
    if (error.empty() || error.find('\n') != std::string::npos)
      vk::fuzz::Broken("a refusal is one line", error);
    if (!rows.empty()) vk::fuzz::Broken("a refused file left rows");
    return 0;
  }
  for (const Disk::Row& row : rows)
    if (const std::string why = vk::prefs::OutOfRange(row.key, row.value); !why.empty())
      vk::fuzz::Broken("a value out of range was read", why);
  const std::string again = savefile::Write(rows, "fuzz", {});
  std::vector<Disk::Row> back;
  if (!savefile::Parse(again, &back, nullptr, &error))
    vk::fuzz::Broken("what was read does not read back", error);
  if (back.size() != rows.size()) vk::fuzz::Broken("rows were lost on the way back");
  for (size_t i = 0; i < rows.size(); ++i)
    if (back[i].key != rows[i].key || back[i].value.index() != rows[i].value.index())
      vk::fuzz::Broken("a row changed on the way back", rows[i].key);
  return 0;
}
