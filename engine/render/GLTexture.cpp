/*
 * Owns one 2D OpenGL texture, from allocating its storage to binding it for drawing. create()
 * records the size, format and options, and update() relies on them to check its rectangle,
 * describe the pixels and decide on mipmaps, so create() has to succeed first. Both leave the
 * texture bound to whichever unit is active, so bind the units for a draw after any uploads.
 */
#include "engine/render/GLTexture.h"

#include <epoxy/gl.h>

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/GLContext.h"

namespace engine {
namespace {

struct FormatInfo {
  GLint internal;
  GLenum format;
  GLenum type;
};

// internal is how GL stores the texels; format and type describe the caller's pixels. A new format
// needs a case here and in bytesPerPixel(), or both treat it as RGBA8.
FormatInfo info(GLTextureFormat f) {
  switch (f) {
    case GLTextureFormat::R8:
      return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case GLTextureFormat::RGBA32F:
      return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
    case GLTextureFormat::RGBA8:
    default:
      return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
  }
}

}  // namespace

int GLTexture::bytesPerPixel(GLTextureFormat f) {
  switch (f) {
    case GLTextureFormat::R8:
      return 1;
    case GLTextureFormat::RGBA32F:
      // Four channels of 4-byte floats.
      return 16;
    case GLTextureFormat::RGBA8:
    default:
      return 4;
  }
}

GLTexture::~GLTexture() {
  destroy();
}

GLTexture::GLTexture(GLTexture&& other) noexcept
    : id_(std::exchange(other.id_, 0u)),
      width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      options_(other.options_) {}

GLTexture& GLTexture::operator=(GLTexture&& other) noexcept {
  if (this != &other) {
    // The texture held so far is released before its id is overwritten, or nothing could delete it
    // any more.
    destroy();
    id_ = std::exchange(other.id_, 0u);
    width_ = other.width_;
    height_ = other.height_;
    format_ = other.format_;
    options_ = other.options_;
  }
  return *this;
}

void GLTexture::destroy() {
  if (id_ && GLContext::current()) glDeleteTextures(1, &id_);
  id_ = 0;
  width_ = height_ = 0;
}

bool GLTexture::create(int width, int height, GLTextureFormat format, const void* pixels,
                       GLTextureOptions options) {
  GLint maxSize = 0;
  // Without a context maxSize stays 0, so every positive size exceeds it and the one test below
  // refuses that case too.
  if (GLContext::current()) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    Log::error("GLTexture: refused a texture of " + std::to_string(width) + " x " + std::to_string(height) +
               (maxSize ? " (the limit is " + std::to_string(maxSize) + ")" : " (no OpenGL context)"));
    return false;
  }
  // An existing id is reused, so creating again changes the storage but not what id() returns.
  if (!id_) glGenTextures(1, &id_);
  width_ = width;
  height_ = height;
  format_ = format;
  options_ = options;
  // Float data tables are read with texelFetch; filtering them would blend unrelated records.
  if (format == GLTextureFormat::RGBA32F) options_ = {false, false, false};
  FormatInfo fi = info(format);
  glBindTexture(GL_TEXTURE_2D, id_);
  // Rows arrive without padding, while GL by default expects each to start on a multiple of 4
  // bytes. An R8 row 3 pixels wide would be read as 4 bytes and skew the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, fi.internal, width, height, 0, fi.format, fi.type, pixels);
  GLint wrap = options_.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  GLint mag = options_.smooth ? GL_LINEAR : GL_NEAREST;
  // Only the minifying filter can use mipmaps. Without them it equals the magnifying one, since a
  // mipmap filter on a texture lacking its smaller levels makes it incomplete.
  GLint min =
      options_.mipmaps ? (options_.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, options_.mipmaps ? 1000 : 0);
  // With null pixels there is nothing to shrink yet; the first update() builds the levels.
  if (options_.mipmaps && pixels) glGenerateMipmap(GL_TEXTURE_2D);
  return true;
}

bool GLTexture::update(int x, int y, int w, int h, const void* pixels) {
  if (!id_) {
    Log::error("GLTexture: update of a texture that was never created");
    return false;
  }
  // The rectangle may touch the far edge but not cross it: on a 64 wide texture x = 60 accepts w =
  // 4 and refuses w = 5.
  if (!pixels || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > width_ || y + h > height_) {
    Log::error("GLTexture: refused an update of (" + std::to_string(x) + ", " + std::to_string(y) + ", " +
               std::to_string(w) + " x " + std::to_string(h) + ") on a " + std::to_string(width_) + " x " +
               std::to_string(height_) + " texture");
    return false;
  }
  FormatInfo fi = info(format_);
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, fi.format, fi.type, pixels);
  // This rebuilds the smaller levels from the whole base level, however small the rectangle was,
  // so one large update costs less than many small ones.
  if (options_.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return true;
}

// The unit stays active afterwards, so a later create() or update() replaces what is bound to it.
void GLTexture::bind(int unit) const {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace engine
