#include "platform/audio/RecordingAudio.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

namespace vk::audio {

int RecordingAudio::OneShotCount(std::string_view clipName) const {
  return int(std::count_if(oneShots_.begin(), oneShots_.end(),
                           [&](const OneShot& s) { return s.clip == clipName; }));
}

void RecordingAudio::ClearRecord() {
  oneShots_.clear();
  volumeChanges_.clear();
  musicStarts_.clear();
}

namespace {
// Nothing is played here, so nothing is decoded; but a file that is not a sound at all would
// fail on a device, and the header is enough to refuse it the same way.
bool LooksLikeSound(const std::filesystem::path& path) {
  std::array<char, 12> head{};
  std::ifstream in(path, std::ios::binary);
  if (!in.read(head.data(), head.size())) return false;
  const std::string_view h(head.data(), head.size());
  const bool wav = h.substr(0, 4) == "RIFF" && h.substr(8, 4) == "WAVE";
  const bool ogg = h.substr(0, 4) == "OggS";
  return wav || ogg;
}
}  // namespace

ClipPtr RecordingAudio::Decode(const std::string& name, const std::filesystem::path& path) {
  if (!LooksLikeSound(path)) return nullptr;
  return std::make_shared<Clip>(name, path);
}

void RecordingAudio::StartOneShot(const Clip& clip, float volume) {
  oneShots_.push_back({clip.Name(), volume});
}

void RecordingAudio::StartMusic(const Clip& clip, bool loop) {
  musicStarts_.push_back({clip.Name(), loop});
}

}  // namespace vk::audio
