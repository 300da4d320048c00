#pragma once

namespace content {

// Round pictures the scenes draw with the widget kit: "ui/disc" (a filled circle) and "ui/ring" (a
// circle outline), white so an image's colour tints them. Registered once per engine.
class UiSprites {
 public:
  static constexpr const char* disc = "ui/disc";
  static constexpr const char* ring = "ui/ring";
  static void ensure();
};

}  // namespace content
