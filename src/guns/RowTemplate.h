#pragma once

#include "platform/engine/Forward.h"

namespace vk::guns {

inline constexpr const char* kRowTemplateName = "UiPartyContainer";
// Reference units of a row: a full row, and what is left of it once its part is complete.
inline constexpr float kRowWidth = 1000;
inline constexpr float kRowHeight = 190;
inline constexpr float kRowCollapsedHeight = 120;
inline constexpr float kRowCollapseSeconds = 0.3f;

// Registers the part row template "UiPartyContainer": a light card with the part's icon, name,
// progress bar, income, and an orange-gold buy button that buys while it is held; a lock cover
// with the requirement text; the gem marker; an animator whose "Collapse" state shrinks the row
// to a short strip that a vertical layout stacks.
void RegisterRowTemplate(engine::Engine& engine);

}  // namespace vk::guns
