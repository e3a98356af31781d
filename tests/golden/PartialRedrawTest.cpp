// The renderer draws again only what changed since the last frame. Played through the real
// game (taps, a list scrolled by wheel and drag, panels opened and closed, the wheel turning),
// every frame must come out as a renderer drawing each frame whole draws it, while most frames
// redraw only a small part of the window. "As" allows a step or two of a colour channel: SDL's
// software blitter rounds a blended span by where it starts and how wide it is, and a clip
// changes both. Anything the damage missed (a panel left where it was, a label not redrawn)
// is off by far more.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/AdsCommands.h"
#include "app/WindowLoop.h"
#include "platform/engine/Forward.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "support/ShotPainter.h"

namespace vk::golden {
namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;

// Draws each frame twice on the same window: with the game's renderer (damage tracked), then
// with one that draws every frame whole, and compares the two pictures pixel for pixel.
class ComparingPainter : public app::FramePainter {
 public:
  ComparingPainter(render::Renderer& tracked, SDL_Renderer* target)
      : tracked_(tracked), target_(target) {
    std::string error;
    whole_ = render::Renderer::Create(target, &error);
    EXPECT_TRUE(whole_) << error;
    whole_->SmoothEdgesForWindow();
    whole_->SetDamageTracking(false);
  }

  void Draw(engine::Engine& engine, int width, int height) override {
    if (!whole_) return;
    tracked_.Draw(engine, width, height);
    const double share = render::Renderer::LastFrameCounts().RedrawnShare();
    Read(width, height, trackedPixels_);
    whole_->Draw(engine, width, height);
    Read(width, height, wholePixels_);
    ++frames_;
    if (share < 0.25) ++smallFrames_;
    for (size_t i = 0; i < trackedPixels_.size(); ++i) {
      const int off = Off(trackedPixels_[i], wholePixels_[i]);
      if (off <= kRounding) continue;
      if (wrongFrames_++ == 0)
        firstWrong_ =
            fmt::format("frame {}: pixel ({}, {}) is {:08x}, drawn whole {:08x}", frames_,
                        int(i) % width, int(i) / width, trackedPixels_[i], wholePixels_[i]);
      break;
    }
  }
  bool SaveScreenshot(const std::filesystem::path&, std::string* error) override {
    *error = "no pictures here";
    return false;
  }

  static constexpr int kRounding = 2;
  int frames_ = 0, smallFrames_ = 0, wrongFrames_ = 0;
  std::string firstWrong_;

 private:
  // The largest difference of one channel between two pixels.
  static int Off(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
      most = std::max(most, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return most;
  }
  void Read(int width, int height, std::vector<uint32_t>& out) {
    out.assign(size_t(width) * size_t(height), 0);
    ASSERT_EQ(
        SDL_RenderReadPixels(target_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), width * 4), 0)
        << SDL_GetError();
  }

  render::Renderer& tracked_;
  SDL_Renderer* target_;
  std::unique_ptr<render::Renderer> whole_;
  std::vector<uint32_t> trackedPixels_, wholePixels_;
};

TEST(PartialRedrawTest, EveryFrameMatchesAWholeRedrawWhileMostRedrawLittle) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  test::PicturedGame game;
  std::string error;
  ASSERT_TRUE(game.Open(kWidth, kHeight, 1, 1797940800000, &error)) << error;
  app::RegisterAdsCommands();
  game.Store().SetInt("SecondPlay", 1);
  ComparingPainter painter(game.GameRenderer(), game.Target());
  ASSERT_TRUE(game.Start(false, 60, &error, &painter)) << error;
  const app::Script::Result r = game.Run(
      "wait 1\ntap addMoneyButton\ntap addMoneyButton\nwait 0.5\n"
      "tap tab_5\nwait 0.3\nwheel scrollRectMiddlePanel -4\nwait 0.3\n"
      "drag scrollRectMiddlePanel 0 120 0.3\nwait 0.3\n"
      "tap settings_bt\nwait 0.5\ntap settings_bt\nwait 0.5\n"
      "tap luckySpin_bt\nwait 0.6\ntap spin_bt\nwait 1\n",
      "partial.txt");
  ASSERT_EQ(r.status, app::Script::Status::Finished) << r.message;
  EXPECT_EQ(painter.wrongFrames_, 0) << painter.firstWrong_;
  ASSERT_GT(painter.frames_, 300);
  // The gun turns on every frame, the rest of the window mostly does not.
  EXPECT_GT(painter.smallFrames_, painter.frames_ / 2)
      << painter.smallFrames_ << " of " << painter.frames_ << " frames redrew under a quarter";
  game.Close();
}

}  // namespace
}  // namespace vk::golden
