/*
 * Maps part types to category numbers and decides which guns are open.
 */
#include "guns/GunPartyPrefab.h"

#include <string>

#include "platform/prefs/Prefs.h"

namespace vk::guns {

int CategoryNumber(GunPartyInPrefab::TypePrefab type) {
  using T = GunPartyInPrefab::TypePrefab;
  switch (type) {
    case T::Category_0:
      return 1;
    case T::Category_3:
      return 2;
    case T::Category_1:
      return 3;
    case T::Category_2:
      return 4;
  }
  return 0;
}

bool IsGunUnlocked(int gunId, int catalogueSize) {
  // With ten guns the ids run from -1 to 8, and id 7 is open without a stored key.
  if (gunId == -1 || gunId == catalogueSize - 3) return true;
  return prefs::Prefs::GetInt("Gun_" + std::to_string(gunId), 0) != 0;
}

}  // namespace vk::guns
