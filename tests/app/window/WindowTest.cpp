/*
 * Checks the windowed program at two levels. The program tests run the built game as a child
 * process under chosen environment variables and a temporary data directory, then judge it by its
 * exit code, error text, log, stored window place and screenshots. The input tests feed SDL events
 * straight into the translator and read the engine's input state. The loop tests own a hidden
 * offscreen window, push events onto SDL's queue and call Step, so one Step handles whatever was
 * queued since the last one. A fake painter and a counting clock stand in for drawing and time,
 * which makes frame counts and elapsed time exact.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>

#include <SDL.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "AppTestSupport.h"
#include "app/Script.h"
#include "app/SdlInput.h"
#include "app/WindowLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiFixture.h"

namespace vk::app {
namespace {

using engine::Key;
using engine::Vector2;

// SDL's offscreen driver opens windows without a display server, and the dummy audio driver needs
// no sound device, so the child processes run on a bare machine.
const test::EnvChanges kOffscreen = {{"SDL_VIDEODRIVER", "offscreen"},
                                     {"SDL_AUDIODRIVER", "dummy"}};

// Width and height from a PNG's header; {0, 0} when the file is not a PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  // A file shorter than 24 bytes sets the stream's fail state, so it ends here together with files
  // that lack the PNG letters.
  if (!in || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return {0, 0};
  // PNG stores its numbers with the highest byte first. Width starts at byte 16, after the 8-byte
  // signature and the header chunk's length and type, and height follows at byte 20. For example
  // 00 00 02 1C gives 2 * 256 + 28 = 540.
  const auto word = [&](size_t at) {
    return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 |
           uint32_t(head[at + 3]);
  };
  return {word(16), word(20)};
}

// The data directory starts out absent, so no stored place can influence the size expected here.
TEST(WindowProgramTest, ScriptScreenshotInTheWindowIsTheWindowsSize) {
  const test::TempDir dir;
  const auto script = dir.Path() / "shot.txt";
  const auto png = dir.Path() / "OUT.png";
  test::WriteFile(script, fmt::format("wait 1\nscreenshot {}\nquit\n", png.string()));
  const auto r = test::RunVoskara(
      {"--script", script.string(), "--data-dir", (dir.Path() / "data").string()}, kOffscreen);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(PngSize(png), (std::pair<uint32_t, uint32_t>{540, 960}));
}

// The first window fits a laptop's screen whole, in the game's shape; the place a run leaves is
// where the next one opens, unless the file holds something that cannot be right on this screen.
TEST(WindowProgramTest, TheWindowFitsTheScreenAndComesBackWhereItWas) {
  const test::TempDir dir;
  const auto script = dir.Path() / "shot.txt";
  const auto png = dir.Path() / "OUT.png";
  const auto data = dir.Path() / "data";
  test::WriteFile(script, fmt::format("wait 0.2\nscreenshot {}\nquit\n", png.string()));
  // The runs share one data directory on purpose: the window.json one run leaves is what the next
  // one reads. The check on the exit code is an EXPECT because gtest's ASSERT returns without a
  // value, which a lambda that returns a size cannot do.
  const auto run = [&](const std::string& display) {
    test::EnvChanges env = kOffscreen;
    env["VOSKARA_DISPLAY"] = display;
    const auto r =
        test::RunVoskara({"--script", script.string(), "--data-dir", data.string()}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return PngSize(png);
  };
  using Size = std::pair<uint32_t, uint32_t>;
  // The expected height is 56 pixels less than the screen's, 768 - 56 = 712, and the width keeps
  // the 9:16 shape rounded down: 712 * 9 / 16 = 400.5, so 400. The 1280x800 case below follows the
  // same sums: 744 and 418.
  EXPECT_EQ(run("1366x768"), (Size{400, 712}));
  const nlohmann::json kept = nlohmann::json::parse(test::ReadFile(data / "window.json"));
  EXPECT_EQ(kept["height"], 712);
  EXPECT_EQ(kept["maximized"], false);

  // A size the fitting would not produce on either screen, so getting 450x800 back shows that the
  // file was used.
  test::WriteFile(data / "window.json",
                  R"({"x": 100, "y": 80, "width": 450, "height": 800, "maximized": false})");
  EXPECT_EQ(run("1920x1080"), (Size{450, 800}));
  // Too tall for the screen it is now on, or not a place at all: fitted afresh.
  EXPECT_EQ(run("1366x768"), (Size{400, 712}));
  // The closing brace is left out, so this is not valid JSON at all, besides the width being a
  // word. The run must still succeed and fit the window to the screen.
  test::WriteFile(data / "window.json", "{\"width\": \"wide\"");
  EXPECT_EQ(run("1280x800"), (Size{418, 744}));
}

// Without a GPU the window draws in memory on SDL's software renderer, and loads no GL; a
// renderer the player names through SDL's own setting still wins.
TEST(WindowProgramTest, WithoutAGpuTheWindowDrawsInMemoryUnlessThePlayerChoosesARenderer) {
  // With an error code the iterator does not throw when the directory is absent; it compares equal
  // to the end and the loop is skipped. A renderD entry is a GPU's render node, and with one
  // present the software renderer is not the expected choice.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().starts_with("renderD"))
      GTEST_SKIP() << "this machine has a GPU: " << entry.path();
  const test::TempDir dir;
  const auto script = dir.Path() / "shot.txt";
  const auto png = dir.Path() / "OUT.png";
  test::WriteFile(script, fmt::format("wait 0.5\nscreenshot {}\nquit\n", png.string()));
  const auto run = [&](const test::EnvChanges& env, const char* log) {
    const auto r =
        test::RunVoskara({"--script", script.string(), "--data-dir", (dir.Path() / "data").string(),
                          "--log", (dir.Path() / log).string()},
                         env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return test::ReadFile(dir.Path() / log);
  };
  test::EnvChanges env = kOffscreen;
  // An empty optional takes the variable out of the child's environment, so a renderer set in the
  // shell that runs the tests cannot decide the first run.
  env["SDL_RENDER_DRIVER"] = std::nullopt;
  const std::string own = run(env, "own.log");
  EXPECT_NE(own.find("renderer software, drawn at 1x"), std::string::npos) << own;
  EXPECT_EQ(PngSize(png), (std::pair<uint32_t, uint32_t>{540, 960}));
  env["SDL_RENDER_DRIVER"] = "opengl";
  const std::string chosen = run(env, "chosen.log");
  // By now the software half has been checked; only the choice of OpenGL depends on what the
  // machine offers.
  if (chosen.find("no accelerated renderer") != std::string::npos)
    GTEST_SKIP() << "no GL to choose here";
  EXPECT_NE(chosen.find("renderer opengl"), std::string::npos) << chosen;
}

TEST(WindowProgramTest, WithoutADisplayItSaysSoAndTouchesNothing) {
  const test::TempDir dir;
  const auto data = dir.Path() / "data";
  // SDL knows no video driver by this name, so video cannot start. The data directory must still
  // be absent afterwards, which means the failure has to come before anything is stored.
  const auto r =
      test::RunVoskara({"--data-dir", data.string()}, {{"SDL_VIDEODRIVER", "no-such-display"}});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(test::IsOneErrorLine(r.err)) << r.err;
  EXPECT_NE(r.err.find("cannot open a window: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("; use --headless"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(data));
}

TEST(WindowProgramTest, AnInvisibleFallbackWindowCountsAsNoDisplay) {
  const test::TempDir dir;
  const auto data = dir.Path() / "data";
  // No driver is named and the variables that lead to an X11 or Wayland display are taken out, so
  // SDL is left to pick for itself. Whatever it falls back to, the program must end with the same
  // exit code as when no driver loads.
  const auto r = test::RunVoskara({"--data-dir", data.string()},
                                  {{"SDL_VIDEODRIVER", std::nullopt},
                                   {"DISPLAY", std::nullopt},
                                   {"WAYLAND_DISPLAY", std::nullopt},
                                   {"XDG_RUNTIME_DIR", std::nullopt},
                                   {"SDL_AUDIODRIVER", "dummy"}},
                                  20000);
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_TRUE(test::IsOneErrorLine(r.err)) << r.err;
  EXPECT_NE(r.err.find("voskara: cannot open a window: no display"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(data));
}

// The fonts are the ones the desktop's font configuration names, wherever it keeps them; Debian's
// own paths are only the fallback.
TEST(WindowProgramTest, FontsAreFoundThroughTheFontConfiguration) {
  const test::TempDir dir;
  const auto fonts = dir.Path() / "fonts";
  std::filesystem::create_directories(fonts);
  // The copy gets a file name unlike the font's own, so the log line expected below can only come
  // from a lookup by the name inside the font, not by file name.
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             fonts / "latin-regular.ttf");
  const auto config = dir.Path() / "fonts.conf";
  test::WriteFile(config, fmt::format("<?xml version=\"1.0\"?>\n<fontconfig><dir>{}</dir>"
                                      "<cachedir>{}</cachedir></fontconfig>\n",
                                      fonts.string(), (dir.Path() / "cache").string()));
  const auto script = dir.Path() / "s.txt";
  test::WriteFile(script, "wait 0.2\nquit\n");
  const auto log = dir.Path() / "log.txt";
  test::EnvChanges env = kOffscreen;
  // Fontconfig reads this file in place of the system's configuration, so the temporary directory
  // is the only one it lists. That is why the Noto family, which is not in it, has to come from
  // the fallback path.
  env["FONTCONFIG_FILE"] = config.string();
  const auto r = test::RunVoskara({"--script", script.string(), "--log", log.string(), "--data-dir",
                                   (dir.Path() / "data").string()},
                                  env);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string text = test::ReadFile(log);
  EXPECT_NE(text.find("fonts: DejaVuSans from " + (fonts / "latin-regular.ttf").string()),
            std::string::npos)
      << text;
  // A family the configuration does not know comes from where Debian installs it.
  EXPECT_NE(text.find("fonts: NotoSansCJK-JP from /usr/share/fonts/opentype/noto/"),
            std::string::npos)
      << text;
}

// The window carries the icon drawn at build time, the one the desktop entry names.
TEST(WindowProgramTest, TheWindowHasTheGamesIcon) {
  const test::TempDir dir;
  const auto script = dir.Path() / "s.txt";
  test::WriteFile(script, "wait 0.1\nquit\n");
  const auto log = dir.Path() / "log.txt";
  const auto r = test::RunVoskara({"--script", script.string(), "--log", log.string(), "--data-dir",
                                   (dir.Path() / "data").string()},
                                  kOffscreen);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string text = test::ReadFile(log);
  // The icon is looked for beside the binary under test, in its icons directory, so the expected
  // path follows the build directory.
  EXPECT_NE(text.find("window icon " + (std::filesystem::path(VOSKARA_BINARY).parent_path() /
                                        "icons" / "voskara-64.png")
                                           .string()),
            std::string::npos)
      << text;
}

TEST(WindowProgramTest, HeadlessScriptsStillCannotTakeScreenshots) {
  const test::TempDir dir;
  const auto script = dir.Path() / "shot.txt";
  test::WriteFile(script, fmt::format("screenshot {}\n", (dir.Path() / "x.png").string()));
  const auto r = test::RunVoskara(
      {"--headless", "--script", script.string(), "--data-dir", (dir.Path() / "data").string()});
  // The message carries the script's line number, here 1, and the run fails without leaving a
  // picture behind.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find(":1: screenshot: screenshots need a window (run without --headless)"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "x.png"));
}

TEST(SdlInputTest, KeysTheGameKnows) {
  // Several SDL codes may share one key: the keypad's Enter counts as Return, and the question
  // mark as the slash. Codes the game has no key for must give an empty optional, not some
  // neighbouring key.
  const std::vector<std::pair<SDL_Keycode, std::optional<Key>>> cases = {
      {SDLK_a, Key::A},
      {SDLK_m, Key::M},
      {SDLK_z, Key::Z},
      {SDLK_0, Key::Alpha0},
      {SDLK_9, Key::Alpha9},
      {SDLK_SPACE, Key::Space},
      {SDLK_ESCAPE, Key::Escape},
      {SDLK_RETURN, Key::Return},
      {SDLK_KP_ENTER, Key::Return},
      {SDLK_BACKSPACE, Key::Backspace},
      {SDLK_TAB, Key::Tab},
      {SDLK_LEFT, Key::Left},
      {SDLK_RIGHT, Key::Right},
      {SDLK_UP, Key::Up},
      {SDLK_DOWN, Key::Down},
      {SDLK_F1, Key::F1},
      {SDLK_SLASH, Key::Slash},
      {SDLK_QUESTION, Key::Slash},
      {SDLK_F2, std::nullopt},
      {SDLK_LSHIFT, std::nullopt},
  };
  for (const auto& [code, key] : cases) EXPECT_EQ(KeyFromSdl(code), key) << SDL_GetKeyName(code);
}

TEST(SdlInputTest, TheMouseIsTheFingerInLetterboxedCanvasUnits) {
  engine::Engine engine;
  FrameLoop loop(engine);
  SdlInput input;
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  // 1000 × 960: the canvas is 540 wide in the middle, so the bars are 230 pixels each.
  e.button.x = 230;
  e.button.y = 0;
  input.Handle(e, loop, 1000, 960);
  // Canvas units are half a pixel here, measured from the centre with y upwards. The left edge of
  // the canvas gives (230 - 500) * 2 = -540 and the top gives (480 - 0) * 2 = 960.
  EXPECT_EQ(engine.input.PointerPosition(), (Vector2{-540, 960}));
  EXPECT_TRUE(engine.input.PointerHeld());

  // The event is cleared first, so its button state says nothing is pressed; the finger stays down
  // only because the earlier press is remembered.
  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 500;
  e.motion.y = 480;
  input.Handle(e, loop, 1000, 960);
  EXPECT_EQ(engine.input.PointerPosition(), (Vector2{0, 0}));
  EXPECT_TRUE(engine.input.PointerHeld()) << "a drag keeps the finger down";

  e = {};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 500;
  e.button.y = 480;
  input.Handle(e, loop, 1000, 960);
  EXPECT_TRUE(engine.input.PointerHeld()) << "only the left button is the finger";
  e.button.button = SDL_BUTTON_LEFT;
  input.Handle(e, loop, 1000, 960);
  EXPECT_FALSE(engine.input.PointerHeld());
}

// Notes the application events a window sends.
struct AppEvents : engine::Component {
  // Kept in order of arrival, since the tests compare the sequence as well as the number of
  // events.
  std::vector<std::string> notes;
  void OnAppPause(bool p) override { notes.push_back(p ? "pause" : "unpause"); }
  void OnAppFocus(bool f) override { notes.push_back(f ? "focus" : "blur"); }
  void OnAppQuit() override { notes.push_back("quit"); }
};

// Counts what the game's frames see of a key: its presses, releases and frames held.
struct KeyWatch : engine::Component {
  engine::Key key = engine::Key::Escape;
  int downs = 0, ups = 0, held = 0;
  // Runs once per frame, so held counts frames, while downs and ups grow by at most one in a
  // frame. One frame can add to all three when a key is tapped within it.
  void Tick() override {
    const engine::Input& input = gameObject->GetEngine().input;
    downs += input.GetKeyDown(key) ? 1 : 0;
    ups += input.GetKeyUp(key) ? 1 : 0;
    held += input.GetKey(key) ? 1 : 0;
  }
};

struct FakePainter : FramePainter {
  std::vector<std::pair<int, int>> draws;
  std::vector<std::filesystem::path> shots;
  void Draw(engine::Engine&, int w, int h) override { draws.emplace_back(w, h); }
  // Reports success without writing a file, so a script carries on and the test only looks at the
  // path it asked for.
  bool SaveScreenshot(const std::filesystem::path& png, std::string*) override {
    shots.push_back(png);
    return true;
  }
};

// A real offscreen window and its software renderer, a fake painter and a clock that moves a
// sixtieth of a second per frame.
class WindowLoopTest : public ::testing::Test, protected ui::fixture::UiFixture {
 protected:
  // The drivers must be set before SDL_Init reads them in SetUp. Once for the suite is enough, and
  // the old values come back at its end so that later tests in the same process see their own
  // environment.
  static void SetUpTestSuite() {
    Save("SDL_VIDEODRIVER", "offscreen", saved_[0]);
    Save("SDL_AUDIODRIVER", "dummy", saved_[1]);
  }
  static void TearDownTestSuite() {
    Restore("SDL_VIDEODRIVER", saved_[0]);
    Restore("SDL_AUDIODRIVER", saved_[1]);
  }
  void SetUp() override {
    // A failed ASSERT leaves SetUp early, but gtest still calls TearDown, which is why the
    // pointers start as null and are checked there.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    window = SDL_CreateWindow("test", 0, 0, 540, 960, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    // Creating the window queues events of its own. Pumping first brings in those still waiting in
    // the system, then the flush drops them all, so each test sees only the events it pushes.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    events = engine.CreateObject("events")->AddComponent<AppEvents>();
    // The loop is built last because it needs the window and renderer. Its clock counts 1, 2, 3 at
    // 60 ticks a second, so each reading is a sixtieth of a second after the one before, however
    // slow the machine is.
    loop.emplace(engine, std::nullopt, window, renderer, painter,
                 FrameClock{[this] { return ++ticks; }, 60});
  }
  void TearDown() override {
    // The loop holds the window and renderer it was given, so it goes first; then the renderer
    // before its window, and SDL itself last.
    loop.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  // The old value is copied into a string before setenv, which may invalidate the pointer from
  // getenv. A variable that was not set leaves the optional empty, and Restore then removes it
  // instead of setting it to an empty text.
  static void Save(const char* name, const char* value, std::optional<std::string>& saved) {
    if (const char* old = std::getenv(name)) saved = old;
    setenv(name, value, 1);
  }
  static void Restore(const char* name, const std::optional<std::string>& saved) {
    if (saved)
      setenv(name, saved->c_str(), 1);
    else
      unsetenv(name);
  }

  // Fills the button part of the event, so it suits presses and releases but not motion. SDL
  // copies the event into its queue, so the local may go out of scope; the Step that follows is
  // what handles it.
  void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(window);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  // Expects a fresh loop with the closing event already queued, since it checks that no frame has
  // been played. The Step that meets the event still returns true; the next one returns false, and
  // only then is the reason for the end read. Leave sends pause, blur and quit in that order.
  void ExpectTheRunEndsAsAQuit() {
    ASSERT_TRUE(loop->Step());
    EXPECT_EQ(engine.FrameCount(), 0) << "the frame the window closed in is not played";
    EXPECT_FALSE(loop->Step());
    EXPECT_EQ(loop->Why(), FrameLoop::End::Quit);
    EXPECT_TRUE(loop->Leave());
    EXPECT_EQ(events->notes, (std::vector<std::string>{"pause", "blur", "quit"}));
  }

  // The first entry is the video driver and the second the audio driver. They are static because
  // the suite's set-up and tear-down run without a test object.
  static inline std::array<std::optional<std::string>, 2> saved_;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  FakePainter painter;
  uint64_t ticks = 0;
  AppEvents* events = nullptr;
  std::optional<WindowLoop> loop;
};

TEST_F(WindowLoopTest, AClickAtTheWindowsCentreClicksTheButtonThere) {
  ui::Button* button = Box("button", nullptr, {0, 0}, {300, 100})->AddComponent<ui::Button>();
  ui::EventSystem::Install(engine);
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });

  // Pixel (270, 480) is the middle of the 540x960 window and so the canvas origin, where the
  // button lies. Press and release go in separate steps so that the pressed state can be seen
  // between them.
  Mouse(SDL_MOUSEBUTTONDOWN, 270, 480);
  ASSERT_TRUE(loop->Step());
  EXPECT_EQ(engine.input.PointerPosition(), (Vector2{0, 0}));
  EXPECT_TRUE(engine.input.PointerHeld());
  EXPECT_TRUE(button->IsPressed());
  Mouse(SDL_MOUSEBUTTONUP, 270, 480);
  ASSERT_TRUE(loop->Step());
  EXPECT_EQ(clicks, 1);

  // The engine stepped the clock's frames and drew each at the window's pixel size.
  EXPECT_EQ(engine.FrameCount(), 2);
  EXPECT_NEAR(loop->ElapsedSeconds(), 2.0 / 60.0, 1e-9);
  EXPECT_EQ(painter.draws, (std::vector<std::pair<int, int>>(2, {540, 960})));
  EXPECT_EQ(engine.screen.width, 540);
  EXPECT_EQ(engine.screen.height, 960);
}

TEST_F(WindowLoopTest, KeysAreHeldFromDownToUp) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&e);
  ASSERT_TRUE(loop->Step());
  EXPECT_TRUE(engine.input.GetKey(Key::Escape));
  // Only the type changes; the key code set above stays in the event.
  e.type = SDL_KEYUP;
  SDL_PushEvent(&e);
  ASSERT_TRUE(loop->Step());
  EXPECT_FALSE(engine.input.GetKey(Key::Escape));
}

// A key pressed and let go before the next frame (a quick tap, a slow frame) reaches the game
// as one press, one release and a frame held; a held key still reads as one press.
TEST_F(WindowLoopTest, AKeyTappedWithinOneFrameIsNotLost) {
  auto* watch = engine.CreateObject("watch")->AddComponent<KeyWatch>();
  SDL_Event e{};
  e.key.keysym.sym = SDLK_ESCAPE;
  ASSERT_TRUE(loop->Step());
  // Both events are queued before the next Step, so a single frame has to deal with the press and
  // the release together.
  e.type = SDL_KEYDOWN;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  SDL_PushEvent(&e);
  ASSERT_TRUE(loop->Step());
  EXPECT_EQ(watch->downs, 1);
  EXPECT_EQ(watch->ups, 1);
  EXPECT_EQ(watch->held, 1);
  ASSERT_TRUE(loop->Step());
  EXPECT_EQ(watch->downs, 1) << "one tap, one press";
  EXPECT_EQ(watch->held, 1);

  e.type = SDL_KEYDOWN;
  SDL_PushEvent(&e);
  // Three frames pass with no new event, which must add three to held but only one to downs.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop->Step());
  e.type = SDL_KEYUP;
  SDL_PushEvent(&e);
  ASSERT_TRUE(loop->Step());
  ASSERT_TRUE(loop->Step());
  EXPECT_EQ(watch->downs, 2);
  EXPECT_EQ(watch->ups, 2);
  // One frame from the tap and three from the long press. The frame in which the long press is
  // released does not count as held.
  EXPECT_EQ(watch->held, 1 + 3);
}

TEST_F(WindowLoopTest, FocusAndMinimisingReachTheGameOnceEach) {
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  ASSERT_TRUE(loop->Step());
  // Focus was already gone when the window was minimised, so minimising adds a pause but no second
  // blur.
  EXPECT_EQ(events->notes, (std::vector<std::string>{"blur", "pause"}));

  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_TRUE(loop->Step());
  EXPECT_EQ(events->notes, (std::vector<std::string>{"blur", "pause", "unpause", "focus"}));

  // Minimised while it had focus: it loses that too.
  events->notes.clear();
  // No focus event is pushed this time; the blur expected after the pause has to come from the
  // minimising itself.
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  ASSERT_TRUE(loop->Step());
  EXPECT_EQ(events->notes, (std::vector<std::string>{"pause", "blur"}));
}

TEST_F(WindowLoopTest, TheCloseButtonEndsTheLoopAsAQuit) {
  // SDL adds a quit event of its own when a user closes the last window, but not for an event
  // pushed by hand, so the close event alone has to end the run here.
  WindowEvent(SDL_WINDOWEVENT_CLOSE);
  ExpectTheRunEndsAsAQuit();
}

TEST_F(WindowLoopTest, SdlQuitEndsTheLoopAsAQuit) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  ExpectTheRunEndsAsAQuit();
}

TEST_F(WindowLoopTest, ScriptScreenshotsDrawTheCurrentFrameFirst) {
  const Script script = Script::FromText("wait 0.04\nscreenshot a.png\n", "t.txt");
  // At 60 frames a second 0.04 s is 2.4 frames, so the wait plays three. The screenshot draws once
  // more without playing a frame, which makes four draws against a frame count of three.
  const Script::Result r = script.Run(*loop);
  EXPECT_EQ(r.status, Script::Status::Finished) << r.message;
  EXPECT_EQ(engine.FrameCount(), 3);
  EXPECT_EQ(painter.shots, (std::vector<std::filesystem::path>{"a.png"}));
  EXPECT_EQ(painter.draws.size(), 4u);
}

}  // namespace
}  // namespace vk::app
