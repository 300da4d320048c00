#pragma once

#include <cstddef>

namespace engine {

// An OpenGL buffer whose whole contents are rewritten often (per-instance data, UI vertices).
// upload() grows the storage when needed and otherwise orphans it, so the driver never waits for
// draws that still read the previous contents. The buffer object is made on the first upload.
class GLDynamicBuffer {
 public:
  // target: an OpenGL buffer target, GL_ARRAY_BUFFER by default (0 means that too).
  explicit GLDynamicBuffer(unsigned target = 0);
  ~GLDynamicBuffer();
  GLDynamicBuffer(const GLDynamicBuffer&) = delete;
  GLDynamicBuffer& operator=(const GLDynamicBuffer&) = delete;

  // Replaces the contents with `bytes` bytes of data and leaves the buffer bound to its target.
  void upload(const void* data, std::size_t bytes);
  void bind() const;
  void destroy();

  unsigned id() const { return id_; }
  std::size_t capacity() const { return capacity_; }
  std::size_t size() const { return size_; }

 private:
  unsigned target_;
  unsigned id_ = 0;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

}  // namespace engine
