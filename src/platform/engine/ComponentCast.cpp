/*
 * Fills the hash table of remembered casts, keeping it at most half full so that a probe always
 * meets an empty slot and ends.
 */
#include "platform/engine/ComponentCast.h"

namespace vk::engine {

void CastTable::Add(const std::type_info* type, ptrdiff_t offset) {
  if ((used_ + 1) * 2 > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    // Home depends on the mask, so old entries are placed afresh and Put recounts them.
    used_ = 0;
    for (const Slot& s : old)
      if (s.type) Put(s.type, s.offset);
  }
  Put(type, offset);
}

void CastTable::Put(const std::type_info* type, ptrdiff_t offset) {
  size_t i = Home(type);
  while (slots_[i].type && slots_[i].type != type) i = (i + 1) & mask_;
  if (!slots_[i].type) ++used_;
  slots_[i] = {type, offset};
}

}  // namespace vk::engine
