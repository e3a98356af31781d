#pragma once

#include "platform/engine/Component.h"

namespace vk::ui {
class Text;
}

namespace vk::device {

// The graphics quality switch of the settings panel: six levels, kept between runs.
class QualitySettingController : public engine::Component {
 public:
  static constexpr const char* kKey = "QualityLevel";  // the engine's level, 0..5
  static constexpr int kLevels = 6;

  ui::Text* curLevelSettings = nullptr;
  int curLevel = 1;  // 1..6, as the label shows it

  void OnCreate() override;
  // One level up (true) or down (false), round the ends; saved at once.
  void SetSettings(bool _dir);
  // The engine's level only, without the counter, the label or the store.
  void ClickQualityUp();
  void ClickQualityDown();

 private:
  void Show();
};

}  // namespace vk::device
