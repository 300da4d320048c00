#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/Types.h"

namespace engine {

// A linked OpenGL program built from GLSL vertex and fragment sources. A failed compile or link is
// logged with the program's name, the stage and the driver's message, and leaves the shader invalid
// (use() then does nothing), so a broken shader never takes the program down.
// Uniforms are set by name; locations are looked up once and cached. A name the driver does not
// know (misspelt, or optimised away) is ignored quietly: the setter does nothing.
// Needs a current GL context for build(), use() and the setters.
class GLShader {
 public:
  GLShader() = default;
  ~GLShader();
  GLShader(const GLShader&) = delete;
  GLShader& operator=(const GLShader&) = delete;
  GLShader(GLShader&& other) noexcept;
  GLShader& operator=(GLShader&& other) noexcept;

  // Compiles both stages and links them; false (and a log line) on failure. Rebuilding replaces the
  // previous program only when the new one links.
  bool build(std::string name, std::string_view vertexSource, std::string_view fragmentSource);
  bool valid() const { return program_ != 0; }
  const std::string& name() const { return name_; }
  // The driver's message of the last failed build; empty after a success.
  const std::string& error() const { return error_; }
  unsigned id() const { return program_; }

  void use() const;
  // -1 when the program has no such active uniform.
  int uniform(std::string_view name) const;

  void set(std::string_view name, int v) const;
  void set(std::string_view name, float v) const;
  void set(std::string_view name, const Vec2& v) const;
  void set(std::string_view name, const Vec3& v) const;
  void set(std::string_view name, const Vec4& v) const;
  void set(std::string_view name, const Color& c) const;
  void set(std::string_view name, const Mat4& m) const;
  void setArray(std::string_view name, const Vec4* values, int count) const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  void destroy();

  unsigned program_ = 0;
  std::string name_;
  std::string error_;
  mutable std::unordered_map<std::string, int, Hash, std::equal_to<>> locations_;
};

}  // namespace engine
