#pragma once

#include <cstdint>

namespace engine {

// Pixel layouts a texture can hold: 8-bit RGBA (pictures), 8-bit single channel (glyph coverage,
// masks; sampled as .r), and 32-bit float RGBA (data tables for shaders).
enum class GLTextureFormat { RGBA8, R8, RGBA32F };

struct GLTextureOptions {
  bool smooth = true;    // linear filtering, else nearest
  bool repeat = false;   // wrap, else clamp to the edge
  bool mipmaps = false;  // smooth minification; rebuilt after every upload
};

// A 2D OpenGL texture. Pixel rows are given bottom row first, as OpenGL samples them (v = 0 at the
// first row). Bad sizes or rectangles are refused with a log line and change nothing.
// Needs a current GL context for everything but the accessors.
class GLTexture {
 public:
  GLTexture() = default;
  ~GLTexture();
  GLTexture(const GLTexture&) = delete;
  GLTexture& operator=(const GLTexture&) = delete;
  GLTexture(GLTexture&& other) noexcept;
  GLTexture& operator=(GLTexture&& other) noexcept;

  // (Re)creates the storage; pixels may be null (contents undefined until updated).
  bool create(int width, int height, GLTextureFormat format, const void* pixels,
              GLTextureOptions options = {});
  // Replaces the rectangle (x, y, w, h) with tightly packed pixels of the texture's format.
  bool update(int x, int y, int w, int h, const void* pixels);
  void bind(int unit) const;
  void destroy();

  bool valid() const { return id_ != 0; }
  unsigned id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }
  GLTextureFormat format() const { return format_; }
  static int bytesPerPixel(GLTextureFormat f);

 private:
  unsigned id_ = 0;
  int width_ = 0;
  int height_ = 0;
  GLTextureFormat format_ = GLTextureFormat::RGBA8;
  GLTextureOptions options_;
};

}  // namespace engine
