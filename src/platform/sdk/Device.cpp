/*
 * Serves the game's requests to the desktop: opening web addresses, copying and sharing text,
 * checking for a network, naming the system language and handing out an advertising identifier.
 * OpenUrl passes its text through NormaliseUrl and then starts xdg-open as a separate process,
 * unless a launcher hook takes its place. A forced network or language answer wins over what the
 * system says. The identifier arrives later, from a temporary engine system that looks in memory,
 * then in the file, and makes a new one last.
 */
#include "platform/sdk/Device.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

#include <fmt/format.h>

#include <sstream>
#include "platform/engine/EngineCore.h"

#include "platform/log/Log.h"
#include "platform/prefs/Files.h"
#include "platform/web/WebClient.h"

// POSIX leaves this declaration to the program. SpawnDetached passes it on so that the child gets
// the game's own environment.
extern char** environ;

namespace vk::sdk {

std::optional<std::string> Device::NormaliseUrl(std::string_view url) {
  while (!url.empty() && (url.front() == ' ' || url.front() == '\t')) url.remove_prefix(1);
  while (!url.empty() && (url.back() == ' ' || url.back() == '\t')) url.remove_suffix(1);
  if (url.empty()) return std::nullopt;
  for (const char c : url) {
    // Where char is signed, the bytes of a UTF-8 letter are negative and would pass for control
    // characters. Unsigned, they lie above 0x7f and are let through.
    const auto u = static_cast<unsigned char>(c);
    // Control characters and spaces have no place in an address a player can tap; a browser
    // would be handed something other than what the label showed.
    if (u <= 0x20 || u == 0x7f) return std::nullopt;
  }
  std::string out;
  if (web::StartsWithNoCase(url, "https://") || web::StartsWithNoCase(url, "http://")) {
    out = std::string(url);
  } else if (web::StartsWithNoCase(url, "www.")) {
    out = "https://" + std::string(url);
  } else {
    return std::nullopt;
  }
  const size_t schemeEnd = out.find("://") + 3;
  if (schemeEnd >= out.size()) return std::nullopt;
  return out;
}

bool Device::OpenUrl(std::string_view url) {
  const auto address = NormaliseUrl(url);
  if (!address) {
    log::Warn("device: refused to open an address that is not http or https");
    return false;
  }
  // Noted before the launch, so OpenedUrls also lists an address whose browser failed to start,
  // but not a refused one.
  opened_.push_back(*address);
  const std::vector<std::string> argv{"xdg-open", *address};
  const bool started = launcher ? launcher(argv) : SpawnDetached(argv);
  if (!started) log::Warn("device: could not start xdg-open");
  return started;
}

void Device::ShareText(std::string_view text) {
  // This entry in SharedTexts is what sets a share apart from CopyText.
  shared_.emplace_back(text);
  clipboard_ = std::string(text);
  if (clipboardWriter) clipboardWriter(clipboard_);
  onToast.Invoke(std::string(kCopiedToast));
}

void Device::CopyText(std::string_view text) {
  PutClipboard(text);
  onToast.Invoke(std::string(kCopiedToast));
}

void Device::PutClipboard(std::string_view text) {
  // The process keeps its own copy even with no writer installed, so that ReadClipboard has
  // something to fall back on.
  clipboard_ = std::string(text);
  if (clipboardWriter) clipboardWriter(clipboard_);
}

std::string Device::ReadClipboard() {
  // Only a reader that returns nothing falls through to the own copy. An empty string from it
  // counts as an answer.
  if (clipboardReader)
    if (std::optional<std::string> text = clipboardReader()) return *text;
  return clipboard_;
}

bool Device::IsNetworkReachable() {
  // This tests whether an answer was forced, not what it is, so a forced "off" is honoured too.
  if (forcedNetwork_) return *forcedNetwork_;
  std::ifstream in(routeTable);
  // A table that cannot be opened counts as no network.
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  return HasDefaultRoute(text.str());
}

namespace {

// An identifier and its line end; a bigger file is not ours.
constexpr size_t kAdvertisingIdFileBytes = 4096;

// Checks the 8-4-4-4-12 shape: 36 characters, dashes at the four fixed places and hex digits of
// either case elsewhere. The version digit is not checked.
bool IsAdvertisingId(std::string_view id) {
  if (id.size() != 36) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

uint64_t SystemRandomBits() {
  std::random_device device;
  return (uint64_t(device()) << 32) ^ uint64_t(device());
}

std::string NewAdvertisingId(const std::function<uint64_t()>& bits) {
  // Two separate statements fix the order of the draws, so a test's idBits gives a repeatable
  // result. With hi 0x0123456789abcdef and lo 0xfedcba9876543210 the identifier is
  // 01234567-89ab-4def-bedc-ba9876543210. The top two bits of lo are joined to 8, so that digit is
  // 8, 9, a or b.
  const uint64_t hi = bits();
  const uint64_t lo = bits();
  // The layout of a version-4 UUID, as the phone platforms hand them out.
  return fmt::format("{:08x}-{:04x}-4{:03x}-{:x}{:03x}-{:012x}", hi >> 32, (hi >> 16) & 0xffff,
                     hi & 0xfff, 8 | ((lo >> 62) & 0x3), (lo >> 48) & 0xfff,
                     lo & 0xffffffffffffULL);
}

}  // namespace

void Device::RequestAdvertisingIdentifier(std::function<void(const std::string&)> onAnswer) {
  engine::Engine& engine = engine::Engine::Current();
  // The handler needs its own system id to remove itself, but AddSystem returns the id only after
  // the handler has been built. The shared pointer lets it be filled in afterwards.
  auto system = std::make_shared<engine::Engine::SystemId>(0);
  auto framesLeft = std::make_shared<int>(kAdvertisingIdDelayFrames);
  *system = engine.AddSystem(
      engine::Phase::Input, [&engine, system, framesLeft, onAnswer = std::move(onAnswer)] {
        // Counting down from 3, the first two runs leave 2 and 1 and return; the third reaches 0
        // and answers.
        if (--*framesLeft > 0) return;
        engine.RemoveSystem(*system);
        // When several requests are pending, the first to finish sets the identifier and the
        // others reuse it without reading the file.
        if (advertisingId_.empty() && !advertisingIdFile.empty()) {
          const auto read = prefs::files::ReadRegular(advertisingIdFile, kAdvertisingIdFileBytes);
          // Only a refused read is logged. Other read failures go on quietly to a new identifier.
          if (!read && read.code() == prefs::files::ReadError::Refused)
            log::Warn("device: {} {}; a new advertising identifier is made",
                      advertisingIdFile.string(), read.error());
          std::istringstream in(read.value_or(std::string()));
          std::string stored;
          // Reading one word drops the line end. Text of the wrong shape is ignored, and the
          // identifier made below then replaces it in the file.
          if (in >> stored && IsAdvertisingId(stored)) advertisingId_ = stored;
        }
        if (advertisingId_.empty()) {
          advertisingId_ = NewAdvertisingId(idBits ? idBits : SystemRandomBits);
          if (!advertisingIdFile.empty()) {
            // A failed write is only logged: the caller still gets the identifier, which then
            // lasts until the process ends or ResetStatics runs.
            if (auto written = prefs::files::WriteWhole(advertisingIdFile, advertisingId_ + '\n');
                !written)
              log::Warn("device: cannot keep the advertising identifier in the data dir: {}",
                        written.error());
          }
        }
        if (onAnswer) onAnswer(advertisingId_);
      });
}

std::string Device::LanguageOfLocale(std::string_view locale) {
  if (locale.empty() || locale == "C" || locale == "POSIX") return "Unknown";
  // Cuts off territory, encoding and modifier: "pt_BR.UTF-8" gives "pt", and a plain "en" stays
  // whole.
  const std::string_view lang = locale.substr(0, locale.find_first_of("_.@"));
  if (lang == "zh") {
    // The script is told from the territory: "zh_TW.UTF-8" leaves "_TW.UTF-8" and is Traditional,
    // while "zh" alone or with another territory is just "Chinese".
    const std::string_view rest = locale.substr(lang.size());
    if (rest.starts_with("_CN") || rest.starts_with("_SG")) return "ChineseSimplified";
    if (rest.starts_with("_TW") || rest.starts_with("_HK") || rest.starts_with("_MO"))
      return "ChineseTraditional";
    return "Chinese";
  }
  static const std::pair<std::string_view, const char*> kNames[] = {
      {"en", "English"},  {"ru", "Russian"}, {"es", "Spanish"}, {"pt", "Portuguese"},
      {"ja", "Japanese"}, {"ko", "Korean"},  {"de", "German"},  {"fr", "French"},
  };
  for (const auto& [code, name] : kNames)
    if (lang == code) return name;
  return "Unknown";
}

std::string Device::SystemLanguage() {
  if (forcedLanguage_) return *forcedLanguage_;
  // This is the order of precedence in POSIX. An empty variable counts as unset, but the first
  // filled one decides, even if its language comes out as "Unknown".
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(name); value && *value) return LanguageOfLocale(value);
  }
  return "Unknown";
}

