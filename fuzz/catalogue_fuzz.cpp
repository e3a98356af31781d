// The gun catalogue: any text gives a checked catalogue or an error, and a checked one keeps the
// promises the rows rely on.
#include <cmath>

#include "FuzzSupport.h"
#include "guns/Catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const vk::guns::CatalogueResult result =
      vk::guns::ParseCatalogue(vk::fuzz::Text(data, size), "fuzz.json");
  if (!result) return 0;
  for (const vk::guns::GunData& gun : result->guns)
    for (const vk::guns::PartData& part : gun.parts) {
      const auto& p = part.party;
      if (p.countSteps < 1 || p.countSteps > 1'000'000) vk::fuzz::Broken("steps out of range");
      if (!std::isfinite(p.stepProgress) || !std::isfinite(p.priceUpgrade) || p.priceUpgrade < 0)
        vk::fuzz::Broken("a number the rows cannot use");
      for (const auto& solid : part.piece)
        if (!std::isfinite(solid.radius) || !std::isfinite(solid.size.x))
          vk::fuzz::Broken("an infinite solid");
    }
  return 0;
}
