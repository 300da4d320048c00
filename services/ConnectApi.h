#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Image.h"

namespace services {

// One finished request as the promotion code sees it: the transfer's outcome, and the picture when the
// body is a PNG inside the icon caps.
struct ConnectResult {
  engine::HttpResponse response;
  std::optional<engine::Image> texture;
  bool ok() const { return response.ok; }
};

// The promotion list's downloader and icon cache folder ("Data/" in the persistent data folder). One per
// run: the first copy survives scene loads, later copies destroy themselves.
//
// The list host is outside input, so the cache refuses file names that could leave its folder and the
// decoder refuses pictures that are not PNG or exceed the caps below before any pixel is decoded.
class ConnectApi : public engine::Component {
 public:
  static ConnectApi* Instance;

  // Caps on what the host may send: an icon's bytes and pixels (an icon at both caps decodes in under
  // 10 ms on the game thread), the list's bytes.
  static constexpr std::size_t kMaxIconBytes = std::size_t{256} * 1024;
  static constexpr std::size_t kMaxIconPixels = std::size_t{512} * 512;
  static constexpr std::size_t kMaxListBytes = std::size_t{256} * 1024;
  // Longest cache file name accepted, ".png" included.
  static constexpr std::size_t kMaxNameBytes = 100;

  std::string dataPath;  // the cache folder, ending in "/"
  // Limits of each request (tests shorten the time-outs).
  engine::HttpOptions options;

  using Call = std::function<void(const ConnectResult&)>;
  // One GET (no form) or form POST, as a frame-driven task; `call` gets the finished request. Only
  // http(s) addresses reach the network; `decodeIcon` asks for the picture.
  engine::RequestId req(const std::string& url, const engine::HttpClient::FormFields* form, Call call,
                        bool decodeIcon = false, std::size_t maxBytes = kMaxIconBytes);
  // The same, run on the surviving instance, so the request outlives the caller's scene.
  static engine::RequestId reqOnInstance(const std::string& url, const engine::HttpClient::FormFields* form,
                                         Call call);

  // A platform ID (plus ".png") may name a cache file only when it is 1 to kMaxNameBytes bytes of
  // letters, digits, '.', '_' and '-', does not start with '.', and so holds no separator, "..", NUL
  // or drive.
  static bool isSafeName(std::string_view name);
  // Decodes icon bytes: a PNG signature, at most kMaxIconBytes, a header of at most kMaxIconPixels.
  static std::optional<engine::Image> decodeIcon(const std::vector<std::uint8_t>& bytes);

  // Cache helpers relative to dataPath; refused names read as absent and write nothing.
  bool existsFile(const std::string& name) const;
  bool writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
  std::vector<std::uint8_t> readFile(const std::string& name) const;
  // Requests "file://" + dataPath + name + ".png"; `call` gets the result, or nothing when it failed.
  void readFile(const std::string& name, std::function<void(const ConnectResult*)> call);
  // First character upper-cased (ASCII).
  static std::string ToTitleCase(const std::string& text);

  void awake() override;
  void onEnable() override;
  void onDestroy() override;

 private:
  bool claim();
  // req without the address check: the cache reads build their own file address from a safe name.
  engine::RequestId send(const std::string& url, const engine::HttpClient::FormFields* form, Call call,
                         bool decodeIcon, std::size_t maxBytes);
  std::vector<engine::RequestId> pending_;
};

}  // namespace services
