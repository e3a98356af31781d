#pragma once

#include <vector>

#include "platform/engine/GameObject.h"

namespace vk::ui {
class Text;
class Button;
}  // namespace vk::ui
namespace vk::anim {
class ParticleSystem;
}

// The assembly screen's pieces, built in code in reference units (1080 × 1920, y up). Each
// builder returns what the main-screen controller has to be given; buttons reach the controller
// through its Instance when clicked, so the pieces may be built before it exists.
namespace vk::guns {

class ChoosePartyModel;
class ChooseGunBT;
class UnlockWindow;

// Four category tabs in catalogue tab order and the upgrade tab (category 5) last.
struct CategoryTabs {
  engine::GameObject* tabBar = nullptr;
  std::vector<ChoosePartyModel*> tabs;
};
CategoryTabs BuildCategoryTabs(engine::Transform* parent);

struct ChoiceGunPanel {
  engine::GameObject* chooseGunPanel = nullptr;  // scale 0 until opened
  engine::Transform* buttonParent = nullptr;     // the buttons are its only children
  std::vector<ChooseGunBT*> buttons;             // catalogue order
};
// One button per gun; `unlockWindow` may be null (the buttons then use UnlockWindow::Instance()).
ChoiceGunPanel BuildChoiceGunPanel(engine::Transform* parent, int catalogueSize,
                                   UnlockWindow* unlockWindow = nullptr);

// "UnlockWindow", scale 0 until opened.
UnlockWindow* BuildUnlockWindow(engine::Transform* parent);

struct CongratulationPanel {
  engine::GameObject* congratulation_panel = nullptr;  // hidden until a gun is complete
  ui::Text* Congratulation_text = nullptr;
  ui::Text* congratulationReward = nullptr;
  ui::Text* congratulationNext = nullptr;
  anim::ParticleSystem* confetti_ps = nullptr;  // its own layer under the panel
};
CongratulationPanel BuildCongratulationPanel(engine::Transform* parent);

struct UnlockBanner {
  engine::RectTransform* UnlockPartyInfo_panel = nullptr;  // rests off screen at (1000, 0)
  ui::Text* UnlockPartyInfo_text = nullptr;
};
UnlockBanner BuildUnlockBanner(engine::Transform* parent);

}  // namespace vk::guns
