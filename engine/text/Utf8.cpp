/*
 * Converts between UTF-8 bytes and code points. Decoding is the one place that judges malformed
 * input, and both the length and the validity check run through it, so they agree on what counts
 * as a character.
 */
#include "engine/text/Utf8.h"

namespace engine {

std::u32string Utf8::decode(std::string_view s, std::size_t* invalidBytes) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t bad = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    // Smallest value that needs this many bytes; C0 80 decodes to 0, below 0x80, and is rejected
    // as overlong.
    char32_t minimum = 0;
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    } else if ((b0 & 0xE0) == 0xC0) {
      extra = 1, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3, cp = b0 & 0x07, minimum = 0x10000;
    } else {
      ++bad;
      ++i;
      continue;
    }
    // The last continuation byte must lie inside the text, which also keeps the loop below from
    // reading past its end.
    bool ok = i + static_cast<std::size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const unsigned char b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((b & 0xC0) != 0x80) ok = false;
      // Each continuation byte adds six bits: E4 BD A0 goes 0x4, 0x13D, 0x4F60.
      cp = (cp << 6) | (b & 0x3F);
    }
    if (ok && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      ++bad;  // drop the lead byte only; what follows is examined again on its own
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  if (invalidBytes) *invalidBytes = bad;
  return out;
}

// The lead byte marks the sequence length and takes the top bits, then six bits follow per byte:
// U+6E38 becomes E6 B8 B8.
std::string Utf8::encode(std::u32string_view cps) {
  std::string out;
  out.reserve(cps.size());
  for (char32_t c : cps) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::size_t Utf8::length(std::string_view text) {
  return decode(text).size();
}

// Empty text drops nothing, so it counts as valid.
bool Utf8::isValid(std::string_view text) {
  std::size_t bad = 0;
  decode(text, &bad);
  return bad == 0;
}

}  // namespace engine
