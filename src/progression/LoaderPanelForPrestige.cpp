/*
 * Runs one cover in two modes, told apart by isStart. At game start the bar stands full, Tick does
 * nothing and a delayed HideStartCover ends the cover. On a later activation OnEnable zeroes
 * curProgress and Tick fills the bar until the count passes maxProgress, then deactivates the
 * object.
 */
#include "progression/LoaderPanelForPrestige.h"

#include "platform/engine/Time.h"
#include "platform/ui/Image.h"

namespace vk::progression {

LoaderPanelForPrestige::LoaderPanelForPrestige() {
  RegisterInvokable("HideStartCover", [this] { HideStartCover(); });
}

void LoaderPanelForPrestige::OnFirstFrame() {
  isStart = true;
  gameObject->SetActive(true);
  if (fillProgress) fillProgress->SetFillAmount(1);
  if (tapBlocker) tapBlocker->raycastTarget = false;
  Invoke("HideStartCover", kStartCoverSeconds);
}

void LoaderPanelForPrestige::HideStartCover() {
  gameObject->SetActive(false);
  isStart = false;
  // Taps were let through for the opening only; the next showing blocks them.
  if (tapBlocker) tapBlocker->raycastTarget = true;
}

void LoaderPanelForPrestige::OnEnable() {
  curProgress = 0;
}

void LoaderPanelForPrestige::Tick() {
  if (isStart) return;
  curProgress += engine::Time::DeltaTime();
  if (fillProgress) fillProgress->SetFillAmount(curProgress / maxProgress);
  if (curProgress > maxProgress) gameObject->SetActive(false);
}

}  // namespace vk::progression
