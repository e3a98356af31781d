#pragma once

#include <functional>
#include <string>

#include "look/Widgets.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/MainSceneParts.h"

// The reward features of the main screen: the lucky spin, the flying box, the daily calendar, the
// share and rate prompts and the gun video counters. Each builder makes its opener on the main
// screen and its windows, placed under the shared message windows so that those stay on top.
namespace vk::scenes {

void BuildLuckySpin(MainScreen& screen);
void BuildFlyBox(MainScreen& screen);
// False with *error when the calendar content is broken.
bool BuildDailyRewards(MainScreen& screen, std::string* error);
// The share and rate prompts, and the video counters of the gun choice panel; false with *error
// when the counters' content is broken.
bool BuildPrompts(MainScreen& screen, std::string* error);

namespace rewardui {

// A window card of `size` with a raised title strip and, when `onClose` is set, a close button
// on it named `closeName` (after the operation it calls). With a backdrop the object named `name`
// is a dark layer over the whole screen that holds the card (and swallows taps meant for the screen
// below); without one it is the card. Hidden until its controller shows it.
struct WindowParts {
  engine::GameObject* root = nullptr;  // what the controller shows, hides or scales
  engine::Transform* card = nullptr;   // where the contents go
};
WindowParts Window(const std::string& name, engine::Transform* canvas, engine::Vector2 size,
                   const std::string& titleKey, std::function<void()> onClose, bool backdrop = true,
                   const std::string& closeName = "CloseWindow_bt");
// A centred label; a key keeps it in the player's language.
ui::Text* Label(const std::string& name, engine::Transform* parent, const look::Place& place,
                float fontSize, engine::Color color, const std::string& key = "",
                ui::FontStyle style = ui::FontStyle::Normal);
// A decoration: an image that takes no taps.
ui::Image* Icon(const std::string& name, engine::Transform* parent, const look::Place& place,
                const std::string& sprite, engine::Color color = engine::Color::White());
// A rounded button with a bold caption (a key, or none) and, optionally, an icon on its left.
ui::Button* Button(const std::string& name, engine::Transform* parent, const look::Place& place,
                   engine::Color color, std::function<void()> onClick,
                   const std::string& captionKey, engine::Color textColor,
                   const std::string& icon = "");
// A round opener of the main screen's gun view.
ui::Button* Opener(const std::string& name, engine::Transform* gunView, const look::Place& place,
                   const std::string& icon, engine::Color face, std::function<void()> onClick);
// Puts `obj` right below the canvas child named `sibling` (on top of everything if none).
void PutBelow(engine::Transform* obj, const char* sibling);

// Runs `refresh` whenever the player's language changes, for texts made of several pieces.
struct Relabel : engine::Component {
  std::function<void()> refresh;
  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::Event<>::Token token_ = 0;
};
void OnLanguage(engine::GameObject* owner, std::function<void()> refresh);

}  // namespace rewardui

}  // namespace vk::scenes
