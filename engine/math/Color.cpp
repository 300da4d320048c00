/*
 * Converts colours between float channels, bytes and hex text, and blends them. fromHex reads
 * digit pairs into bytes and hands them to fromBytes; toHex goes the other way through toByte.
 */
#include "engine/math/Color.h"

#include "engine/math/MathUtil.h"

namespace engine {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Marks a character that is not a hex digit, which makes fromHex reject the whole text.
  return -1;
}

}  // namespace

std::optional<Color> Color::fromHex(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Alpha starts at 255, so six-digit text, which fills only the first three bytes, is opaque.
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int high = hexValue(text[i]);
    int low = hexValue(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // For example, "2D" gives 2 * 16 + 13 = 45.
    bytes[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

Color Color::fromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Color Color::lerp(const Color& from, const Color& to, float t) {
  // Without the clamp, a t outside [0, 1] would extrapolate past the end colours.
  t = MathUtil::clamp01(t);
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

std::uint8_t Color::toByte(float channel) {
  // NaN clamps to 0 through roundToInt.
  return static_cast<std::uint8_t>(
      MathUtil::clamp(MathUtil::roundToInt(MathUtil::clamp01(channel) * 255.0f), 0, 255));
}

std::string Color::toHex() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(8);
  for (float channel : {r, g, b, a}) {
    std::uint8_t byte = toByte(channel);
    // The high four bits come first: 45 gives digits 2 and 13, written "2D".
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0xF]);
  }
  return out;
}

}  // namespace engine
