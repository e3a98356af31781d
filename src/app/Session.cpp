#include "app/Session.h"

#include <system_error>

#include <fmt/format.h>

#include "app/DataDir.h"
#include "app/ExitCode.h"
#include "app/Options.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/RemoteConfig.h"
#include "platform/sdk/Notifications.h"

namespace vk::app {

std::unique_ptr<Session> Session::Open(const std::filesystem::path& dir, std::string* error,
                                       int* exitCode, Damage damage) {
  *exitCode = kExitFailure;
  if (!PrepareDataDir(dir, error)) return nullptr;
  std::optional<prefs::DataDirLock> lock = prefs::DataDirLock::Acquire(dir, error);
  if (!lock) {
    // The lock tells a held lock from other failures only in its text.
    if (error->starts_with("another Voskara")) *exitCode = kExitLocked;
    return nullptr;
  }
  std::error_code ec;
  std::filesystem::path shown = std::filesystem::absolute(dir, ec).lexically_normal();
  if (ec) shown = dir;
  std::unique_ptr<Session> session(new Session(std::move(shown), std::move(*lock)));
  // A command that only looks changes nothing, leftovers included.
  if (damage == Damage::SetAside) RemoveLeftovers(dir);
  prefs::OpenOptions options;
  options.setAsideBroken = damage == Damage::SetAside;
  session->store_ = prefs::Store::Open(dir, options, error);
  if (!session->store_) return nullptr;
  if (const prefs::Store& store = *session->store_; !store.SetAside().empty())
    PrintError(fmt::format("the saved game was damaged ({}); it is kept as {} and a fresh game "
                           "starts",
                           store.SetAsideReason(), store.SetAside().string()));
  prefs::Prefs::Bind(session->store_.get());
  sdk::Notifications::RemoveLeftoverTemporaries(dir / kNotificationsFile);
  sdk::Notifications::SetStoreFile(dir / kNotificationsFile);
  sdk::Attribution::SetEventsFile(dir / kEventsFile);
  sdk::Device::advertisingIdFile = dir / "advertising_id";
  sdk::RemoteConfig::SetCacheFile(dir / "remote_config_cache.json");
  return session;
}

// Objects destroyed after the app left may still write (OnDestroy runs after OnApplicationQuit);
// those writes are kept too. A failure here is in the log, as the store reports it.
Session::~Session() {
  if (!store_) return;
  if (store_->DirtyCount() > 0) store_->Save();
  prefs::Prefs::Bind(nullptr);
  sdk::Notifications::ResetStatics();
  sdk::Attribution::ResetStatics();
  sdk::Device::advertisingIdFile.clear();
  sdk::RemoteConfig::SetCacheFile({});
}

}  // namespace vk::app
