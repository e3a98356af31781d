#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SavedValue.h"
#include "platform/base/Result.h"
#include "platform/engine/Component.h"

namespace vk::ui {
class Text;
}
namespace vk::guns {
class ChooseGunBT;
}

namespace vk::rewards {

// A video counter on a locked gun's button of the gun choice panel: after its number of watched
// videos the gun is unlocked.
class AdsGadgetItem : public engine::Component {
 public:
  int _needWatches = 3;
  std::optional<core::sint> LeftWatches;
  ui::Text* _myLabel = nullptr;
  guns::ChooseGunBT* _item = nullptr;

  void WatchAd();
  void GetReward();
  void Refresh();

  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  bool hiddenForGood_ = false;
};

struct GadgetContent {
  int gunId = 0;
  int videos = 0;
};
// {"gadgets": [{"gunId": 2, "videos": 3}, ...]}; gun ids at least 0, videos at least 1, each gun
// once. A broken text is refused, saying what is wrong.
Result<std::vector<GadgetContent>> ParseGadgets(std::string_view json);
// assets/Rewards/gadgets.json.
Result<std::vector<GadgetContent>> LoadGadgets();

}  // namespace vk::rewards
