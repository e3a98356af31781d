#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"

// What the game asks of the device beyond the screen: opening an address in the browser, the
// share sheet, the clipboard and whether a network is there. Every reach outside the process goes
// through a replaceable hook, so tests see exactly what would have been done and nothing starts.
namespace vk::sdk {

class Device {
 public:
  // Opens an http or https address in the browser. "www.example.com" gets "https://". Anything
  // else (another scheme, control characters, an empty text) is refused with a log line and
  // returns false. The browser is started through `xdg-open` with an argument vector, never a
  // shell, so nothing in the address is ever interpreted as a command.
  static bool OpenUrl(std::string_view url);
  // The address OpenUrl would open, or nothing when it refuses.
  static std::optional<std::string> NormaliseUrl(std::string_view url);

  // The share sheet of a desktop: the text goes to the clipboard and a toast says so.
  static void ShareText(std::string_view text);
  // What the toast of a copy says: a key of the translation table, which the screen shows in the
  // player's language.
  static constexpr const char* kCopiedToast = "copied_to_clipboard";

  // Puts text on the clipboard with the same toast, for what is copied rather than shared.
  static void CopyText(std::string_view text);
  // Puts text on the clipboard quietly, as another program would (scripts stand for one).
  static void PutClipboard(std::string_view text);
  // What a paste gives: the system clipboard where the window reads it, else what was put.
  static std::string ReadClipboard();

  // Whether the device has a way out: a default route in the system's routing table, unless a
  // run forced the answer (--network on|off).
  static bool IsNetworkReachable();
  static void ForceNetwork(std::optional<bool> reachable) { forcedNetwork_ = reachable; }

  // Hooks. The window installs a clipboard writer, the main screen shows the toasts; tests
  // replace the launcher.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
  static inline Launcher launcher;  // empty: the real xdg-open
  static inline std::function<void(const std::string&)> clipboardWriter;
  static inline std::function<std::optional<std::string>()> clipboardReader;
  static inline engine::Event<const std::string&> onToast;
  // The path of the routing table read by IsNetworkReachable (tests point it at a fixture).
  static inline std::string routeTable = "/proc/net/route";

  // What was opened and shared since the last reset, for tests and scripts.
  static const std::vector<std::string>& OpenedUrls() { return opened_; }
  static const std::vector<std::string>& SharedTexts() { return shared_; }
  static const std::string& Clipboard() { return clipboard_; }

  // The advertising identifier: a random id made once per install and kept in
  // `advertisingIdFile` (the data dir, so a prestige reset keeps it; empty: kept for the process
  // only). As on a phone it is not there at once: the answer comes a few frames after the ask,
  // from the engine's frame.
  static constexpr int kAdvertisingIdDelayFrames = 3;
  static void RequestAdvertisingIdentifier(std::function<void(const std::string&)> onAnswer);
  static inline std::filesystem::path advertisingIdFile;
  // Where a new identifier's bits come from: the system's random device unless a test sets one.
  // Never the game's seeded source: an identifier must differ between installs whatever the
  // seed, and making one must not shift what the game draws.
  static inline std::function<uint64_t()> idBits;

  // The system language from the locale environment (LC_ALL, LC_MESSAGES, LANG), by name:
  // "Chinese", "ChineseSimplified", "ChineseTraditional", "English", ... ("Unknown" when unset).
  static std::string SystemLanguage();
  static std::string LanguageOfLocale(std::string_view locale);
  static void ForceSystemLanguage(std::optional<std::string> language) {
    forcedLanguage_ = std::move(language);
  }

  // Forgets what was opened and shared. The hooks and the forced network answer stay: they belong
  // to the run, not to a scene.
  static void ResetStatics();

 private:
  static bool SpawnDetached(const std::vector<std::string>& argv);

  static inline std::vector<std::string> opened_;
  static inline std::vector<std::string> shared_;
  static inline std::string clipboard_;
  static inline std::optional<bool> forcedNetwork_;
  static inline std::optional<std::string> forcedLanguage_;
  static inline std::string advertisingId_;
};

// True when a routing table in the /proc/net/route format holds a default route (destination
// 00000000) on an interface that is up.
bool HasDefaultRoute(std::string_view routeTableText);

}  // namespace vk::sdk
