#pragma once

#include <cstdint>

#include "platform/engine/GameObject.h"

namespace vk::ui {
class Text;
}

namespace vk::progression {

class GetBoostWithGems;

// The gem shop's "are you sure" for a big price: a small window over the shop that names the sum.
// Yes pays the item it was opened for, once; No (or the back key) closes it and spends nothing.
class GemShopConfirm : public engine::Component {
 public:
  engine::GameObject* window = nullptr;  // shown by scale 1, hidden by scale 0
  ui::Text* text = nullptr;              // "Spend {0} gems on this?"

  void OnCreate() override;
  void OnDestroy() override;

  void Ask(GetBoostWithGems& item);
  void Yes();
  void No();
  bool Asking() const { return itemId_ != 0; }

 private:
  void Close();
  uint64_t itemId_ = 0;  // the item on offer, by id: 0 once answered
};

}  // namespace vk::progression
