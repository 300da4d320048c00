/*
 * Runs the HTTP client against a real server on loopback and checks what its callbacks receive. A
 * test starts a request, then polls the client until the callback has run; the server answers from
 * its own threads, so what it records is guarded by a mutex. One server serves the suite, while
 * each test gets a fresh client and a cleared log. Local files, refused addresses, cancelling and
 * client destruction are covered too.
 */
#include "engine/net/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/net/ImageEncoder.h"

// Same configuration the packaged server library was built with, so its classes match.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

namespace {

using engine::HttpClient;
using engine::HttpFailure;
using engine::HttpOptions;
using engine::HttpResponse;
using engine::Log;
using engine::RequestId;
using namespace std::chrono_literals;

// The two Chinese characters take three bytes each in UTF-8, 13 bytes in all, so a conversion that
// damages them would show.
const std::string kHello = "hello, 世界";
constexpr std::size_t kBigSize = 200000;

// A real HTTP server on loopback, on its own thread, shared by the whole suite.
class LoopbackServer {
 public:
  LoopbackServer() {
    // Handlers run on the server's threads while the test thread reads the recorded values, hence
    // the lock.
    server_.Get("/hello", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        userAgent_ = req.get_header_value("User-Agent");
      }
      res.set_content(kHello, "text/plain; charset=utf-8");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("server error", "text/plain");
    });
    server_.Get("/redirect",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    // The first address is plain http, so a check made just when the request starts would miss the
    // file target.
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(kBigSize, 'x'), "application/octet-stream");
    });
    // No Content-Length: only the running count of received bytes can stop this one.
    server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [](std::size_t offset, httplib::DataSink& sink) {
                                         // offset counts the bytes sent so far. Twenty chunks of
                                         // 10000 make exactly kBigSize, then done() ends the body.
                                         if (offset >= kBigSize) {
                                           sink.done();
                                           return true;
                                         }
                                         const std::string chunk(10000, 'y');
                                         return sink.write(chunk.data(), chunk.size());
                                       });
    });
    server_.Get("/icon.png", [](const httplib::Request&, httplib::Response& res) {
      const std::vector<std::uint8_t> png = ImageEncoder::png(ImageEncoder::sample(7, 4));
      res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    // Holds the answer until the current test ends, so time-outs and cancels have something to wait on.
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      // The count is remembered on entry, so this request waits for the next release, not an
      // earlier one. Waiting gives up the mutex, which lets other handlers record meanwhile, and
      // five seconds is the longest it can hold.
      const int generation = generation_;
      released_.wait_for(lock, 5s, [&] { return generation_ != generation; });
      res.set_content("late", "text/plain");
    });
    server_.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      formContentType_ = req.get_header_value("Content-Type");
      // The server has already split and decoded the fields, so the test sees what a receiver
      // would see.
      formFields_.assign(req.params.begin(), req.params.end());
      res.set_content("received", "text/plain");
    });

    // One request per connection: an idle kept-alive connection would hold stop() for seconds.
    server_.set_keep_alive_max_count(1);
    // The system picks a free port. Binding before the thread starts means port_ is final by the
    // time url() or the listener uses it.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback server could not bind");
    // The constructor then waits until the server is running, so the first test can connect at
    // once.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }

  ~LoopbackServer() {
    // A handler still held in /slow would delay the shutdown, so it is released first. The join
    // must come before the members are destroyed, as the thread uses them.
    releaseSlow();
    server_.stop();
    thread_.join();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  void releaseSlow() {
    {
      // Changing the count under the lock keeps a handler from missing the wake-up between testing
      // its condition and going to sleep.
      std::lock_guard lock(mutex_);
      ++generation_;
    }
    released_.notify_all();
  }

  // This and the next two getters return copies made under the lock, so the caller can compare
  // them while the server keeps running.
  std::string userAgent() {
    std::lock_guard lock(mutex_);
    return userAgent_;
  }
  std::string formContentType() {
    std::lock_guard lock(mutex_);
    return formContentType_;
  }
  std::vector<std::pair<std::string, std::string>> formFields() {
    std::lock_guard lock(mutex_);
    return formFields_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  // Number of releases so far. It is compared for change, so a single increment frees every
  // handler waiting at that moment.
  int generation_ = 0;
  std::string userAgent_;
  std::string formContentType_;
  std::vector<std::pair<std::string, std::string>> formFields_;
};

// A port on loopback that nothing listens on: bound once to learn a free number, then closed.
int closedPort() {
  // Port 0 asks the system for a free one, and getsockname then tells which it was. The socket
  // never listens, so a later connection is refused.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// The server is static and outlives the single tests; client_ is an ordinary member, so
// GoogleTest's new fixture object for each test starts with no pending requests.
class HttpClientTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A proxy from the environment would take loopback traffic elsewhere.
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(name);
    Log::setConsole(false);
    server_ = new LoopbackServer();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  // Searches of the log then see just the lines of the current test.
  void SetUp() override { Log::clear(); }
  // Runs while client_ still exists. It frees a server thread that a timed-out or cancelled /slow
  // request may still occupy.
  void TearDown() override { server_->releaseSlow(); }

  // Polls like the frame loop does until the condition holds or a deadline passes.
  bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = 3s) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      client_.poll();
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }

  // Runs one GET to completion and returns what its callback received.
  HttpResponse fetch(const std::string& url, const HttpOptions& options = {}) {
    // Stays empty until the callback runs, which tells a missing answer from one that reports a
    // failure.
    std::optional<HttpResponse> got;
    client_.get(
        url, [&](const HttpResponse& r) { got = r; }, options);
    EXPECT_TRUE(pollUntil([&] { return got.has_value(); })) << url;
    return got.value_or(HttpResponse{});
  }

  static std::string url(const std::string& path) { return server_->url(path); }

  static LoopbackServer* server_;
  HttpClient client_;
};

