#pragma once

#include "platform/engine/Component.h"

namespace vk::ui {

// Sizes its own object to what its contents ask for (a list growing with its rows).
class FitToContent : public engine::Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  // Applied by the layout pass, before the object's own group places its children.
  void SetLayout(int axis);

  void OnEnable() override;
};

}  // namespace vk::ui
