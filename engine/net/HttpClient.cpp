#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <exception>

#include "engine/core/Log.h"
#include "engine/net/HttpRules.h"

namespace engine {
namespace {

using namespace http_detail;

bool initCurl() {
  // curl_global_init is not thread-safe; a function-local static runs it once, before the first client.
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ok;
}

CURLM* asMulti(void* p) {
  return static_cast<CURLM*>(p);
}

}  // namespace

struct HttpClient::Request {
  RequestId id = 0;
  std::string method;
  std::string scheme;
  std::string body;  // POST fields; curl reads them in place, so they live as long as the transfer
  std::size_t maxBody = 0;
  bool tooLarge = false;
  CURL* easy = nullptr;
  bool attached = false;  // added to the multi handle
  char errorText[CURL_ERROR_SIZE] = {};
  HttpResponse response;
  Callback callback;
};

// Runs inside curl_multi_perform. Stopping here (returning less than offered) aborts the transfer the
// moment the body passes the limit, so a hostile server cannot make us buffer without end.
std::size_t HttpClient::onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* request = static_cast<Request*>(user);
  const std::size_t n = size * count;
  std::vector<std::uint8_t>& bytes = request->response.bytes;
  if (n > request->maxBody - bytes.size()) {
    request->tooLarge = true;
    return 0;
  }
  bytes.insert(bytes.end(), reinterpret_cast<const std::uint8_t*>(data),
               reinterpret_cast<const std::uint8_t*>(data) + n);
  return n;
}

HttpClient::HttpClient() {
  if (!initCurl()) {
    Log::error("http: the network library failed to initialise; every request will fail");
    return;
  }
  multi_ = curl_multi_init();
  if (multi_ == nullptr) Log::error("http: could not create a transfer set; every request will fail");
}

HttpClient::~HttpClient() {
  for (auto& entry : requests_) release(*entry.second);
  requests_.clear();
  if (multi_ != nullptr) curl_multi_cleanup(asMulti(multi_));
}

RequestId HttpClient::start(const std::string& url, std::string method, std::string body, Callback callback,
                            const HttpOptions& options) {
  const RequestId id = nextId_++;
  auto owned = std::make_unique<Request>();
  Request& request = *owned;
  requests_.emplace(id, std::move(owned));
  request.id = id;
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
  // Addresses are often built by gluing a folder and a name together ("file://" + data folder + icon),
  // so a blank or a non-ASCII character is escaped here rather than refused.
  std::string normalized;
  CURLU* parsed = curl_url();
  CURLUcode parse = CURLUE_OUT_OF_MEMORY;
  if (parsed != nullptr) {
    parse = curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_ALLOW_SPACE | CURLU_URLENCODE);
    char* text = nullptr;
    if (parse == CURLUE_OK) parse = curl_url_get(parsed, CURLUPART_URL, &text, 0);
    if (text != nullptr) normalized = text;
    curl_free(text);
    curl_url_cleanup(parsed);
  }
  if (parse != CURLUE_OK) {
    fail(request, HttpFailure::InvalidUrl, std::string("invalid address: ") + curl_url_strerror(parse));
    return id;
  }
  if (multi_ == nullptr) {
    fail(request, HttpFailure::Transfer, "network unavailable");
    return id;
  }
  request.easy = curl_easy_init();
  if (request.easy == nullptr) {
    fail(request, HttpFailure::Transfer, "could not create a transfer");
    return id;
  }

  CURL* easy = request.easy;
  curl_easy_setopt(easy, CURLOPT_URL, normalized.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &request);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request.errorText);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // A remote server must never be able to send us to a local file or another protocol.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS,
                   static_cast<long>(options.maxRedirects > 0 ? options.maxRedirects : 0));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "gobble");
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::onBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request);
  // Refuses a declared-too-long body before it is sent; onBody catches the undeclared ones.
  if (options.maxBodyBytes > 0)
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  if (request.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
  }

  const CURLMcode added = curl_multi_add_handle(asMulti(multi_), easy);
  if (added != CURLM_OK) {
    fail(request, HttpFailure::Transfer,
         std::string("could not start the transfer: ") + curl_multi_strerror(added));
    return id;
  }
  request.attached = true;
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

void HttpClient::finishTransfer(Request& request, int curlCode) {
  const auto code = static_cast<CURLcode>(curlCode);
  HttpResponse& response = request.response;
  long status = 0;
  curl_easy_getinfo(request.easy, CURLINFO_RESPONSE_CODE, &status);
  response.status = status;

  if (code == CURLE_OK) {
    if (request.scheme != "file" && (status < 200 || status > 299)) {
      // The body of an error page is kept: a caller may want to show or log it.
      response.text.assign(response.bytes.begin(), response.bytes.end());
      fail(request, HttpFailure::Status, "HTTP " + std::to_string(status));
      return;
    }
    response.ok = true;
    response.failure = HttpFailure::None;
    response.error.clear();
    response.text.assign(response.bytes.begin(), response.bytes.end());
    release(request);
    ready_.push_back(request.id);
    return;
  }

  // A cut-off body is of no use and must not be mistaken for the document.
  response.bytes.clear();
  response.text.clear();
  const std::string detail = request.errorText[0] != '\0' ? request.errorText : curl_easy_strerror(code);
  if (request.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    fail(request, HttpFailure::TooLarge,
         "response larger than " + std::to_string(request.maxBody) + " bytes");
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    fail(request, HttpFailure::Timeout, "time-out: " + detail);
  } else if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST ||
             code == CURLE_COULDNT_RESOLVE_PROXY) {
    fail(request, HttpFailure::Connect, detail);
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
    fail(request, HttpFailure::Scheme, detail);
  } else if (code == CURLE_URL_MALFORMAT) {
    fail(request, HttpFailure::InvalidUrl, detail);
  } else {
    fail(request, HttpFailure::Transfer, detail);
  }
}

void HttpClient::release(Request& request) {
  if (request.easy == nullptr) return;
  if (request.attached) curl_multi_remove_handle(asMulti(multi_), request.easy);
  request.attached = false;
  curl_easy_cleanup(request.easy);
  request.easy = nullptr;
  request.body.clear();
}

bool HttpClient::cancel(RequestId id) {
  const auto it = requests_.find(id);
  if (it == requests_.end()) return false;
  release(*it->second);
  requests_.erase(it);  // a queued delivery of this id finds nothing and is skipped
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

  if (multi_ != nullptr) {
    int running = 0;
    const CURLMcode performed = curl_multi_perform(asMulti(multi_), &running);
    if (performed != CURLM_OK)
      Log::error(std::string("http: transfer step failed: ") + curl_multi_strerror(performed));
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(asMulti(multi_), &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      // Copy out before finishTransfer detaches the handle, which invalidates the message.
      CURL* easy = message->easy_handle;
      const CURLcode result = message->data.result;
      Request* request = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, &request);
      if (request != nullptr) finishTransfer(*request, result);
    }
  }

  // Only what finished before delivery began goes out now: a callback that starts a request refused at
  // once cannot keep this loop going, and a callback that cancels a later entry removes it in time.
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
