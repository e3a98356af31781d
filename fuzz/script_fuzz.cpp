// The automation script: any text splits into lines and every line's check answers.
#include "FuzzSupport.h"
#include "app/AdsCommands.h"
#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // libFuzzer calls this function many times in one process; the static's initialiser registers
  // the commands once, before the first script is checked.
  static const bool registered = [] {
    vk::app::RegisterAdsCommands();
    return true;
  }();
  (void)registered;
  const vk::app::Script script = vk::app::Script::FromText(vk::fuzz::Text(data, size), "fuzz");
  const vk::app::Script::Result checked = script.Check();
  if (checked.status == vk::app::Script::Status::Failed) {
    // A failed check is an accepted outcome; only its message is tested, since a newline would
    // split it and ESC (0x1b) starts terminal control sequences.
    if (checked.message.find('\n') != std::string::npos ||
        checked.message.find('\x1b') != std::string::npos)
      vk::fuzz::Broken("an error line a terminal would act on", checked.message);
  }
  return 0;
}
