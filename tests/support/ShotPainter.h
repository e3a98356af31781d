#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "app/App.h"
#include "app/Script.h"
#include "app/WindowLoop.h"
#include "platform/culture/CultureInfo.h"
#include "platform/engine/EngineCore.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/Ads.h"
#include "support/GameWindow.h"
#include "support/TempDir.h"

namespace vk::test {

// Draws only for the picture: the loop's own frame-by-frame drawing would cost a full software
// render per frame and show nothing a test looks at, as the picture is drawn afresh from the
// state the script stands at.
class ShotPainter : public app::FramePainter {
 public:
  explicit ShotPainter(render::Renderer& renderer) : renderer_(renderer) {}
  void Draw(engine::Engine& engine, int pixelWidth, int pixelHeight) override {
    pending_ = Pending{&engine, pixelWidth, pixelHeight};
  }
  bool SaveScreenshot(const std::filesystem::path& png, std::string* error) override {
    if (!pending_) {
      *error = "nothing drawn yet";
      return false;
    }
    renderer_.Draw(*pending_->engine, pending_->width, pending_->height);
    return renderer_.SaveScreenshot(png, error);
  }

 private:
  struct Pending {
    engine::Engine* engine;
    int width, height;
  };
  render::Renderer& renderer_;
  std::optional<Pending> pending_;
};

// A folder beside the test binary for the pictures a run leaves to be looked at.
inline std::filesystem::path PicturesDir(std::string_view name) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (ec ? std::filesystem::current_path() : exe.parent_path()) / name;
}

// The game as the program loads it, in a hidden offscreen window with the machine-dependent parts
// pinned (culture, seed, wall clock, ad settings), its frames counted rather than timed, driven by
// script text and photographed by the script's own "screenshot" lines.
class PicturedGame {
 public:
  bool Open(int width, int height, uint64_t seed, int64_t wallClockMillis, std::string* error) {
    if (!window_.Open(dir_ / "data", width, height, error)) return false;
    // The window's look on a renderer that draws in software: soft rims, no supersampling.
    window_.renderer->SmoothEdgesForWindow();
    painter_.emplace(*window_.renderer);
    app::Script::ResetStatics();
    culture::SetCurrent(*culture::Find("en-US"));
    engine_.emplace(seed);
    engine_->wallClock.SetFixed(wallClockMillis);
    sdk::SetAdsSettingsOverrides(std::nullopt, std::nullopt);
    return true;
  }

  void Close() {
    loop_.reset();
    engine_.reset();
    painter_.reset();
    window_.Close();
    app::Script::ResetStatics();
    culture::SetCurrent(culture::Invariant());
  }

  // `showLoader`: the game as a player's window opens it, on the loader. `everyFrame`: a painter
  // that draws each frame the loop runs, instead of only the screenshots.
  bool Start(bool showLoader, uint64_t ticksPerSecond, std::string* error,
             app::FramePainter* everyFrame = nullptr) {
    if (!app::LoadGame(*engine_, error, showLoader)) return false;
    loop_.emplace(*engine_, std::nullopt, window_.target->Window(), window_.target->Renderer(),
                  everyFrame ? *everyFrame : *painter_,
                  app::FrameClock{[this] { return ++ticks_; }, ticksPerSecond});
    return true;
  }

  app::Script::Result Run(const std::string& text, const std::string& name) {
    return app::Script::FromText(text, name).Run(*loop_);
  }

  engine::Engine& Engine() { return *engine_; }
  render::Renderer& GameRenderer() { return *window_.renderer; }
  SDL_Renderer* Target() { return window_.target->Renderer(); }
  prefs::Store& Store() { return window_.session->GetStore(); }
  const std::filesystem::path& Dir() const { return dir_.Path(); }

 private:
  TempDir dir_;
  GameWindow window_;
  std::optional<ShotPainter> painter_;
  std::optional<engine::Engine> engine_;
  std::optional<app::WindowLoop> loop_;
  uint64_t ticks_ = 0;
};

}  // namespace vk::test
