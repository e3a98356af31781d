/*
 * Current serves the bound store or else a lazily made in-memory one; Bind(nullptr) replaces that
 * one, ending references to it.
 */
#include "platform/prefs/Prefs.h"

#include <memory>

namespace vk::prefs {
namespace {

Store* bound = nullptr;

std::unique_ptr<Store>& Fallback() {
  static std::unique_ptr<Store> store = Store::InMemory();
  return store;
}

}  // namespace

void Prefs::Bind(Store* store) {
  bound = store;
  if (!store) Fallback() = Store::InMemory();
}

Store& Prefs::Current() {
  return bound ? *bound : *Fallback();
}

}  // namespace vk::prefs
