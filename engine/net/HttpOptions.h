#pragma once

#include <chrono>
#include <cstddef>

namespace engine {

// Limits of one request. The defaults suit small documents and icons from an outside host that may be
// slow, broken or hostile.
struct HttpOptions {
  // Whole transfer, connecting included.
  std::chrono::milliseconds timeout{15000};
  std::chrono::milliseconds connectTimeout{5000};
  // The body is abandoned as soon as it grows past this (after any content decoding).
  std::size_t maxBodyBytes = std::size_t{8} * 1024 * 1024;
  // Redirects are followed to http and https only; 0 turns following off.
  int maxRedirects = 5;
};

}  // namespace engine
