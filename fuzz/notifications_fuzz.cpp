// notifications.json: any file reads as a list or a one-line reason; a list the game then writes
// reads back with the new entry.
#include <fstream>

#include "FuzzSupport.h"
#include "platform/sdk/Notifications.h"

using vk::sdk::Notifications;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vk::fuzz::EmptyScratch();
  const std::filesystem::path file = vk::fuzz::ScratchDir() / "notifications.json";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), long(size));
  if (const auto read = Notifications::ReadFile(file);
      !read && (read.error().empty() || read.error().find('\n') != std::string::npos))
    vk::fuzz::Broken("refused without a one-line reason", read.error());

  // The game's own path: a broken file is set aside, and what it schedules is kept.
  Notifications::ResetStatics();
  Notifications::SetStoreFile(file);
  Notifications::Initialize();
  const int64_t id = Notifications::Schedule("Voskara", "back", 4'102'444'800'000);
  const auto after = Notifications::ReadFile(file);
  if (!after) vk::fuzz::Broken("own file unreadable", after.error());
  bool found = false;
  for (const auto& entry : after.value().entries) found = found || entry.id == id;
  if (!found) vk::fuzz::Broken("a scheduled entry was not kept");
  Notifications::ResetStatics();
  return 0;
}
