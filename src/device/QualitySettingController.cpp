#include "device/QualitySettingController.h"

#include <string>

#include "platform/engine/Quality.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

namespace vk::device {

using engine::QualitySettings;

void QualitySettingController::OnCreate() {
  const int stored = prefs::Prefs::GetInt(kKey, QualitySettings::machineDefault);
  QualitySettings::SetQualityLevel(stored);
  curLevel = QualitySettings::GetQualityLevel() + 1;
  Show();
}

void QualitySettingController::SetSettings(bool _dir) {
  curLevel += _dir ? 1 : -1;
  if (curLevel > kLevels) curLevel = 1;
  if (curLevel <= 0) curLevel = kLevels;
  // The engine's level follows the counter round the ends too, so the label never names a
  // level other than the one drawn.
  QualitySettings::SetQualityLevel(curLevel - 1);
  prefs::Prefs::SetInt(kKey, curLevel - 1);
  prefs::Prefs::SaveOrRetryLater();
  Show();
}

void QualitySettingController::ClickQualityUp() {
  QualitySettings::IncreaseLevel();
}

void QualitySettingController::ClickQualityDown() {
  QualitySettings::DecreaseLevel();
}

void QualitySettingController::Show() {
  if (curLevelSettings) curLevelSettings->SetText(std::to_string(curLevel));
}

}  // namespace vk::device
