/*
 * Turns key names into key codes and closes each input frame, so that presses, releases, wheel and
 * text count once.
 */
#include "platform/engine/Input.h"

#include <cctype>
#include <string>

namespace vk::engine {

std::optional<Key> KeyFromName(std::string_view name) {
  std::string n;
  // The cast matters: tolower is undefined for negative char values, which UTF-8 bytes can be.
  for (char c : name) n += char(std::tolower(static_cast<unsigned char>(c)));
  // Relies on the letters being consecutive in Key: "c" gives A + 2, which is C.
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return Key(int(Key::A) + (n[0] - 'a'));
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return Key(int(Key::Alpha0) + (n[0] - '0'));
  static const std::pair<const char*, Key> named[] = {
      {"space", Key::Space},   {"escape", Key::Escape}, {"esc", Key::Escape},
      {"return", Key::Return}, {"enter", Key::Return},  {"backspace", Key::Backspace},
      {"tab", Key::Tab},       {"left", Key::Left},     {"right", Key::Right},
      {"up", Key::Up},         {"down", Key::Down},     {"f1", Key::F1},
      {"slash", Key::Slash},   {"?", Key::Slash},       {"/", Key::Slash},
  };
  for (const auto& [text, key] : named)
    if (n == text) return key;
  return std::nullopt;
}

void Input::EndFrame() {
  // Copied before tapped keys are released, so the next frame sees held before and not now: the
  // key's up edge.
  wasHeld_ = held_;
  wentDownKey_.fill(false);
  wentUpKey_.fill(false);
  for (size_t i = 0; i < kKeys; ++i) {
    if (releaseAfterFrame_[i]) {
      held_[i] = false;
      releaseAfterFrame_[i] = false;
    }
  }
  previousPointer_ = pointer_;
  pointerWasHeld_ = pointerHeld_;
  wentDown_ = wentUp_ = false;
  wheel_ = 0;
  text_.clear();
}

}  // namespace vk::engine
