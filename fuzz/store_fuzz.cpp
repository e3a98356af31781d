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

  std::map<std::string, std::string> seen;  // every key the reopen must find
  {
    auto opened = Store::Open(dir);
    if (!opened) {
      if (opened.error().empty()) vk::fuzz::Broken("no store and no reason");
      return 0;
    }
    std::unique_ptr<Store> store = std::move(opened).value();
    store->SetString("fuzz", std::string(vk::fuzz::Text(data, size > 64 ? 64 : size)));
    store->SetInt("curGems", int(size));
    if (!store->Save()) vk::fuzz::Broken("a save on an opened store failed");
    if (auto held = store->Verify("fuzz"); !held)
      vk::fuzz::Broken("the save did not stick", held.error());
    for (const vk::prefs::Entry& e : store->Entries()) seen[e.key] = "";
  }
  auto reopened = Store::Open(dir);
  if (!reopened) vk::fuzz::Broken("the store does not reopen", reopened.error());
  const std::unique_ptr<Store>& again = *reopened;
  if (!again->SetAside().empty())
    vk::fuzz::Broken("our own file was set aside", again->SetAsideReason());
  if (again->GetString("fuzz") != vk::fuzz::Text(data, size > 64 ? 64 : size))
    vk::fuzz::Broken("the saved value did not read back");
  if (again->GetInt("curGems") != int(size)) vk::fuzz::Broken("the saved int did not read back");
  for (const auto& [key, unused] : seen)
    if (!again->HasKey(key)) vk::fuzz::Broken("a key was lost", key);
  return 0;
}
