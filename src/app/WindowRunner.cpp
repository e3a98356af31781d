#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include "app/Runner.h"
#include "app/WindowLoop.h"
#include "app/WindowPlace.h"
#include "device/ScreenshotMaker.h"
#include "platform/audio/MixerAudio.h"
#include "platform/engine/Quality.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"

namespace vk::app {
namespace {

constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
constexpr int kMinimumWidth = 360;
constexpr int kMinimumHeight = 640;

// Whether a GPU could draw for us: the kernel offers a render node for each one. Without one,
// any GL there is rasterises on the CPU.
bool GpuPresent() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().starts_with("renderD")) return true;
  return false;
}

// Where no GPU draws, SDL's own software renderer on the window's framebuffer. A GL that
// rasterises on the CPU needs its shader compiler in memory (about 60 MB) and worker threads,
// and presenting the picture the renderer keeps between frames costs it a full textured copy,
// where the framebuffer takes a memory copy. The player may still choose a renderer through
// SDL_RENDER_DRIVER ("software" means this one, with a GPU or without).
SDL_Renderer* SoftwareRendererWithoutGpu(SDL_Window* window) {
  const char* chosen = std::getenv("SDL_RENDER_DRIVER");
  if (chosen ? std::string_view(chosen) != "software" : GpuPresent()) return nullptr;
  // Set before the window's surface is first made: otherwise SDL builds that surface on a GL
  // texture, and loads the GL anyway.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  return renderer;
}

class RendererPainter : public FramePainter {
 public:
  explicit RendererPainter(std::unique_ptr<render::Renderer> renderer)
      : renderer_(std::move(renderer)) {}
  void Draw(engine::Engine& engine, int pixelWidth, int pixelHeight) override {
    renderer_->Draw(engine, pixelWidth, pixelHeight);
  }
  bool SaveScreenshot(const std::filesystem::path& png, std::string* error) override {
    return renderer_->SaveScreenshot(png, error);
  }
  void PictureLost() override { renderer_->Invalidate(); }
  bool LastDrawChanged() const override { return renderer_->LastFrameChanged(); }
  void Present(SDL_Renderer*) override { renderer_->Present(); }

 private:
  std::unique_ptr<render::Renderer> renderer_;
};

// Owns SDL from the first call to SDL_Init to SDL_Quit, so every way out closes it.
class SdlWindowRunner : public Runner {
 public:
  ~SdlWindowRunner() override {
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool Open(std::string* error) {
    // The stop signals are the game's own: they save before leaving, SDL's would not.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const std::string_view wanted = chosen ? chosen : "";
    // No compositor can be reached without a runtime dir, and asking for one anyway prints a
    // line of noise before ours.
    if (wanted.empty() && !std::getenv("XDG_RUNTIME_DIR"))
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm,offscreen");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail(error);
    if (const char* driver = SDL_GetCurrentVideoDriver(); !Requested(driver, wanted)) {
      *error = fmt::format(
          "cannot open a window: no display (SDL found only its {} driver); use --headless",
          driver);
      return false;
    }
    // Hidden until Run puts it where it belongs: the data dir, which remembers that, is not
    // known yet, and a window that jumps after it appears looks broken.
    window_ = SDL_CreateWindow("Voskara", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kDefaultWidth, kDefaultHeight,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window_) return Fail(error);
    // Below this the smallest labels would fall under 10 px and the buttons under a fingertip.
    SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
    SetIcon();
    renderer_ = SoftwareRendererWithoutGpu(window_);
    if (!renderer_)
      renderer_ =
          SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
      log::Warn("no accelerated renderer ({}); drawing in software", SDL_GetError());
      renderer_ =
          SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    }
    if (!renderer_) return Fail(error);
    std::string why;
    auto renderer = render::Renderer::Create(renderer_, &why);
    if (!renderer) {
      *error = fmt::format("cannot open a window: {}; use --headless", why);
      return false;
    }
    if (!render::CanOpenFonts(&why)) {
      // A game of blank labels is no game; a player started from a menu never sees stderr.
      *error = fmt::format("cannot start: {}", why);
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Voskara", error->c_str(), window_);
      return false;
    }
    renderer->InstallTextMeasurer();
    renderer->SmoothEdgesForWindow();
    const int smoothing = renderer->Supersampling();
    // A new player starts at a level this machine draws without effort.
    engine::QualitySettings::machineDefault = smoothing > 1
                                                  ? engine::QualitySettings::kDefault
                                                  : engine::QualitySettings::kNoSupersampling;
    painter_ = std::make_unique<RendererPainter>(std::move(renderer));
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    log::Info("window on video driver {}, renderer {}, drawn at {}x", SDL_GetCurrentVideoDriver(),
              info.name ? info.name : "?", smoothing);
    return true;
  }

