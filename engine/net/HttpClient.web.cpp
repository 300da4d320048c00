// The browser build's HTTP client: the page's fetch in place of libcurl, behind the same interface.
// The browser finishes transfers between frames; poll() hands their outcomes to the callbacks, so the
// callbacks still run from poll() only. file:// addresses read the module's own file system (the
// packed content and the saved-progress folder), as the desktop reads local files.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRules.h"

namespace engine {
namespace {

using namespace http_detail;

int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  c = lower(c);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Blanks and non-ASCII bytes escaped, as the desktop client does for glued-together addresses.
std::string escapeLoose(const std::string& url) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7f) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    } else {
      out += ch;
    }
  }
  return out;
}

// The local path of a file:// address ("file:///a/b%20c" is "/a/b c"); empty when it names a host.
std::string filePath(const std::string& url) {
  std::string rest = url.substr(std::strlen("file://"));
  if (rest.empty() || rest[0] != '/') {
    if (rest.rfind("localhost/", 0) != 0) return {};
    rest.erase(0, std::strlen("localhost"));
  }
  const std::size_t cut = rest.find_first_of("?#");
  if (cut != std::string::npos) rest.erase(cut);
  std::string out;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && hexValue(rest[i + 1]) >= 0 && hexValue(rest[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(rest[i + 1]) * 16 + hexValue(rest[i + 2]));
      i += 2;
    } else {
      out += rest[i];
    }
  }
  return out;
}

}  // namespace

struct HttpClient::Request {
  RequestId id = 0;
  std::string method;
  std::string scheme;
  std::string body;  // POST fields; the browser reads them when the transfer starts
  std::size_t maxBody = 0;
  double startedMs = 0;
  double timeoutMs = 0;
  emscripten_fetch_t* fetch = nullptr;
  HttpClient* client = nullptr;
  HttpResponse response;
  Callback callback;
};

std::size_t HttpClient::onBody(char*, std::size_t, std::size_t, void*) {
  return 0;  // the browser hands over whole bodies; see finishTransfer
}

HttpClient::HttpClient() {
  multi_ = this;  // no transfer set to create: the browser runs the transfers
}

HttpClient::~HttpClient() {
  for (auto& entry : requests_) release(*entry.second);
  requests_.clear();
}

