#include "core/UiController.h"

namespace vk::core {

// Features call this right after they move the tutorial's step. The hand's entry actions come
// with the tutorial itself; until then a step change shows nothing.
void UiController::NextStepTutur() {}

}  // namespace vk::core
