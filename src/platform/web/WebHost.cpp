/*
 * Ties a WebClient's life to its component. The polling system and WebClient::Current hold raw
 * pointers to the client, so OnDestroy takes both away before it frees client_.
 */
#include "platform/web/WebHost.h"

namespace vk::web {

void WebHost::OnCreate() {
  client_ = std::make_unique<WebClient>(settings);
  WebClient::SetCurrent(client_.get());
  engine_ = &engine::Engine::Current();
  system_ = engine_->AddSystem(engine::Phase::Input, [client = client_.get()] { client->Poll(); });
}

void WebHost::OnAppQuit() {
  if (client_) client_->CancelAll();
}

void WebHost::OnDestroy() {
  if (engine_ && system_) engine_->RemoveSystem(system_);
  system_ = 0;
  if (client_ && WebClient::Current() == client_.get()) WebClient::SetCurrent(nullptr);
  client_.reset();
}

}  // namespace vk::web
