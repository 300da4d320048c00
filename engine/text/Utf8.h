#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 helpers for text fields: their limits and carets count characters (code points), so a Chinese
// nickname of four characters is four long, not twelve.
class Utf8 {
 public:
  // The code points of text. Malformed sequences (stray continuation bytes, overlongs, surrogates,
  // truncated tails) are skipped; *invalidBytes, when given, receives how many bytes were dropped.
  static std::u32string decode(std::string_view text, std::size_t* invalidBytes = nullptr);
  static std::string encode(std::u32string_view codePoints);
  // Number of code points, counting each malformed byte as dropped.
  static std::size_t length(std::string_view text);
  // True when text decodes without dropping a byte.
  static bool isValid(std::string_view text);
};

}  // namespace engine
