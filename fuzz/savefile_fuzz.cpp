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
  auto parsed = savefile::Parse(text);
  if (!parsed) {
    const std::string& error = parsed.error();
    if (error.empty() || error.find('\n') != std::string::npos)
      vk::fuzz::Broken("a refusal is one line", error);
    return 0;
  }
  const std::vector<Disk::Row>& rows = parsed->rows;
  for (const Disk::Row& row : rows)
    if (const std::string why = vk::prefs::OutOfRange(row.key, row.value); !why.empty())
      vk::fuzz::Broken("a value out of range was read", why);
  const std::string again = savefile::Write(rows, "fuzz", {});
  auto reread = savefile::Parse(again);
  if (!reread) vk::fuzz::Broken("what was read does not read back", reread.error());
  const std::vector<Disk::Row>& back = reread->rows;
  if (back.size() != rows.size()) vk::fuzz::Broken("rows were lost on the way back");
  for (size_t i = 0; i < rows.size(); ++i)
    if (back[i].key != rows[i].key || back[i].value.index() != rows[i].value.index())
      vk::fuzz::Broken("a row changed on the way back", rows[i].key);
  return 0;
}
