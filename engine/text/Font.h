#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/text/GlyphAtlas.h"

namespace engine {

// A font face rasterized by FreeType into a shared glyph atlas, on demand, per pixel size.
// Not copyable; one per face. Sizes are whole pixels.
class Font {
 public:
  struct Glyph {
    float advance = 0.0f;  // pen advance in pixels
    int left = 0;          // bitmap offset from the pen, x
    int top = 0;           // bitmap top above the baseline
    GlyphAtlas::Slot slot;
    bool missing = false;  // the face has no outline for this code point
  };

  Font(const std::filesystem::path& file, int faceIndex = 0, int atlasSize = 1024);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool ok() const { return face_ != nullptr; }
  const std::filesystem::path& file() const { return file_; }
  bool hasGlyph(char32_t cp) const;
  // Rasterizes on first use. When the atlas is full it is cleared and refilled as text asks again.
  const Glyph& glyph(char32_t cp, int pixelSize);
  float ascender(int pixelSize);
  float descender(int pixelSize);  // negative: below the baseline
  float lineHeight(int pixelSize);
  GlyphAtlas& atlas() { return atlas_; }

  // The game's font: the first face fontconfig offers that covers Chinese, else any sans face. Null
  // (logged once) when the machine has no usable font; text is then measured as empty.
  static Font* shared();
  // Finds a font file by a fontconfig pattern such as "sans:lang=zh-cn".
  static std::filesystem::path findFile(const std::string& pattern, int* faceIndex = nullptr);

 private:
  void setSize(int pixelSize);

  std::filesystem::path file_;
  void* library_ = nullptr;  // FT_Library
  void* face_ = nullptr;     // FT_Face
  int currentSize_ = 0;
  GlyphAtlas atlas_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

}  // namespace engine
