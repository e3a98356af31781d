#pragma once

#include <functional>
#include <utility>
#include <vector>

// A multicast callback list. Handlers added while the event is raised run from the next raise on;
// a handler may remove others (they are skipped) without invalidating the raise in progress.
namespace vk::engine {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = size_t;

  Token Add(Handler h) {
    handlers_.push_back({nextToken_, std::move(h)});
    return nextToken_++;
  }
  void Remove(Token t) {
    for (auto& e : handlers_)
      if (e.token == t) e.handler = nullptr;
  }
  void Clear() {
    for (auto& e : handlers_) e.handler = nullptr;
  }
  bool HasSubscribers() const {
    for (const auto& e : handlers_)
      if (e.handler) return true;
    return false;
  }
  void Invoke(Args... args) {
    const size_t n = handlers_.size();
    ++depth_;
    for (size_t i = 0; i < n && i < handlers_.size(); ++i) {
      if (handlers_[i].handler) {
        auto h = handlers_[i].handler;  // the handler may clear itself while it runs
        h(args...);
      }
    }
    if (--depth_ == 0) Compact();
  }

 private:
  struct Entry {
    Token token;
    Handler handler;
  };
  void Compact() {
    std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
  }
  std::vector<Entry> handlers_;
  Token nextToken_ = 1;
  int depth_ = 0;
};

}  // namespace vk::engine
