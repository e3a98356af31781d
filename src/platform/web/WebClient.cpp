/*
 * Runs HTTP GETs on one libcurl multi handle driven by a worker thread. Get stores the completion
 * on the caller's side and queues the address; the worker turns it into a Transfer, and Completed
 * boils the outcome down to a Reply in `answers`. Poll then matches each answer to its completion
 * by id and runs it. A cancelled request has lost its completion, so a late answer finds nothing
 * to call. The mutex guards just the queues and flags, and the worker is woken after each change
 * it must see.
 */
#include "platform/web/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace vk::web {
namespace {

// libcurl wants its global setup done before other use, and once. Escape and Unescape call this
// too, since they may run before a client exists.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttpAddress(std::string_view url) {
  return (StartsWithNoCase(url, "http://") && url.size() > 7) ||
         (StartsWithNoCase(url, "https://") && url.size() > 8);
}

// The hosts that must never go through a proxy, whatever the environment says: the loopback.
std::string NoProxyList() {
  std::string list = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* value = std::getenv(name); value && *value) {
      list += ',';
      list += value;
      break;
    }
  }
  return list;
}

WebClient*& CurrentClient() {
  static WebClient* current = nullptr;
  return current;
}

}  // namespace

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The prefix is compared as it is, so a capital letter in it would match nothing.
    if (c != prefix[i]) return false;
  }
  return true;
}

