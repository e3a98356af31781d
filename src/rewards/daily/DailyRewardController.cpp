/*
 * Switches one calendar day between its three looks by setting sprites, colours, text and scale.
 * To mark the calendar, DailyController puts each day back with Plain and then applies at most one
 * of the two marks. Images and texts left null are skipped.
 */
#include "rewards/daily/DailyRewardController.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vk::rewards {

// diamonds leaves the switch for the last return, so a value outside the enum also gets an icon.
const std::string& DailyRewardController::Icon(bool today) const {
  switch (curTypeDaily) {
    case typeDaily::time_travel:
      return today ? icoActiveTimeTravel : icoTimeTravel;
    case typeDaily::x2_speed:
      return today ? icoActiveX2Speed : icoX2Speed;
    case typeDaily::spins:
      return today ? icoActiveSpin : icoSpin;
    case typeDaily::diamonds:
      break;
  }
  return today ? icoActiveDiamonds : icoDiamonds;
}

void DailyRewardController::Setup() {
  if (setUp_) return;
  setUp_ = true;
  if (!_back) _back = GetComponent<ui::Image>();
  if (mainIco) mainIco->sprite = Icon(false);
  if (infoText) infoText->color = infoColor;
  if (dayText) dayText->color = dayColor;
}

void DailyRewardController::ActiveYesterday() {
  if (infoText) infoText->gameObject->SetActive(false);
  if (mainIco) mainIco->sprite = icoCollected;
}

void DailyRewardController::ActiveToday() {
  if (infoText) infoText->color = infoColorActive;
  if (dayText) dayText->color = dayColorActive;
  if (_back) _back->overrideSprite = ActiveBack;
  if (mainIco) mainIco->sprite = Icon(true);
  transform->SetLocalScale({1.15f, 1.15f, 0});
}

// Must undo whatever the two marks change: a new effect there needs its reset here, or it stays on
// the day after the calendar moves on.
void DailyRewardController::Plain() {
  if (infoText) infoText->gameObject->SetActive(true);
  if (mainIco) mainIco->sprite = Icon(false);
  if (infoText) infoText->color = infoColor;
  if (dayText) dayText->color = dayColor;
  if (_back) _back->overrideSprite.clear();
  transform->SetLocalScale({1, 1, 1});
}

}  // namespace vk::rewards