LoopbackServer* HttpClientTest::server_ = nullptr;

TEST_F(HttpClientTest, GetDeliversBodyFromPollOnly) {
  int calls = 0;
  HttpResponse got;
  const RequestId id = client_.get(url("/hello"), [&](const HttpResponse& r) {
    ++calls;
    got = r;
  });
  // Zero is kept free as "no request"; cancel(0) is expected to find nothing.
  EXPECT_NE(id, 0u);
  // Nothing may be delivered from inside get(); the callback has to wait for a poll.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(client_.pending(), 1u);
  EXPECT_TRUE(client_.isPending(id));
  ASSERT_TRUE(pollUntil([&] { return calls > 0; }));

  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(got.ok);
  EXPECT_EQ(got.failure, HttpFailure::None);
  EXPECT_EQ(got.error, "");
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.id, id);
  EXPECT_EQ(got.url, url("/hello"));
  EXPECT_EQ(got.text, kHello);
  EXPECT_EQ(got.bytes, std::vector<std::uint8_t>(kHello.begin(), kHello.end()));
  EXPECT_EQ(server_->userAgent(), "gobble");
  EXPECT_EQ(client_.pending(), 0u);
  EXPECT_FALSE(client_.isPending(id));

  // Nothing is delivered twice.
  client_.poll();
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, ErrorStatusesAreNotOkButKeepTheBody) {
  HttpOptions noRedirects;
  // With no redirects allowed, the 302 itself becomes the final answer and counts as a failed
  // status.
  noRedirects.maxRedirects = 0;
  const struct {
    const char* path;
    HttpOptions options;
    long status;
    const char* body;
  } cases[] = {
      {"/missing", {}, 404, "no such page"},
      {"/broken", {}, 500, "server error"},
      {"/redirect", noRedirects, 302, ""},
  };
  for (const auto& c : cases) {
    const HttpResponse r = fetch(url(c.path), c.options);
    EXPECT_FALSE(r.ok) << c.path;
    EXPECT_EQ(r.failure, HttpFailure::Status) << c.path;
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_EQ(r.error, "HTTP " + std::to_string(c.status)) << c.path;
    EXPECT_EQ(r.text, c.body) << c.path;
  }
  EXPECT_TRUE(Log::contains(engine::LogLevel::Warning, "HTTP 404"));
}

