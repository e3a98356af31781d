#include "platform/engine/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

namespace vk::engine::resources {

namespace {
std::filesystem::path& Override() {
  static std::filesystem::path dir;
  return dir;
}

}  // namespace

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : exe.parent_path();
}

// Relative to the binary, never a path of the machine it was built on: an installed game
// (bin/voskara beside share/voskara), then the build tree's and a moved folder's assets/ beside
// it, then one level up (the tests and benchmarks of the build tree).
std::filesystem::path AssetsDir() {
  if (!Override().empty()) return Override();
  if (const char* env = std::getenv("VOSKARA_ASSETS"); env && *env) return env;
  const std::filesystem::path exe = ExecutableDir();
  std::error_code ec;
  for (const std::filesystem::path& dir :
       {exe.parent_path() / "share" / "voskara", exe / "assets", exe.parent_path() / "assets"})
    if (std::filesystem::is_regular_file(dir / "Localizations" / "Localization.json", ec))
      return dir;
  return exe / "assets";
}

void SetAssetsDir(std::filesystem::path dir) {
  Override() = std::move(dir);
}

std::optional<std::filesystem::path> Resolve(std::string_view name,
                                             std::initializer_list<std::string_view> extensions) {
  // Names come from our own code and content, but keep them inside the assets folder anyway.
  if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos)
    return std::nullopt;
  const auto base = AssetsDir();
  std::error_code ec;
  for (std::string_view ext : extensions) {
    auto p = base / (std::string(name) + std::string(ext));
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

std::optional<std::string> LoadText(std::string_view name) {
  const auto path = Resolve(name, {".json", ".txt", ""});
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

}  // namespace vk::engine::resources