  void ShowError(const std::string& text) override {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Voskara", text.c_str(), window_);
  }

  RunOutcome Run(engine::Engine& engine, const RunPlan& plan) override {
    Place(plan.windowPlaceFile);
    SDL_ShowWindow(window_);
    audio::Audio::Set(audio::MixerAudio::Open());
    RunOutcome outcome;
    {
      WindowLoop loop(engine, plan.seconds, window_, renderer_, *painter_);
      loop.PaceFrames(true);
      // A player's window rests while nothing on it moves; a script counts its own frames.
      loop.SleepWhenStill(plan.script == nullptr);
      device::ScreenshotMaker::capture = [&loop](const std::filesystem::path& file,
                                                 std::string* error) {
        return loop.Screenshot(file, error);
      };
      outcome = RunOn(loop, plan);
      device::ScreenshotMaker::capture = nullptr;
    }
    // The mixer goes before SDL does, and the game's sounds go with it.
    audio::Audio::Set(nullptr);
    KeepPlace(plan.windowPlaceFile);
    return outcome;
  }

 private:
  // SDL falls back to drivers that show nothing when there is no display; a game nobody can see
  // or close would run forever, so those count only when asked for by name.
  static bool Requested(std::string_view driver, std::string_view wanted) {
    if (driver != "offscreen" && driver != "dummy") return true;
    return wanted.find(driver) != std::string_view::npos;
  }

  // The displays' usable areas. The offscreen driver has no screen to fit: a large one stands in,
  // unless VOSKARA_DISPLAY (WIDTHxHEIGHT) names the screen to act as, for tests of the fit.
  static std::vector<DisplayArea> Displays() {
    std::vector<DisplayArea> out;
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen" || driver == "dummy") {
      DisplayArea area{0, 0, 4096, 4096};
      if (const char* named = std::getenv("VOSKARA_DISPLAY"))
        if (std::sscanf(named, "%dx%d", &area.width, &area.height) != 2 || area.width <= 0 ||
            area.height <= 0)
          area = {0, 0, 4096, 4096};
      out.push_back(area);
      return out;
    }
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect r{};
      if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
        out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
  }

  void Place(const std::filesystem::path& file) {
    const auto displays = Displays();
    if (displays.empty()) return;
    std::string why;
    std::optional<WindowPlace> place;
    if (!file.empty()) {
      place = LoadWindowPlace(file, displays, kMinimumWidth, kMinimumHeight, &why);
      if (!place && !why.empty()) log::Warn("window place in {} ignored: {}", file.string(), why);
    }
    if (!place)
      place =
          FitWindow(displays.front(), kDefaultWidth, kDefaultHeight, kMinimumWidth, kMinimumHeight);
    SDL_SetWindowSize(window_, place->width, place->height);
    SDL_SetWindowPosition(window_, place->x, place->y);
    if (place->maximized) SDL_MaximizeWindow(window_);
    placed_ = *place;
  }

  void KeepPlace(const std::filesystem::path& file) {
    if (file.empty()) return;
    WindowPlace place = placed_;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    place.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    // A maximised or full-screen window keeps the size it comes back to, not the screen's.
    if (!place.maximized && !(flags & SDL_WINDOW_FULLSCREEN_DESKTOP)) {
      SDL_GetWindowPosition(window_, &place.x, &place.y);
      SDL_GetWindowSize(window_, &place.width, &place.height);
    }
    std::string why;
    if (!SaveWindowPlace(file, place, &why)) log::Warn("window place not kept: {}", why);
  }

  // The icon drawn at build time: beside the binary in a build tree, under share/icons when
  // installed. Without one the desktop shows its own, which costs the player nothing.
  void SetIcon() {
    const std::filesystem::path exe = engine::resources::ExecutableDir();
    for (const std::filesystem::path& file :
         {exe / "icons" / "voskara-64.png",
          exe.parent_path() / "share" / "icons" / "hicolor" / "64x64" / "apps" / "voskara.png"}) {
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      if (SDL_Surface* icon = IMG_Load(file.c_str())) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
        log::Info("window icon {}", file.string());
        return;
      }
      log::Warn("window icon {}: {}", file.string(), IMG_GetError());
    }
  }

  static bool Fail(std::string* error) {
    *error = fmt::format("cannot open a window: {}; use --headless", SDL_GetError());
    return false;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<FramePainter> painter_;
  WindowPlace placed_;
};

}  // namespace

std::unique_ptr<Runner> MakeWindowRunner(std::string* error) {
  auto runner = std::make_unique<SdlWindowRunner>();
  if (!runner->Open(error)) return nullptr;
  return runner;
}

}  // namespace vk::app
