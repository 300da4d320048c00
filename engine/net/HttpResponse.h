#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/Image.h"

namespace engine {

using RequestId = std::uint64_t;  // 0 is never a valid request

// Why a request did not succeed; lets callers branch without parsing the error text.
enum class HttpFailure {
  None,        // success
  InvalidUrl,  // empty or malformed address
  Scheme,      // a scheme other than http, https or file (also for a redirect elsewhere)
  Connect,     // host not found, connection refused
  Timeout,     // connect or whole-transfer time limit reached
  TooLarge,    // body larger than HttpOptions::maxBodyBytes
  Status,      // the server answered with a status outside 200..299
  Transfer,    // any other transfer or file error
};

// The outcome of one request, handed to its callback.
struct HttpResponse {
  RequestId id = 0;
  std::string url;  // as requested
  // The transfer completed and, for http(s), the final status is 2xx. A file:// read has status 0.
  bool ok = false;
  HttpFailure failure = HttpFailure::None;
  // Empty on success; else a readable reason ("HTTP 404", "time-out: ...", "response larger than N bytes").
  std::string error;
  long status = 0;
  // The body, also for error statuses (a 404 page). Cut short bodies are dropped.
  std::string text;
  std::vector<std::uint8_t> bytes;

  // Decodes the body as a picture; nothing when the body is not an image (or is too large an image).
  std::optional<Image> image(std::size_t maxPixels = Image::kDefaultMaxPixels) const {
    return Image::decode(bytes, maxPixels);
  }
};

}  // namespace engine
