/*
 * Refills one OpenGL buffer by renewing its storage on each non-empty upload and copying the new
 * bytes into it, growing the capacity but not shrinking it until destroy().
 */
#include "engine/render/GLDynamicBuffer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/GLContext.h"

namespace engine {

GLDynamicBuffer::GLDynamicBuffer(unsigned target) : target_(target ? target : GL_ARRAY_BUFFER) {}

GLDynamicBuffer::~GLDynamicBuffer() {
  destroy();
}

void GLDynamicBuffer::destroy() {
  if (id_ && GLContext::current()) glDeleteBuffers(1, &id_);
  id_ = 0;
  capacity_ = size_ = 0;
}

void GLDynamicBuffer::upload(const void* data, std::size_t bytes) {
  if (!id_) glGenBuffers(1, &id_);
  glBindBuffer(target_, id_);
  size_ = bytes;
  if (bytes == 0) return;
  if (bytes > capacity_) {
    // Half again as much as asked, so a slowly growing scene does not reallocate every frame.
    capacity_ = std::max<std::size_t>(bytes + bytes / 2, 4096);
  }
  // Passing null renews the storage at full capacity even when nothing grew: 10000 bytes asked
  // reserve 15000, and a later 12000 reuse that size.
  glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

void GLDynamicBuffer::bind() const {
  glBindBuffer(target_, id_);
}

}  // namespace engine