struct WebClient::Impl {
  // One request on the worker. It lives behind a unique_ptr so that its address holds when it
  // moves into `running`: libcurl keeps raw pointers to it and to errorBuffer.
  struct Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    std::string url;
    std::string body;
    size_t cap = 0;
    bool tooLarge = false;
    size_t headerBytes = 0;
    bool headersTooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
  };
  // What the worker found, handed to the main thread as it is and made a result there.
  struct Reply {
    long status = 0;
    std::string body;
    std::string error;  // empty when the server answered with a 2xx status
  };
  struct Answer {
    RequestId id;
    Reply response;
  };

  WebSettings settings;
  std::string noProxy = NoProxyList();
  CURLM* multi = nullptr;
  std::thread worker;

  // Shared with the worker, under `mutex`.
  mutable std::mutex mutex;
  std::condition_variable answered;
  std::vector<std::pair<RequestId, std::string>> incoming;
  std::vector<RequestId> cancels;
  bool cancelAll = false;
  bool stop = false;
  std::deque<Answer> answers;

  // Main thread only.
  RequestId nextId = 1;
  // An id with no entry here was cancelled or is already answered. Touched without the lock, so
  // the worker must stay away from it.
  std::unordered_map<RequestId, Completion> completions;

  // Worker only.
  std::unordered_map<RequestId, std::unique_ptr<Transfer>> running;

  static size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body may reach the cap but not pass it: with a cap of 65536
    // and 65000 bytes held, 536 more fit and 537 end the transfer.
    if (t->body.size() + n > t->cap) {
      t->tooLarge = true;
      return 0;  // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
  }

  // The headers are bounded by the same cap: libcurl keeps every header it is sent, so an endless
  // stream of them would fill memory until the timeout.
  static size_t Header(char* /*data*/, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    t->headerBytes += n;
    if (t->headerBytes > t->cap) {
      t->headersTooLarge = true;
      return 0;  // ends the transfer with a write error
    }
    return n;
  }

  // Reads `settings` without the lock, which works because the constructor fills it before the
  // worker starts and nothing changes it later.
  void Start(RequestId id, std::string url) {
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->url = std::move(url);
    t->cap = settings.maxBodyBytes;
    t->easy = curl_easy_init();
    if (!t->easy) {
      Finish(id, {0, {}, "cannot create a transfer"});
      return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is therefore a failure like any other status outside 2xx, reported as "HTTP 302"
    // for instance.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for timeouts; they act on the whole process and do not suit
    // a worker thread.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A transfer dropped while its name is still being resolved would otherwise wait for the
    // resolver thread (as long as the system's DNS takes) before a quit can finish.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(settings.connectTimeoutSeconds * 1000));
    // Covers the whole request, connecting included; 10 seconds become 10000. Settings must come
    // to at least 1 ms, since libcurl reads 0 here as no limit.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(settings.requestTimeoutSeconds * 1000));
    // Refuses an answer whose announced length is over the cap before its body arrives. Write does
    // the counting when no length is announced.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Voskara");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::Header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    // Lets Completed get from the bare handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_multi_add_handle(multi, e);
    running.emplace(id, std::move(t));
  }

  void Drop(RequestId id) {
    auto it = running.find(id);
    if (it == running.end()) return;
    // The handle must leave the multi handle before its cleanup, and the Transfer goes last
    // because the handle still points into it. An id that is not running is ignored, as when a
    // cancel arrives after the end.
    curl_multi_remove_handle(multi, it->second->easy);
    curl_easy_cleanup(it->second->easy);
    running.erase(it);
  }

  void Finish(RequestId id, Reply response) {
    {
      // Takes the lock itself, so callers must not hold it. Get calls this on its own thread for
      // refused addresses, the worker for everything else.
      std::lock_guard lock(mutex);
      answers.push_back({id, std::move(response)});
    }
    answered.notify_all();
  }

  void Completed(CURL* easy, CURLcode code) {
    Transfer* t = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &t);
    if (!t) return;
    // The status stays 0 if no response arrived. A body over the cap still carries the status
    // received before it, so a failure's code can be 200.
    Reply r;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
    // Tested first because a stop from Header reaches us as a plain write error, whose text would
    // hide the reason.
    if (t->headersTooLarge) {
      r.error = fmt::format("the answer's headers are larger than {} bytes", t->cap);
    } else if (code == CURLE_OK) {
      if (r.status >= 200 && r.status < 300)
        r.body = std::move(t->body);
      else
        r.error = fmt::format("HTTP {}", r.status);
    } else if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      r.error = fmt::format("the answer is larger than {} bytes", t->cap);
    } else {
      r.error = t->errorBuffer[0] ? std::string(t->errorBuffer) : curl_easy_strerror(code);
    }
    // Drop destroys the Transfer behind `t`, so the id is copied out first.
    const RequestId id = t->id;
    Drop(id);
    Finish(id, std::move(r));
  }

  void Run() {
    for (;;) {
      std::vector<std::pair<RequestId, std::string>> starts;
      std::vector<RequestId> drops;
      bool dropAll = false;
      {
        std::lock_guard lock(mutex);
        if (stop) break;
        // Swapping keeps the lock short and lets the work below run without it; Start may call
        // Finish, which locks the same mutex.
        starts.swap(incoming);
        drops.swap(cancels);
        dropAll = std::exchange(cancelAll, false);
      }
      if (dropAll) {
        // Drop erases from `running`, so the ids are collected before any is dropped.
        std::vector<RequestId> ids;
        for (const auto& [id, t] : running) ids.push_back(id);
        drops.insert(drops.end(), ids.begin(), ids.end());
      }
      // Drops go before starts, so a Get made after CancelAll survives it even when the worker
      // sees both in one round.
      for (RequestId id : drops) Drop(id);
      for (auto& [id, url] : starts) Start(id, std::move(url));

      int stillRunning = 0;
      curl_multi_perform(multi, &stillRunning);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        // Completed removes the handle, which invalidates `msg`; its fields are passed by value
        // and it is not read again.
        if (msg->msg == CURLMSG_DONE) Completed(msg->easy_handle, msg->data.result);
      }
      // Sleeps until a socket is ready, a wakeup comes or a second has passed. A wakeup sent while
      // the worker is busy ends the next poll at once, so a request queued after the swap does not
      // wait.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    std::vector<RequestId> ids;
    for (const auto& [id, t] : running) ids.push_back(id);
    for (RequestId id : ids) Drop(id);
  }
};

