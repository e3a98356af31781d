// The preference store: any bytes as prefs.sqlite open (or are set aside) without a crash; a
// value saved afterwards reads back after a reopen, and so does every value the first open read.
#include <fstream>
#include <map>

#include "FuzzSupport.h"
#include "platform/prefs/Store.h"

using vk::prefs::Store;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vk::fuzz::EmptyScratch();
  const std::filesystem::path dir = vk::fuzz::ScratchDir();
  std::ofstream(dir / Store::kFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), long(size));

  std::string error;
  std::map<std::string, std::string> seen;  // every key the reopen must find
  {
    std::unique_ptr<Store> store = Store::Open(dir, &error);
    if (!store) {
      if (error.empty()) vk::fuzz::Broken("no store and no reason");
      return 0;
    }
    store->SetString("fuzz", std::string(vk::fuzz::Text(data, size > 64 ? 64 : size)));
    store->SetInt("curGems", int(size));
    if (!store->Save()) vk::fuzz::Broken("a save on an opened store failed");
    if (!store->Verify("fuzz", &error)) vk::fuzz::Broken("the save did not stick", error);
    for (const vk::prefs::Entry& e : store->Entries()) seen[e.key] = "";
  }
  std::unique_ptr<Store> again = Store::Open(dir, &error);
  if (!again) vk::fuzz::Broken("the store does not reopen", error);
  if (!again->SetAside().empty()) vk::fuzz::Broken("our own file was set aside", again->SetAsideReason());
  if (again->GetString("fuzz") != vk::fuzz::Text(data, size > 64 ? 64 : size))
    vk::fuzz::Broken("the saved value did not read back");
  if (again->GetInt("curGems") != int(size)) vk::fuzz::Broken("the saved int did not read back");
  for (const auto& [key, unused] : seen)
    if (!again->HasKey(key)) vk::fuzz::Broken("a key was lost", key);
  return 0;
}
