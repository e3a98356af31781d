/*
 * Redraws a category tab by polling the UI controller, with no events involved. Two separate keys
 * drive it: the sibling position picks the preset out of the current gun's categories, while
 * _categoryId is matched against TempIdParty to decide whether the tab is selected. Reordering the
 * tabs in the scene therefore changes their titles and icons but not which id selects them.
 */
#include "guns/ChoosePartyModel.h"

#include "core/GameController.h"
#include "core/UiController.h"
#include "localization/LocalizationController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vk::guns {

int ChoosePartyModel::_localCategoryId() const {
  return transform->GetSiblingIndex();
}

const CategoryPreset& ChoosePartyModel::_category() const {
  // Static, so the reference returned stays valid when there is no gun or the position is out of
  // range.
  static const CategoryPreset kNone;
  const auto* controller = core::Game().ui;
  if (!controller || !controller->CurrentGun) return kNone;
  const auto& categories = controller->CurrentGun->Categories();
  const int index = _localCategoryId();
  if (index < 0 || index >= static_cast<int>(categories.size())) return kNone;
  return categories[static_cast<size_t>(index)];
}

bool ChoosePartyModel::_active() const {
  const auto* controller = core::Game().ui;
  return controller && _categoryId == controller->TempIdParty;
}

void ChoosePartyModel::OnFirstFrame() {
  // Taken before Redraw recolours the label; read later, a selected tab would keep its highlight
  // as the resting colour.
  if (_titleLabel) _startLabelColor = _titleLabel->color;
  _lastGunId = -1;
}

void ChoosePartyModel::Tick() {
  Redraw();
}

bool ChoosePartyModel::_presentOnGun() const {
  if (_categoryId < 1 || _categoryId > 4) return true;
  const auto* controller = core::Game().ui;
  if (!controller || !controller->CurrentGun) return true;
  // With three categories, the tab at position 3 fails 3 < 3 and is hidden.
  return _localCategoryId() < static_cast<int>(controller->CurrentGun->Categories().size());
}

void ChoosePartyModel::Redraw() {
  // A gun with fewer categories than the bar has tabs shows no tab for what it lacks; scaled
  // away rather than deactivated, so the tab keeps redrawing and returns with the next gun.
  const float scale = _presentOnGun() ? 1.0f : 0.0f;
  if (transform->LocalScale().x != scale) transform->SetLocalScale({scale, scale, scale});
  const bool selected = _active();
  if (_activePanel) _activePanel->SetActive(selected);
  const CategoryPreset& preset = _category();
  if (_titleLabel) {
    // The preset's name wins over the fallback; if both are empty, the title is blanked without a
    // translation lookup.
    const std::string& key = preset.Name.empty() ? _fallbackTitleKey : preset.Name;
    _titleLabel->SetText(key.empty() ? std::string()
                                     : localization::LocalizationController::GetTranslate(key));
    _titleLabel->color = selected ? _activeLabelColor : _startLabelColor;
  }
  if (_iconImage) _iconImage->overrideSprite = selected ? preset.ActiveIcon : preset.NormalIcon;
  _lastActiveStatus = selected;
  _lastGunId = core::Game().wallet.IdCurGunSelect ? core::Game().wallet.IdCurGunSelect->value : -1;
}

}  // namespace vk::guns
