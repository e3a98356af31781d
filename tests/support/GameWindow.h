#pragma once

#include <memory>
#include <string>

#include "app/Session.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Renderer.h"

namespace vk::test {

// What a window run has before the game is loaded, on a hidden offscreen window: the data dir's
// session (lock and store), the SDL window and the game's renderer with its text measures, so
// the scene lays its text out with the real fonts. No sound device: the audio is the recorder.
struct GameWindow {
  std::unique_ptr<app::Session> session;
  std::unique_ptr<render::OffscreenTarget> target;
  std::unique_ptr<render::Renderer> renderer;

  bool Open(const std::filesystem::path& dataDir, int width, int height, std::string* error) {
    int exitCode = 0;
    session = app::Session::Open(dataDir, error, &exitCode);
    if (!session) return false;
    target = render::OffscreenTarget::Create(width, height, error);
    if (!target) return false;
    renderer = render::Renderer::Create(target->Renderer(), error);
    if (!renderer) return false;
    renderer->InstallTextMeasurer();
    audio::Audio::Set(nullptr);
    return true;
  }

  // The renderer before its window, the store last, as the program closes them.
  void Close() {
    renderer.reset();
    target.reset();
    session.reset();
  }
};

}  // namespace vk::test