TEST_F(HttpClientTest, FollowsRedirectsToHttpButNeverToLocalFiles) {
  const HttpResponse followed = fetch(url("/redirect"));
  EXPECT_TRUE(followed.ok);
  EXPECT_EQ(followed.text, kHello);

  // The client does read file addresses when asked directly, so this must be refused because it
  // comes from a redirect.
  const HttpResponse toFile = fetch(url("/to-file"));
  EXPECT_FALSE(toFile.ok);
  EXPECT_EQ(toFile.failure, HttpFailure::Scheme);
  EXPECT_TRUE(toFile.bytes.empty());
  // Text that a password file would normally contain, as a second sign that nothing was read.
  EXPECT_EQ(toFile.text.find("root:"), std::string::npos);
}

TEST_F(HttpClientTest, PostFormSendsFieldsIntact) {
  // These values hold the characters that form encoding uses itself. Unescaped, "a&b=c" would
  // arrive as two fields, a plus would turn into a blank, and "%20" would be decoded. The empty
  // value must still arrive as a field.
  const HttpClient::FormFields fields = {
      {"name", "小明"},
      {"query", "a&b=c"},
      {"spaces and+plus", "1 + 1 = 2 %20"},
      {"empty", ""},
  };
  std::optional<HttpResponse> got;
  client_.postForm(url("/form"), fields, [&](const HttpResponse& r) { got = r; });
  ASSERT_TRUE(pollUntil([&] { return got.has_value(); }));
  EXPECT_TRUE(got->ok) << got->error;
  EXPECT_EQ(got->text, "received");
  EXPECT_EQ(server_->formContentType(), "application/x-www-form-urlencoded");
  const auto received = server_->formFields();
  using FieldMap = std::multimap<std::string, std::string>;
  // The server keeps its fields sorted by name, so both sides are compared as multimaps instead of
  // in sending order.
  EXPECT_EQ(FieldMap(received.begin(), received.end()), FieldMap(fields.begin(), fields.end()));
}

TEST_F(HttpClientTest, SlowServerTimesOut) {
  HttpOptions options;
  // Far below the five seconds that /slow can hold, so an end before two seconds must come from
  // the client's own limit. The lower bound of 280ms leaves a little room for timer precision.
  options.timeout = 300ms;
  const auto start = std::chrono::steady_clock::now();
  const HttpResponse r = fetch(url("/slow"), options);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.failure, HttpFailure::Timeout);
  // rfind from position 0 tests for a prefix, so the rest of the message may vary.
  EXPECT_EQ(r.error.rfind("time-out", 0), 0u) << r.error;
  EXPECT_GE(elapsed, 280ms);
  EXPECT_LT(elapsed, 2s);
}

TEST_F(HttpClientTest, OversizedBodyIsAbandoned) {
  HttpOptions small;
  // Below the 200000 bytes served. One path announces its length and the other does not, yet both
  // must end with the same message and without a partial body.
  small.maxBodyBytes = 65536;
  for (const char* path : {"/big", "/big-chunked"}) {
    const HttpResponse r = fetch(url(path), small);
    EXPECT_FALSE(r.ok) << path;
    EXPECT_EQ(r.failure, HttpFailure::TooLarge) << path;
    EXPECT_EQ(r.error, "response larger than 65536 bytes") << path;
    EXPECT_TRUE(r.bytes.empty()) << path;
    EXPECT_TRUE(r.text.empty()) << path;
  }

  // A body of exactly the limit is fine.
  HttpOptions exact;
  // The limit is inclusive: 200000 bytes pass when 200000 are allowed.
  exact.maxBodyBytes = kBigSize;
  for (const char* path : {"/big", "/big-chunked"}) {
    const HttpResponse r = fetch(url(path), exact);
    EXPECT_TRUE(r.ok) << path << ": " << r.error;
    EXPECT_EQ(r.bytes.size(), kBigSize) << path;
  }
}

