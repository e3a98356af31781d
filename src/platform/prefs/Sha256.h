#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vk::prefs {

// SHA-256 of a byte string (FIPS 180-4). The save files carry one so that a damaged or edited
// file is refused rather than half believed; no crypto library is needed for a checksum.
std::array<uint8_t, 32> Sha256(std::string_view bytes);
// The same digest as 64 lowercase hex digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace vk::prefs
