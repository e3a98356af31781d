#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Resources.h"
#include "support/TempDir.h"

namespace vk::test {

// A copy of the game's content that a test may change, read by the game in place of its own for
// as long as this lives: through VOSKARA_ASSETS, the variable the program itself looks at.
class AssetsCopy {
 public:
  AssetsCopy() : shipped_(engine::resources::AssetsDir()) {
    if (const char* old = std::getenv("VOSKARA_ASSETS")) old_ = old;
    std::error_code ec;
    std::filesystem::copy(shipped_, dir_ / "assets", std::filesystem::copy_options::recursive, ec);
    setenv("VOSKARA_ASSETS", Dir().c_str(), 1);
  }
  ~AssetsCopy() {
    if (old_)
      setenv("VOSKARA_ASSETS", old_->c_str(), 1);
    else
      unsetenv("VOSKARA_ASSETS");
  }
  AssetsCopy(const AssetsCopy&) = delete;
  AssetsCopy& operator=(const AssetsCopy&) = delete;

  std::filesystem::path Dir() const { return dir_ / "assets"; }
  // Replaces one file of the copy ("Settings/store.json").
  void Write(std::string_view name, std::string_view text) const {
    std::ofstream(Dir() / name, std::ios::binary | std::ios::trunc) << text;
  }
  // Puts the game's own file back.
  void Restore(std::string_view name) const {
    std::error_code ec;
    std::filesystem::copy_file(shipped_ / name, Dir() / name,
                               std::filesystem::copy_options::overwrite_existing, ec);
  }

 private:
  std::filesystem::path shipped_;
  TempDir dir_;
  std::optional<std::string> old_;
};

}  // namespace vk::test