void Device::ResetStatics() {
  // The next request reads the identifier file again, so the same one comes back if it was stored.
  // Without a file a new one is made.
  advertisingId_.clear();
  opened_.clear();
  shared_.clear();
  clipboard_.clear();
}

bool Device::SpawnDetached(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // These pointers borrow the strings in argv, which outlive the spawn call. The list must end in
  // a null pointer.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  // Where no desktop is running, xdg-open starts the browser itself and stays until it closes:
  // waiting for it here would freeze the game. It is reaped off the main thread instead.
  std::thread([pid] {
    // Waiting for this one pid keeps the finished child from staying a zombie. Its exit status is
    // dropped, so true from OpenUrl means that xdg-open started, not that a page opened.
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

bool HasDefaultRoute(std::string_view routeTableText) {
  std::istringstream lines{std::string(routeTableText)};
  std::string line;
  bool header = true;
  while (std::getline(lines, line)) {
    // The first line holds the column names and is skipped unread.
    if (header) {
      header = false;
      continue;
    }
    std::istringstream fields(line);
    std::string iface, destination, gateway, flags;
    if (!(fields >> iface >> destination >> gateway >> flags)) continue;
    if (destination != "00000000") continue;
    unsigned long value = 0;
    try {
      // The flags are hexadecimal: "0003" has the lowest bit set and counts as up, "0002" does
      // not. Text that isn't a number makes stoul throw, and the search goes on with the next
      // line.
      value = std::stoul(flags, nullptr, 16);
    } catch (...) {
      continue;
    }
    constexpr unsigned long kRouteUp = 0x1;
    if (value & kRouteUp) return true;
  }
  return false;
}

}  // namespace vk::sdk
