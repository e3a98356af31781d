#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "app/WindowLoop.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"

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

}  // namespace vk::test
