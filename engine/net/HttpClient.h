#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/net/HttpOptions.h"
#include "engine/net/HttpResponse.h"

namespace engine {

// HTTP(S) and file:// requests as frame-driven tasks. Nothing blocks and no thread of ours is started:
// poll(), called once per frame, advances every transfer a step and invokes the callbacks of the
// finished ones. Callbacks run only from poll(), never from get() or postForm(), even for a request
// refused at once. A callback may start new requests and cancel others; requests started from a
// callback finish in a later poll(). Single-threaded: use a client from one thread only.
class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  using FormFields = std::vector<std::pair<std::string, std::string>>;

  HttpClient();
  // Drops every outstanding request without invoking its callback.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The process-wide client that game code uses; the frame loop polls it.
  static HttpClient& shared();

  RequestId get(const std::string& url, Callback callback, const HttpOptions& options = {});
  // POST as application/x-www-form-urlencoded; names and values are sent as UTF-8 and escaped here.
  RequestId postForm(const std::string& url, const FormFields& fields, Callback callback,
                     const HttpOptions& options = {});

  // Forgets the request; its callback is never invoked. False when it already finished or is unknown.
  bool cancel(RequestId id);
  void cancelAll();

  // Advances transfers without waiting and delivers completions. A poll() from inside a callback does
  // nothing.
  void poll();

  // Requests whose callback has not run yet (in flight or finished and awaiting delivery).
  std::size_t pending() const { return requests_.size(); }
  bool isPending(RequestId id) const { return requests_.count(id) != 0; }

 private:
  struct Request;

  RequestId start(const std::string& url, std::string method, std::string body, Callback callback,
                  const HttpOptions& options);
  void fail(Request& request, HttpFailure failure, std::string error);
  void finishTransfer(Request& request, int curlCode);
  void release(Request& request);
  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user);

  void* multi_ = nullptr;  // CURLM*, kept opaque so the curl header stays out of game code
  RequestId nextId_ = 1;
  std::unordered_map<RequestId, std::unique_ptr<Request>> requests_;
  std::vector<RequestId> ready_;  // finished, in completion order, awaiting delivery
  bool polling_ = false;
};

}  // namespace engine