TEST_F(HttpClientTest, DecodesServedPngOnlyWhenBodyIsAnImage) {
  const HttpResponse icon = fetch(url("/icon.png"));
  ASSERT_TRUE(icon.ok) << icon.error;
  const auto image = icon.image();
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 7);
  EXPECT_EQ(image->height, 4);
  EXPECT_EQ(image->rgba, ImageEncoder::sample(7, 4).rgba);

  // image() yields nothing for a text body, both after a success and after an error status.
  EXPECT_FALSE(fetch(url("/hello")).image().has_value());
  EXPECT_FALSE(fetch(url("/missing")).image().has_value());
}

TEST_F(HttpClientTest, ReadsLocalFiles) {
  // The folder name has a blank and Chinese characters: a game data folder may well have both.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("gobble net 数据 " + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::vector<std::uint8_t> png = ImageEncoder::png(ImageEncoder::sample(3, 3));
  {
    // The stream closes at the end of this block, so the complete file is on disk before it is
    // fetched.
    std::ofstream out(dir / "icon.png", std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  // The path goes in as it is, without percent-encoding, so the client has to cope with the blank
  // and the Chinese characters.
  const std::string base = "file://" + dir.string() + "/";

  const HttpResponse read = fetch(base + "icon.png");
  EXPECT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.bytes, png);
  EXPECT_TRUE(read.image().has_value());

  // A file has no HTTP status, so a missing one is reported as a transfer failure, not as a 404.
  const HttpResponse missing = fetch(base + "absent.png");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.failure, HttpFailure::Transfer);
  EXPECT_FALSE(missing.error.empty());
  EXPECT_TRUE(missing.bytes.empty());

  HttpOptions tiny;
  // The size limit holds for local files too; a PNG signature alone already takes 8 of the 10
  // bytes.
  tiny.maxBodyBytes = 10;
  const HttpResponse tooBig = fetch(base + "icon.png", tiny);
  EXPECT_EQ(tooBig.failure, HttpFailure::TooLarge);

  // The checks above are EXPECT, not ASSERT, so a failed one still reaches this clean-up.
  std::filesystem::remove_all(dir);
}

TEST_F(HttpClientTest, RefusedAddressesFailThroughTheCallback) {
  // Two kinds of refusal are told apart. An address with a readable but unsupported scheme gives
  // Scheme, even without slashes, as does posting to a file address. One that cannot be parsed
  // gives InvalidUrl: no scheme, no host, a blank in the host, an unclosed bracket, or a port
  // above 65535.
  const struct {
    std::string url;
    bool post;
    HttpFailure failure;
  } cases[] = {
      {"ftp://127.0.0.1/file.txt", false, HttpFailure::Scheme},
      {"javascript:alert(1)", false, HttpFailure::Scheme},
      {"gopher://127.0.0.1/", false, HttpFailure::Scheme},
      {"file:///etc/hostname", true, HttpFailure::Scheme},
      {"", false, HttpFailure::InvalidUrl},
      {"no scheme at all", false, HttpFailure::InvalidUrl},
      {"/relative/path.json", false, HttpFailure::InvalidUrl},
      {"http://bad host/", false, HttpFailure::InvalidUrl},
      {"http://", false, HttpFailure::InvalidUrl},
      {"http://127.0.0.1:99999/", false, HttpFailure::InvalidUrl},
      {"http://[::1/", false, HttpFailure::InvalidUrl},
  };
  for (const auto& c : cases) {
    int calls = 0;
    HttpResponse got;
    const auto callback = [&](const HttpResponse& r) {
      ++calls;
      got = r;
    };
    if (c.post) {
      client_.postForm(c.url, {{"a", "b"}}, callback);
    } else {
      client_.get(c.url, callback);
    }
    // Even a refusal known at once is held back for poll(), so callers meet one order of events
    // for success and failure. A single poll is enough, since no network is involved.
    EXPECT_EQ(calls, 0) << c.url;
    client_.poll();
    EXPECT_EQ(calls, 1) << c.url;
    EXPECT_FALSE(got.ok) << c.url;
    EXPECT_EQ(got.failure, c.failure) << c.url << ": " << got.error;
    EXPECT_FALSE(got.error.empty()) << c.url;
  }
  EXPECT_TRUE(Log::contains(engine::LogLevel::Warning, "unsupported scheme \"ftp\""));
  EXPECT_EQ(client_.pending(), 0u);
}

