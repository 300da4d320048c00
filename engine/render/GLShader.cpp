/*
 * Compiles a vertex and a fragment source, links them into one program and writes uniform values
 * to it. build() runs each stage through compile(), links, and swaps the result in as its last
 * step, so a failed rebuild leaves the earlier program in place. The setters find their targets
 * through uniform(), whose cached locations belong to the current program, so destroy() drops both
 * together. Call build(), then use(), then the setters.
 */
#include "engine/render/GLShader.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/GLContext.h"

namespace engine {
namespace {

// GL counts the terminating zero in the length, so 1 means an empty log. The buffer holds at least
// one character, and the loop then strips that zero and any trailing newlines so the text ends
// cleanly in a log line.
std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, length, nullptr, text.data());
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
  return text;
}

// Works as shaderLog() does, but link errors belong to the program object and have their own pair
// of queries.
std::string programLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  glGetProgramInfoLog(program, length, nullptr, text.data());
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
  return text;
}

// Returns 0 on failure, with the driver's log in error; on success error is left as it was and the
// caller owns the shader.
GLuint compile(GLenum stage, std::string_view source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.data();
  // The length is passed because a string_view need not end in a zero; without it GL would read on
  // past the source.
  GLint length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The log belongs to the shader object, so it has to be read before the delete.
    error = shaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLShader::~GLShader() {
  destroy();
}

// Taking the id out of other leaves 0 there, so its destructor does not delete the program that
// now lives here.
GLShader::GLShader(GLShader&& other) noexcept
    : program_(std::exchange(other.program_, 0u)),
      name_(std::move(other.name_)),
      error_(std::move(other.error_)),
      locations_(std::move(other.locations_)) {}

GLShader& GLShader::operator=(GLShader&& other) noexcept {
  if (this != &other) {
    destroy();
    program_ = std::exchange(other.program_, 0u);
    name_ = std::move(other.name_);
    error_ = std::move(other.error_);
    locations_ = std::move(other.locations_);
  }
  return *this;
}

void GLShader::destroy() {
  // Without a current context no GL call may be made, so the id is merely forgotten.
  if (program_ && GLContext::current()) glDeleteProgram(program_);
  program_ = 0;
  locations_.clear();
}

bool GLShader::build(std::string name, std::string_view vertexSource, std::string_view fragmentSource) {
  name_ = std::move(name);
  error_.clear();
  if (!GLContext::current()) {
    error_ = "no OpenGL context";
    Log::error("GLShader '" + name_ + "': " + error_);
    return false;
  }
  std::string message;
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, message);
  if (!vs) {
    error_ = "vertex shader did not compile: " + message;
    Log::error("GLShader '" + name_ + "': " + error_);
    return false;
  }
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, message);
  if (!fs) {
    // The vertex stage has already compiled by now, so this exit has to release it too.
    glDeleteShader(vs);
    error_ = "fragment shader did not compile: " + message;
    Log::error("GLShader '" + name_ + "': " + error_);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL keeps a deleted shader alive while it is attached, so both stages now go away with the
  // program and the failure path below need not name them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error_ = "program did not link: " + programLog(program);
    glDeleteProgram(program);
    Log::error("GLShader '" + name_ + "': " + error_);
    return false;
  }
  // Only a linked program gets this far. The old one goes first, along with its cached locations,
  // which may differ in the new program.
  destroy();
  program_ = program;
  return true;
}

void GLShader::use() const {
  if (program_) glUseProgram(program_);
}

int GLShader::uniform(std::string_view name) const {
  if (!program_) return -1;
  // The map's hash and comparison are transparent, so a cached name is found without building a
  // std::string.
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  // GL wants a zero-terminated name, which a string_view does not promise; the copy then becomes
  // the map's key.
  std::string key(name);
  int location = glGetUniformLocation(program_, key.c_str());
  // A result of -1 is cached as well, so an unknown name costs one driver query rather than one
  // per frame.
  locations_.emplace(std::move(key), location);
  return location;
}

// The setters write to the program in use; the renderer and the overlays call use() first.
void GLShader::set(std::string_view name, int v) const {
  if (int l = uniform(name); l >= 0) glUniform1i(l, v);
}
void GLShader::set(std::string_view name, float v) const {
  if (int l = uniform(name); l >= 0) glUniform1f(l, v);
}
void GLShader::set(std::string_view name, const Vec2& v) const {
  if (int l = uniform(name); l >= 0) glUniform2f(l, v.x, v.y);
}
void GLShader::set(std::string_view name, const Vec3& v) const {
  if (int l = uniform(name); l >= 0) glUniform3f(l, v.x, v.y, v.z);
}
void GLShader::set(std::string_view name, const Vec4& v) const {
  if (int l = uniform(name); l >= 0) glUniform4f(l, v.x, v.y, v.z, v.w);
}
void GLShader::set(std::string_view name, const Color& c) const {
  if (int l = uniform(name); l >= 0) glUniform4f(l, c.r, c.g, c.b, c.a);
}
void GLShader::set(std::string_view name, const Mat4& m) const {
  // GL_FALSE means no transposing: glm stores matrices column by column, as GL expects.
  if (int l = uniform(name); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(m));
}
// count is in Vec4 elements, so 3 uploads 12 floats, and values must hold that many. The early
// return also keeps values[0] from being read for an empty array.
void GLShader::setArray(std::string_view name, const Vec4* values, int count) const {
  if (count <= 0) return;
  if (int l = uniform(name); l >= 0) glUniform4fv(l, count, glm::value_ptr(values[0]));
}

}  // namespace engine
