#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Content files under assets/, named by path without extension ("Localizations/Localization",
// "Sounds/ammo"), as the game asks for them.
namespace vk::engine::resources {

// VOSKARA_ASSETS when set, else the source tree's assets/ the build was made from, else
// "assets" beside the running program.
std::filesystem::path AssetsDir();
// The folder of the running program (empty when the system will not say).
std::filesystem::path ExecutableDir();
void SetAssetsDir(std::filesystem::path dir);

// The first existing file of `name` + each extension ("" means the name as it is).
std::optional<std::filesystem::path> Resolve(std::string_view name,
                                             std::initializer_list<std::string_view> extensions);
// A text resource (.json, .txt, or no extension); nullopt when missing or unreadable.
std::optional<std::string> LoadText(std::string_view name);

}  // namespace vk::engine::resources