TEST_F(HttpClientTest, UpperCaseSchemeIsAccepted) {
  std::string address = url("/hello");
  // Swaps the leading "http" for capitals; URL schemes do not depend on case.
  address.replace(0, 4, "HTTP");
  EXPECT_TRUE(fetch(address).ok);
}

TEST_F(HttpClientTest, ClosedPortIsAConnectFailureAndLogHidesCredentials) {
  const std::string host = "127.0.0.1:" + std::to_string(closedPort());
  // The address carries a password and a token in its query. The log may keep host and path but
  // neither of those.
  const HttpResponse r = fetch("http://player:hunter2@" + host + "/list.json?token=s3cret");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.failure, HttpFailure::Connect);
  EXPECT_FALSE(r.error.empty());
  // Proves that the request was logged at all; without it the two checks below would also pass on
  // an empty log.
  EXPECT_TRUE(Log::contains("http://" + host + "/list.json"));
  EXPECT_FALSE(Log::contains("hunter2"));
  EXPECT_FALSE(Log::contains("s3cret"));
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
  int cancelledCalls = 0;
  const RequestId inFlight = client_.get(url("/hello"), [&](const HttpResponse&) { ++cancelledCalls; });
  const RequestId refused = client_.get("ftp://x/", [&](const HttpResponse&) { ++cancelledCalls; });
  bool witness = false;
  // Sent after the cancelled request to the same page. Once it has been answered, the other has
  // had a fair chance to arrive.
  client_.get(url("/hello"), [&](const HttpResponse&) { witness = true; });

  EXPECT_TRUE(client_.cancel(inFlight));
  EXPECT_TRUE(client_.cancel(refused));
  // A cancelled id is forgotten at once, so cancelling it again reports false.
  EXPECT_FALSE(client_.cancel(inFlight));
  EXPECT_FALSE(client_.cancel(0));
  EXPECT_EQ(client_.pending(), 1u);

  ASSERT_TRUE(pollUntil([&] { return witness; }));
  // A few more polls give a late callback the chance to show itself.
  for (int i = 0; i < 5; ++i) client_.poll();
  EXPECT_EQ(cancelledCalls, 0);
  EXPECT_EQ(client_.pending(), 0u);
}

