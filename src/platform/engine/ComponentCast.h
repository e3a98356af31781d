#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"

namespace vk::engine {

// What dynamic_cast answered for each most-derived class of component: the pointer adjustment to
// the asked-for type, or kNone. Open addressing on the type's address, grown at half full.
class CastTable {
 public:
  static constexpr ptrdiff_t kNone = PTRDIFF_MIN;

  bool Find(const std::type_info* type, ptrdiff_t* offset) const {
    if (slots_.empty()) return false;
    for (size_t i = Home(type);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.type == type) {
        *offset = s.offset;
        return true;
      }
      if (!s.type) return false;
    }
  }
  void Add(const std::type_info* type, ptrdiff_t offset);

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    ptrdiff_t offset = kNone;
  };
  size_t Home(const std::type_info* type) const {
    return size_t((uint64_t(reinterpret_cast<uintptr_t>(type)) * 0x9E3779B97F4A7C15ull) >> 32) &
           mask_;
  }
  void Put(const std::type_info* type, ptrdiff_t offset);

  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t used_ = 0;
};

// dynamic_cast<T*>(c), worked out once per class of component. The UI's walks ask objects for
// their components thousands of times a frame, and a cast that fails compares class names all
// the way up the hierarchy; every object of one most-derived class gets the same answer.
template <typename T>
T* ComponentAs(Component* c) {
  using Plain = std::remove_const_t<T>;
  static thread_local CastTable table;
  const std::type_info* type = &typeid(*c);
  ptrdiff_t offset = CastTable::kNone;
  if (!table.Find(type, &offset)) {
    Plain* cast = dynamic_cast<Plain*>(c);
    offset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : CastTable::kNone;
    table.Add(type, offset);
  }
  if (offset == CastTable::kNone) return nullptr;
  return reinterpret_cast<Plain*>(reinterpret_cast<char*>(c) + offset);
}

}  // namespace vk::engine
