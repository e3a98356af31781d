#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/view3d/MeshRenderer.h"

namespace vk::guns {

// One category tab of a gun, in tab order. The name is a translation key ("butt", "barrel", ...).
struct CategoryPreset {
  std::string Name;
  std::string NormalIcon;  // sprite names
  std::string ActiveIcon;
};

// One part of a gun and, on the main screen, one upgrade row.
struct GunPartyInPrefab {
  // The dissolve amount of the part's material runs from Min (nothing built) to Max (complete).
  struct MinMaxValue {
    float Min = 0;
    float Max = 0;
  };
  // The member names do not follow the values; CategoryNumber gives the category a value means.
  enum class TypePrefab : int32_t {
    Category_0 = 0,
    Category_3 = 1,
    Category_1 = 2,
    Category_2 = 3
  };

  std::string nameParty;
  int32_t idParty = 0;
  MinMaxValue MaskRange;
  // The first solid's renderer. All solids of a part share its sharedMaterial, so the dissolve
  // must be set through meshRendererParty->sharedMaterial: material() would give this one solid a
  // copy of its own and leave the others behind.
  view3d::MeshRenderer* meshRendererParty = nullptr;
  std::string iconParty;  // sprite name
  TypePrefab curTypeParty = TypePrefab::Category_0;
  float countMoneyInSeconds = 0;
  std::string keyForTranslate;
  int32_t countSteps = 10;
  float stepProgress = 10;
  float priceUpgrade = 10;
  float curProgress = 0;
  engine::GameObject* selfUiPartyContainer = nullptr;  // the part's row, once the rows are built
};

// The category number (1..4) of a part type, 0 for a value outside the four members.
int CategoryNumber(GunPartyInPrefab::TypePrefab type);

// Sits on the root of a gun model and describes the gun.
class GunPartyPrefab : public engine::Component {
 public:
  std::string nameGun;
  std::string iconGun;  // sprite name
  std::vector<CategoryPreset> _categories;
  std::vector<GunPartyInPrefab> gunAll_3D_Party;  // row order: the position is the row index

  const std::vector<CategoryPreset>& Categories() const { return _categories; }
};

// The five camera stops of one gun: 0 to 3 frame categories 1 to 4, 4 the whole model.
struct DataPivotForCam {
  std::vector<engine::GameObject*> allPivotForCamGun;
};

// Gun id -1 and the second-to-last gun (id N-3) are always open; any other gun k needs a
// non-zero "Gun_k" in the preference store.
bool IsGunUnlocked(int gunId, int catalogueSize);

}  // namespace vk::guns
