// The sprite book: any text loads whole or gives an error.
#include "FuzzSupport.h"
#include "platform/render/SpriteBook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto book = vk::render::SpriteBook::Parse(vk::fuzz::Text(data, size), "fuzz.json", &error);
  if (!book && error.empty()) vk::fuzz::Broken("refused without a reason");
  return 0;
}