WebClient::WebClient(WebSettings settings) : impl_(std::make_unique<Impl>()) {
  GlobalInit();
  impl_->settings = settings;
  impl_->multi = curl_multi_init();
  // Started last: the worker uses the settings and the multi handle straight away. Its raw pointer
  // to Impl holds because the destructor joins it.
  impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
}

WebClient::~WebClient() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stop = true;
  }
  // The flag must be set before the wakeup, or the worker could go back to sleep. The multi handle
  // is freed after the join, once the worker has dropped its transfers.
  curl_multi_wakeup(impl_->multi);
  impl_->worker.join();
  curl_multi_cleanup(impl_->multi);
  if (CurrentClient() == this) CurrentClient() = nullptr;
}

RequestId WebClient::Get(std::string url, Completion done) {
  const RequestId id = impl_->nextId++;
  impl_->completions.emplace(id, std::move(done));
  if (!IsHttpAddress(url)) {
    impl_->Finish(id, {0, {}, "only http and https addresses are requested"});
    return id;
  }
  {
    std::lock_guard lock(impl_->mutex);
    impl_->incoming.emplace_back(id, std::move(url));
  }
  curl_multi_wakeup(impl_->multi);
  return id;
}

void WebClient::Cancel(RequestId id) {
  // Erasing the completion is what keeps it from running; the worker's part just ends the transfer
  // early. An unknown or finished id stops here.
  if (impl_->completions.erase(id) == 0) return;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->cancels.push_back(id);
  }
  curl_multi_wakeup(impl_->multi);
}

void WebClient::CancelAll() {
  impl_->completions.clear();
  {
    std::lock_guard lock(impl_->mutex);
    impl_->incoming.clear();
    impl_->cancelAll = true;
  }
  curl_multi_wakeup(impl_->multi);
}

int WebClient::Poll() {
  // Asked every frame: an empty deque still allocates, so none is made until an answer is in.
  std::optional<std::deque<Impl::Answer>> ready;
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->answers.empty()) return 0;
    ready.emplace().swap(impl_->answers);
  }
  int ran = 0;
  for (Impl::Answer& a : *ready) {
    auto it = impl_->completions.find(a.id);
    // Looked up per answer, so a completion that cancels a later request of the same batch still
    // stops it.
    if (it == impl_->completions.end()) continue;  // cancelled
    // Moved out and erased before the call, because the completion may itself call Get or Cancel
    // and change the map.
    Completion done = std::move(it->second);
    impl_->completions.erase(it);
    if (done) {
      Impl::Reply& r = a.response;
      if (r.error.empty())
        done(WebAnswer{r.status, std::move(r.body)});
      else
        done(Fail(r.status, std::move(r.error)));
    }
    ++ran;
  }
  return ran;
}

bool WebClient::WaitForAnswer(double seconds) {
  // Returns at once if an answer is already queued, and false on timeout. The answer of a
  // cancelled request counts too, so the next Poll may run nothing.
  std::unique_lock lock(impl_->mutex);
  return impl_->answered.wait_for(lock, std::chrono::duration<double>(seconds),
                                  [&] { return !impl_->answers.empty(); });
}

size_t WebClient::Pending() const {
  return impl_->completions.size();
}

const WebSettings& WebClient::Settings() const {
  return impl_->settings;
}

WebClient* WebClient::Current() {
  return CurrentClient();
}

void WebClient::SetCurrent(WebClient* client) {
  CurrentClient() = client;
}

std::string WebClient::Escape(std::string_view text) {
  GlobalInit();
  char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
  if (!escaped) return {};
  std::string out(escaped);
  curl_free(escaped);
  return out;
}

std::string WebClient::Unescape(std::string_view text) {
  GlobalInit();
  int length = 0;
  char* raw = curl_easy_unescape(nullptr, text.data(), static_cast<int>(text.size()), &length);
  if (!raw) return {};
  // Built with the explicit length, since "%00" decodes to a zero byte that would cut a C string
  // short.
  std::string out(raw, static_cast<size_t>(length));
  curl_free(raw);
  return out;
}

}  // namespace vk::web
