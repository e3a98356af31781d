#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Forward.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

// The screens the ads simulator puts over the game: the "video" with its countdown and the
// mediation debugger. Both are plain widgets under the canvas, so the script and the tests reach
// them by name like any other window.
namespace vk::sdk {

// The overlay's texts by key, in the player's language. The game installs its translation; until
// then (and for tools) the English text is shown.
inline std::function<std::string(std::string_view key, std::string_view english)> OverlayText;

struct AdOverlayWidgets {
  engine::GameObject* root = nullptr;
  ui::Text* countdown = nullptr;
};

// A dark full-screen panel "ad_overlay" that swallows touches, a title, the countdown text
// "ad_countdown" and the close button "ad_close_bt".
AdOverlayWidgets BuildAdOverlay(engine::Engine& engine, engine::Transform& parent, bool rewarded,
                                std::function<void()> onClose);

struct DebuggerWidgets {
  engine::GameObject* root = nullptr;
  ui::Text* body = nullptr;
};

// "ads_debugger": a panel with one text "ads_debugger_text" and the button "ads_debugger_close_bt".
DebuggerWidgets BuildDebugger(engine::Engine& engine, engine::Transform& parent,
                              std::function<void()> onClose);

// Seconds left as the countdown shows them: whole seconds, rounded up, never below 0.
std::string CountdownText(double secondsLeft);

}  // namespace vk::sdk
