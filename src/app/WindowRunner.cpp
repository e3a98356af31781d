#include "app/Runner.h"

namespace vk::app {

// The window backend is not part of this build yet. Saying so beats pretending with a loop
// nobody can see or close.
std::unique_ptr<Runner> MakeWindowRunner(std::string* error) {
  *error = "no window backend in this build; use --headless";
  return nullptr;
}

}  // namespace vk::app
