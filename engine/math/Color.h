#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace engine {

// A linear RGBA colour with float channels, nominally in [0, 1]. Channels outside that range are kept
// (they matter for blending); they are clamped only when converted to bytes.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  Color() = default;
  // Spelled out (not left to aggregate initialisation) so that Color(r, g, b, a) compiles everywhere.
  constexpr Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

  static const Color white;
  static const Color black;
  static const Color clear;

  // Parses "#RRGGBB" or "#RRGGBBAA" (the '#' is optional, hex digits of either case). Alpha defaults to 1.
  // Returns nothing for any other text; the caller decides how to report it.
  static std::optional<Color> fromHex(std::string_view text);
  // From 8-bit channels, each divided by 255.
  static Color fromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);
  // Channel-wise interpolation with t clamped to [0, 1].
  static Color lerp(const Color& from, const Color& to, float t);

  // The eight-digit upper-case RGBA form ("FF2D2DFF"), no '#'. Each channel is clamped to [0, 1], scaled
  // by 255 and rounded half to even, so fromHex(x)->toHex() gives x back.
  std::string toHex() const;
  // One channel as a byte, with the same clamping and rounding as toHex().
  static std::uint8_t toByte(float channel);

  glm::vec4 toVec4() const { return {r, g, b, a}; }
  static Color fromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

  bool operator==(const Color&) const = default;
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