TEST_F(HttpClientTest, CancelAllDropsEverything) {
  int calls = 0;
  // Three different states to drop: an ordinary transfer, one the server holds back, and a refusal
  // waiting for delivery.
  client_.get(url("/hello"), [&](const HttpResponse&) { ++calls; });
  client_.get(url("/slow"), [&](const HttpResponse&) { ++calls; });
  client_.get("ftp://x/", [&](const HttpResponse&) { ++calls; });
  client_.cancelAll();
  EXPECT_EQ(client_.pending(), 0u);
  for (int i = 0; i < 20; ++i) {
    client_.poll();
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(calls, 0);

  // The client keeps working afterwards.
  EXPECT_TRUE(fetch(url("/hello")).ok);
}

TEST_F(HttpClientTest, CallbacksMayStartAndCancelRequests) {
  // Both refusals finish in the same poll; the first one's callback cancels the second in time.
  std::vector<std::string> order;
  // Captured by reference, because the id is not known until the later get() returns. It is set
  // before the first poll runs any callback.
  RequestId second = 0;
  client_.get("ftp://first/", [&](const HttpResponse&) {
    order.push_back("first");
    EXPECT_TRUE(client_.cancel(second));
    // A refusal started from a callback waits for the next poll instead of running inside this one.
    client_.get("ftp://third/", [&](const HttpResponse&) { order.push_back("third"); });
    client_.poll();  // nested: does nothing
  });
  second = client_.get("ftp://second/", [&](const HttpResponse&) { order.push_back("second"); });
  client_.poll();
  // The first poll delivers "first" alone: "second" was cancelled from inside the callback and
  // "third" was queued too late. The next poll delivers "third".
  EXPECT_EQ(order, std::vector<std::string>{"first"});
  client_.poll();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "third"}));

  // A transfer in flight cancelled from another request's callback; a request chained from a callback.
  int slowCalls = 0;
  const RequestId slow = client_.get(url("/slow"), [&](const HttpResponse&) { ++slowCalls; });
  std::optional<HttpResponse> chained;
  // This callback runs while the client is handling finished transfers, so the client must
  // tolerate its set of requests both shrinking and growing at that point.
  client_.get(url("/hello"), [&](const HttpResponse&) {
    client_.cancel(slow);
    client_.get(url("/redirect"), [&](const HttpResponse& r) { chained = r; });
  });
  ASSERT_TRUE(pollUntil([&] { return chained.has_value(); }));
  EXPECT_TRUE(chained->ok);
  EXPECT_EQ(chained->text, kHello);
  EXPECT_EQ(slowCalls, 0);
  EXPECT_EQ(client_.pending(), 0u);
}

TEST_F(HttpClientTest, ThrowingCallbackIsLoggedAndOthersStillRun) {
  int calls = 0;
  client_.get("ftp://a/", [&](const HttpResponse&) { throw std::runtime_error("icon handler broke"); });
  client_.get("ftp://b/", [&](const HttpResponse&) { ++calls; });
  // The exception must stop inside poll(). If it escaped, the second callback would not run and
  // the test itself would fail.
  client_.poll();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Log::contains(engine::LogLevel::Error, "icon handler broke"));
  EXPECT_EQ(client_.pending(), 0u);
}

TEST_F(HttpClientTest, DestroyedClientDropsRequestsSilently) {
  int calls = 0;
  {
    // The inner scope destroys the client while requests are open: one in transfer, one just
    // started and one refused but not delivered. Their callbacks refer to a local of this test and
    // must be dropped, not run from the destructor.
    HttpClient client;
    client.get(url("/slow"), [&](const HttpResponse&) { ++calls; });
    for (int i = 0; i < 10; ++i) {
      client.poll();  // the transfer is under way, the server holds the answer
      std::this_thread::sleep_for(2ms);
    }
    client.get(url("/hello"), [&](const HttpResponse&) { ++calls; });
    client.get("ftp://x/", [&](const HttpResponse&) { ++calls; });
    // A refusal counts as pending until its callback has been delivered.
    EXPECT_EQ(client.pending(), 3u);
  }
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, SharedClientIsOneInstance) {
  EXPECT_EQ(&HttpClient::shared(), &HttpClient::shared());
  bool done = false;
  HttpClient::shared().get(url("/hello"), [&](const HttpResponse& r) { done = r.ok; });
  // A loop of its own, because pollUntil drives the fixture's client and not the shared one. done
  // is set from r.ok, so a failed request lets the deadline pass and fails the test.
  const auto end = std::chrono::steady_clock::now() + 3s;
  while (!done && std::chrono::steady_clock::now() < end) {
    HttpClient::shared().poll();
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_TRUE(done);
}

}  // namespace
