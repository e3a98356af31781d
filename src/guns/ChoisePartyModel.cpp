/*
 * Keeps one category tab in step with the current gun by redrawing it on each Update. The tab's
 * place among its siblings picks the preset to show, while the separate _categoryId, compared with
 * the controller's TempIdParty, decides whether it is lit. Start stores the label's first colour,
 * which Redraw puts back when the tab is not selected.
 */
#include "guns/ChoisePartyModel.h"

#include "core/GameController.h"
#include "core/UiController.h"
#include "localization/LocalizationController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vk::guns {

int ChoisePartyModel::_localCategoryId() const {
  return transform->GetSiblingIndex();
}

const CategoryPreset& ChoisePartyModel::_category() const {
  // Static, so a reference to it can be returned when there is no controller, gun or matching
  // category. Redraw then uses the fallback title key and an empty icon.
  static const CategoryPreset kNone;
  const auto* controller = core::UiController::Instance;
  if (!controller || !controller->CurrentGun) return kNone;
  const auto& categories = controller->CurrentGun->Categories();
  const int index = _localCategoryId();
  if (index < 0 || index >= static_cast<int>(categories.size())) return kNone;
  return categories[static_cast<size_t>(index)];
}

bool ChoisePartyModel::_active() const {
  const auto* controller = core::UiController::Instance;
  return controller && _categoryId == controller->TempIdParty;
}

void ChoisePartyModel::Start() {
  if (_titleLabel) _startLabelColor = _titleLabel->color;
  _lastGunId = -1;
}

void ChoisePartyModel::Update() {
  Redraw();
}

void ChoisePartyModel::Redraw() {
  const bool selected = _active();
  if (_activePanel) _activePanel->SetActive(selected);
  const CategoryPreset& preset = _category();
  if (_titleLabel) {
    const std::string& key = preset.Name.empty() ? _fallbackTitleKey : preset.Name;
    // With neither a preset name nor a fallback key the label is cleared without asking for a
    // translation.
    _titleLabel->SetText(key.empty() ? std::string()
                                     : localization::LocalizationController::GetTranslate(key));
    _titleLabel->color = selected ? _activeLabelColor : _startLabelColor;
  }
  if (_iconImage) _iconImage->overrideSprite = selected ? preset.ActiveIcon : preset.NormalIcon;
  _lastActiveStatus = selected;
  _lastGunId =
      core::GameController::IdCurGunSelect ? core::GameController::IdCurGunSelect->value : -1;
}

}  // namespace vk::guns
