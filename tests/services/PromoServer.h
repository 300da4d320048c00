#pragma once

// A promotion list host on loopback, for the tests and for tools/promo-demo: routes are registered as
// plain answers (status, type, body), redirects or slow drips, and every request is counted by path.

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Same configuration the packaged server library was built with, so its classes match.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace promotest {

// A w x h PNG: a rounded tile in `rgb` on a transparent ground with a lighter disc, so icons differ.
inline std::string paintIcon(int w, int h, std::uint32_t rgb) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
  const float r = static_cast<float>(std::min(w, h)) * 0.18f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = std::max(0.0f, std::max(r - x, x - (w - 1 - r)));
      const float dy = std::max(0.0f, std::max(r - y, y - (h - 1 - r)));
      if (dx * dx + dy * dy > r * r) continue;
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      const float cx = x - w * 0.5f, cy = y - h * 0.45f;
      const bool disc = cx * cx + cy * cy < (w * 0.26f) * (w * 0.26f);
      const int lift = disc ? 90 : 0;
      p[0] = static_cast<std::uint8_t>(std::min(255, static_cast<int>((rgb >> 16) & 0xFF) + lift));
      p[1] = static_cast<std::uint8_t>(std::min(255, static_cast<int>((rgb >> 8) & 0xFF) + lift));
      p[2] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(rgb & 0xFF) + lift));
      p[3] = 255;
    }
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
      },
      &out, w, h, 4, px.data(), w * 4);
  return out;
}

class PromoServer {
 public:
  explicit PromoServer(const std::string& host = "127.0.0.1", int port = 0) {
    server_.set_keep_alive_max_count(1);  // an idle kept-alive connection would hold stop() for seconds
    port_ = port > 0 ? (server_.bind_to_port(host, port) ? port : -1) : server_.bind_to_any_port(host);
    if (port_ <= 0) throw std::runtime_error("promotion server could not bind " + host);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~PromoServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  PromoServer(const PromoServer&) = delete;
  PromoServer& operator=(const PromoServer&) = delete;

  std::string url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int port() const { return port_; }

  void serve(const std::string& path, std::string body, std::string type = "application/json",
             int status = 200) {
    server_.Get(path, [this, body = std::move(body), type = std::move(type), status](
                          const httplib::Request& q, httplib::Response& res) {
      count(q.path);
      res.status = status;
      res.set_content(body, type);
    });
  }
  void redirect(const std::string& path, const std::string& to) {
    server_.Get(path, [this, to](const httplib::Request& q, httplib::Response& res) {
      count(q.path);
      res.set_redirect(to);
    });
  }
  // Sends one byte every `gap` until the client gives up or the server stops.
  void drip(const std::string& path, std::chrono::milliseconds gap) {
    server_.Get(path, [this, gap](const httplib::Request& q, httplib::Response& res) {
      count(q.path);
      res.set_chunked_content_provider("application/json", [this, gap](std::size_t, httplib::DataSink& sink) {
        if (stopping_) return false;
        std::this_thread::sleep_for(gap);
        return sink.write("[", 1);
      });
    });
  }
  int hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    const auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
  }

 private:
  void count(const std::string& path) {
    std::lock_guard lock(mutex_);
    ++hits_[path];
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::map<std::string, int> hits_;
};

}  // namespace promotest
