#include "platform/sdk/Device.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/log/Log.h"

extern char** environ;

namespace vk::sdk {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> Device::NormaliseUrl(std::string_view url) {
  while (!url.empty() && (url.front() == ' ' || url.front() == '\t')) url.remove_prefix(1);
  while (!url.empty() && (url.back() == ' ' || url.back() == '\t')) url.remove_suffix(1);
  if (url.empty()) return std::nullopt;
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    // Control characters and spaces have no place in an address a player can tap; a browser
    // would be handed something other than what the label showed.
    if (u <= 0x20 || u == 0x7f) return std::nullopt;
  }
  std::string out;
  if (StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://")) {
    out = std::string(url);
  } else if (StartsWithNoCase(url, "www.")) {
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
  opened_.push_back(*address);
  const std::vector<std::string> argv{"xdg-open", *address};
  const bool started = launcher ? launcher(argv) : SpawnDetached(argv);
  if (!started) log::Warn("device: could not start xdg-open");
  return started;
}

void Device::ShareText(std::string_view text) {
  shared_.emplace_back(text);
  clipboard_ = std::string(text);
  if (clipboardWriter) clipboardWriter(clipboard_);
  onToast.Invoke(std::string("Copied to the clipboard"));
}

void Device::CopyText(std::string_view text) {
  PutClipboard(text);
  onToast.Invoke(std::string("Copied to the clipboard"));
}

void Device::PutClipboard(std::string_view text) {
  clipboard_ = std::string(text);
  if (clipboardWriter) clipboardWriter(clipboard_);
}

std::string Device::ReadClipboard() {
  if (clipboardReader)
    if (std::optional<std::string> text = clipboardReader()) return *text;
  return clipboard_;
}

bool Device::IsNetworkReachable() {
  if (forcedNetwork_) return *forcedNetwork_;
  std::ifstream in(routeTable);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  return HasDefaultRoute(text.str());
}

void Device::ResetStatics() {
  opened_.clear();
  shared_.clear();
  clipboard_.clear();
}

bool Device::SpawnDetached(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  // xdg-open hands the address to the browser and leaves at once; reaping it here keeps no zombie.
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool HasDefaultRoute(std::string_view routeTableText) {
  std::istringstream lines{std::string(routeTableText)};
  std::string line;
  bool header = true;
  while (std::getline(lines, line)) {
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
