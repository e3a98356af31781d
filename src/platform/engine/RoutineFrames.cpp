#include <sanitizer/asan_interface.h>

#include <array>
#include <new>

#include "platform/engine/Routine.h"

namespace vk::engine {

namespace {

// Frames are rounded up to a class of 64 bytes; a freed frame waits on its class's list for the
// next routine of about its size. Bigger frames than the last class are rare and go to the heap.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;  // up to 4 KB

struct FreeFrame {
  FreeFrame* next;
};

// Routines run on the engine's thread only, so the lists need no lock. Never freed: a frame may
// be given back during static destruction, after anything with a destructor could have gone.
std::array<FreeFrame*, kClasses>& FreeLists() {
  static auto* lists = new std::array<FreeFrame*, kClasses>{};
  return *lists;
}

std::size_t ClassOf(std::size_t size) {
  return (size + kGrain - 1) / kGrain;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c == 0 || c > kClasses) return ::operator new(size);
  FreeFrame*& head = FreeLists()[c - 1];
  const std::size_t bytes = c * kGrain;
  if (!head) return ::operator new(bytes);
  FreeFrame* frame = head;
  // A waiting frame is poisoned past its link (which the leak checker must see to find the rest),
  // so the sanitised build still catches a routine used after it ended.
  ASAN_UNPOISON_MEMORY_REGION(frame, bytes);
  head = frame->next;
  return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (c == 0 || c > kClasses) {
    ::operator delete(frame);
    return;
  }
  FreeFrame*& head = FreeLists()[c - 1];
  auto* free = static_cast<FreeFrame*>(frame);
  free->next = head;
  head = free;
  ASAN_POISON_MEMORY_REGION(free + 1, c * kGrain - sizeof(FreeFrame));
}

}  // namespace vk::engine