RequestId HttpClient::start(const std::string& url, std::string method, std::string body, Callback callback,
                            const HttpOptions& options) {
  const RequestId id = nextId_++;
  auto owned = std::make_unique<Request>();
  Request& request = *owned;
  requests_.emplace(id, std::move(owned));
  request.id = id;
  request.client = this;
  request.method = std::move(method);
  request.body = std::move(body);
  request.maxBody = options.maxBodyBytes;
  request.callback = std::move(callback);
  request.response.id = id;
  request.response.url = url;

  // Refusals are queued like any finished request, so the callback still runs from poll() only.
  request.scheme = http_detail::schemeOf(url);
  if (auto refused = http_detail::refusal(url, request.scheme, request.method)) {
    fail(request, refused->failure, std::move(refused->error));
    return id;
  }

  if (request.scheme == "file") {
    const std::string path = filePath(url);
    if (path.empty()) {
      fail(request, HttpFailure::InvalidUrl, "invalid address: a file address names no local file");
      return id;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      fail(request, HttpFailure::Transfer, "cannot read " + path);
      return id;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (options.maxBodyBytes > 0 && bytes.size() > options.maxBodyBytes) {
      fail(request, HttpFailure::TooLarge,
           "response larger than " + std::to_string(request.maxBody) + " bytes");
      return id;
    }
    request.response.ok = true;
    request.response.bytes = std::move(bytes);
    request.response.text.assign(request.response.bytes.begin(), request.response.bytes.end());
    ready_.push_back(id);
    return id;
  }

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, request.method.c_str(), sizeof attr.requestMethod - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(options.timeout.count());
  attr.userData = &request;
  static const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
  if (request.method == "POST") {
    attr.requestHeaders = kFormHeaders;
    attr.requestData = request.body.data();
    attr.requestDataSize = request.body.size();
  }
  // Both outcomes land here between frames; poll() delivers them.
  auto done = [](emscripten_fetch_t* fetch) {
    auto* r = static_cast<Request*>(fetch->userData);
    if (r != nullptr) r->client->finishTransfer(*r, fetch->status);
  };
  attr.onsuccess = done;
  attr.onerror = done;
  if (options.maxRedirects <= 0)
    Log::info("http: the browser follows redirects itself; " + loggable(url) + " may be redirected");
  request.startedMs = emscripten_get_now();
  request.timeoutMs = static_cast<double>(options.timeout.count());
  const std::string normalized = escapeLoose(url);
  request.fetch = emscripten_fetch(&attr, normalized.c_str());
  if (request.fetch == nullptr) fail(request, HttpFailure::Transfer, "could not start the transfer");
  return id;
}

void HttpClient::fail(Request& request, HttpFailure failure, std::string error) {
  HttpResponse& response = request.response;
  response.ok = false;
  response.failure = failure;
  response.error = std::move(error);
  Log::warning("http: " + request.method + " " + loggable(response.url) + " failed: " + response.error);
  release(request);
  ready_.push_back(request.id);
}

void HttpClient::finishTransfer(Request& request, int status) {
  HttpResponse& response = request.response;
  emscripten_fetch_t* fetch = request.fetch;
  response.status = status;
  if (status == 0) {
    // The browser says only that nothing came back: refused, unreachable, blocked, or out of time.
    const bool late = emscripten_get_now() - request.startedMs + 50.0 >= request.timeoutMs;
    const std::string detail = fetch != nullptr && fetch->statusText[0] ? fetch->statusText : "no answer";
    if (late)
      fail(request, HttpFailure::Timeout, "time-out: " + detail);
    else
      fail(request, HttpFailure::Connect, detail);
    return;
  }
  const auto size = fetch != nullptr ? static_cast<std::size_t>(fetch->numBytes) : 0;
  if (request.maxBody > 0 && size > request.maxBody) {
    fail(request, HttpFailure::TooLarge,
         "response larger than " + std::to_string(request.maxBody) + " bytes");
    return;
  }
  if (size > 0) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(fetch->data);
    response.bytes.assign(data, data + size);
  }
  response.text.assign(response.bytes.begin(), response.bytes.end());
  if (status < 200 || status > 299) {
    fail(request, HttpFailure::Status, "HTTP " + std::to_string(status));
    return;
  }
  response.ok = true;
  response.failure = HttpFailure::None;
  response.error.clear();
  release(request);
  ready_.push_back(request.id);
}

void HttpClient::release(Request& request) {
  if (request.fetch == nullptr) return;
  request.fetch->userData = nullptr;  // a late browser callback finds no request
  emscripten_fetch_close(request.fetch);
  request.fetch = nullptr;
  request.body.clear();
}

bool HttpClient::cancel(RequestId id) {
  const auto it = requests_.find(id);
  if (it == requests_.end()) return false;
  release(*it->second);
  requests_.erase(it);
  return true;
}

void HttpClient::cancelAll() {
  for (auto& entry : requests_) release(*entry.second);
  requests_.clear();
  ready_.clear();
}

void HttpClient::poll() {
  if (polling_) return;
  polling_ = true;
  std::vector<RequestId> batch;
  batch.swap(ready_);
  for (const RequestId id : batch) {
    const auto it = requests_.find(id);
    if (it == requests_.end()) continue;
    std::unique_ptr<Request> request = std::move(it->second);
    requests_.erase(it);
    if (!request->callback) continue;
    try {
      request->callback(request->response);
    } catch (const std::exception& e) {
      Log::error("http: callback for " + loggable(request->response.url) + " threw: " + e.what());
    } catch (...) {
      Log::error("http: callback for " + loggable(request->response.url) + " threw");
    }
  }
  polling_ = false;
}

}  // namespace engine
