/*
 * Passes the arguments to vk::app::Main and returns its exit code.
 */
#include "app/App.h"

int main(int argc, char** argv) {
  return vk::app::Main(argc, argv);
}
