/*
 * Loads one font face through FreeType and renders characters into an atlas when a character and
 * size pair is first asked for. A glyph request tries the cache, sets the face's pixel size,
 * renders, reserves an atlas slot and copies the bitmap there. The face holds one size at a time,
 * so sizing comes before rendering or reading metrics. Native builds ask fontconfig for the font
 * file, while the web build uses a fixed path.
 */
#include "engine/text/Font.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/Log.h"

namespace engine {
namespace {

FT_Face faceOf(void* f) {
  return static_cast<FT_Face>(f);
}
// Size fills the high 32 bits and the code point the low ones, so pairs cannot collide: U+0041 at
// 24 px gives 0x1800000041.
std::uint64_t key(char32_t cp, int size) {
  return (static_cast<std::uint64_t>(size) << 32) | cp;
}

}  // namespace

Font::Font(const std::filesystem::path& file, int faceIndex, int atlasSize) : file_(file), atlas_(atlasSize) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    Log::error("the font library did not start");
    return;
  }
  library_ = lib;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, file.c_str(), faceIndex, &face) != 0) {
    Log::error("cannot read the font " + file.string());
    return;
  }
  face_ = face;
}

// The face goes first, because closing the library also destroys its faces and would leave face_
// dangling.
Font::~Font() {
  if (face_) FT_Done_Face(faceOf(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

void Font::setSize(int px) {
  if (px == currentSize_) return;
  FT_Set_Pixel_Sizes(faceOf(face_), 0, static_cast<FT_UInt>(px));
  currentSize_ = px;
}

bool Font::hasGlyph(char32_t cp) const {
  return face_ && FT_Get_Char_Index(faceOf(face_), cp) != 0;
}

// The reference stays good until a later call fills the atlas and clears the cache, so use it
// before asking for another glyph.
const Font::Glyph& Font::glyph(char32_t cp, int px) {
  static const Glyph kEmpty{};
  if (!face_ || px <= 0) return kEmpty;
  auto it = glyphs_.find(key(cp, px));
  if (it != glyphs_.end()) return it->second;
  setSize(px);
  Glyph g;
  FT_Face face = faceOf(face_);
  FT_UInt index = FT_Get_Char_Index(face, cp);
  g.missing = index == 0;
  // If loading fails, the glyph is still cached with zero advance and an empty slot, so it is not
  // tried again.
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) == 0) {
    FT_GlyphSlot s = face->glyph;
    // FreeType advances are in 1/64 pixel: 832 becomes 13.0.
    g.advance = static_cast<float>(s->advance.x) / 64.0f;
    g.left = s->bitmap_left;
    g.top = s->bitmap_top;
    int w = static_cast<int>(s->bitmap.width), h = static_cast<int>(s->bitmap.rows);
    auto slot = atlas_.allocate(w, h);
    if (!slot) {
      // Full: start over. Glyphs cached so far point into the old pixels, so forget them too.
      atlas_.clear();
      glyphs_.clear();
      slot = atlas_.allocate(w, h);
    }
    // A bitmap too big even for the emptied atlas keeps an empty slot; its advance still moves the
    // pen.
    if (slot) {
      g.slot = *slot;
      if (w > 0 && h > 0) atlas_.write(g.slot, s->bitmap.buffer, s->bitmap.pitch);
    }
  }
  return glyphs_.emplace(key(cp, px), g).first->second;
}

float Font::ascender(int px) {
  if (!face_) return 0.0f;
  setSize(px);
  return static_cast<float>(faceOf(face_)->size->metrics.ascender) / 64.0f;
}

float Font::descender(int px) {
  if (!face_) return 0.0f;
  setSize(px);
  return static_cast<float>(faceOf(face_)->size->metrics.descender) / 64.0f;
}

float Font::lineHeight(int px) {
  if (!face_) return 0.0f;
  setSize(px);
  return static_cast<float>(faceOf(face_)->size->metrics.height) / 64.0f;
}

std::filesystem::path Font::findFile(const std::string& pattern, int* faceIndex) {
  std::filesystem::path out;
#ifdef __EMSCRIPTEN__
  // The page packs one font, which has the Chinese glyphs; there is no font configuration to ask.
  (void)pattern;
  if (faceIndex) *faceIndex = 0;
  out = "/fonts/wqy-microhei.ttc";
  return out;
#else
  if (!FcInit()) return out;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return out;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    FcChar8* file = nullptr;
    int index = 0;
    // The string belongs to match, so it is copied into the path before the pattern is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) out = reinterpret_cast<char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch && faceIndex) *faceIndex = index;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return out;
#endif
}

Font* Font::shared() {
  // Runs once, on the first call; a null result is kept too, so later calls do not search again.
  static std::unique_ptr<Font> font = [] {
    for (const char* pattern : {"sans:lang=zh-cn", "sans-serif"}) {
      int index = 0;
      std::filesystem::path file = findFile(pattern, &index);
      if (file.empty()) continue;
      auto f = std::make_unique<Font>(file, index);
      // A Chinese pattern may still fall back to a Latin-only face; keep looking only if so.
      if (f->ok() && (f->hasGlyph(U'游') || std::string(pattern) == "sans-serif")) {
        Log::info("text font: " + file.string());
        return f;
      }
    }
    Log::error("no usable font found; text will not show (install fonts-wqy-microhei)");
    return std::unique_ptr<Font>();
  }();
  return font.get();
}

}  // namespace engine
