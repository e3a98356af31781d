#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Result.h"

// GET requests for the game's few web calls (the country lookup, the support form). Transfers run
// on one worker thread of our own; answers wait in a queue until Poll runs their completions on
// the caller's thread (the engine's main thread, see WebHost). A request can be cancelled at any
// time: its completion then never runs. Nothing a server sends can hold a frame: the body is
// capped, redirects are not followed, and every request ends by its timeout at the latest.
namespace vk::web {

struct WebSettings {
  double connectTimeoutSeconds = 5;
  double requestTimeoutSeconds = 10;
  size_t maxBodyBytes = 64 * 1024;
};

// A server's answer with a 2xx status.
struct WebAnswer {
  long status = 0;
  std::string body;
};
// The answer, or why there is none; a failure's code is the HTTP status, 0 when no answer came.
using WebResponse = Result<WebAnswer, long>;

// Whether `text` begins with the lower-case ASCII `prefix`, whatever the case of `text`.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

using RequestId = uint64_t;
using Completion = std::function<void(const WebResponse&)>;

class WebClient {
 public:
  explicit WebClient(WebSettings settings = {});
  // Cancels whatever still runs and stops the worker at once; no completion runs after this.
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Starts one GET of an http or https address. Any other address fails without a transfer (the
  // failure still arrives through Poll, like every other answer).
  RequestId Get(std::string url, Completion done);
  void Cancel(RequestId id);
  void CancelAll();

  // Runs the completions of the answers that have arrived; returns how many ran.
  int Poll();
  // Blocks the caller until an answer is waiting for Poll, at most `seconds` of real time. Only
  // tests wait; the game polls once a frame.
  bool WaitForAnswer(double seconds);
  // Requests started and neither completed by Poll nor cancelled.
  size_t Pending() const;
  const WebSettings& Settings() const;

  // The client game code uses (set by WebHost); nullptr when the scene has none.
  static WebClient* Current();
  static void SetCurrent(WebClient* client);

  // A text percent-encoded for use as a query value (RFC 3986 unreserved characters stay).
  static std::string Escape(std::string_view text);
  // The reverse, for tests and servers: "%XX" decoded, "+" kept as it is.
  static std::string Unescape(std::string_view text);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vk::web
