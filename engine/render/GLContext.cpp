#include "engine/render/GLContext.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

const char* errorName(GLenum e) {
  switch (e) {
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
    default:
      return "unknown GL error";
  }
}

}  // namespace

bool GLContext::current() {
  return SDL_GL_GetCurrentContext() != nullptr;
}

void* GLContext::handle() {
  return SDL_GL_GetCurrentContext();
}

bool GLContext::checkErrors(std::string_view where) {
  if (!current()) return true;
#ifdef __EMSCRIPTEN__
  // In WebGL each question waits for the GPU to finish every command sent so far, which would make each
  // frame wait for its own drawing; the browser's console names WebGL errors by itself. Only the
  // start-up checks ask.
  if (where.size() < 4 || where.substr(where.size() - 4) != "init") return true;
#endif
  static std::mutex mutex;
  static std::set<std::pair<std::string, GLenum>> reported;
  bool clean = true;
  // A lost context keeps returning errors; the bound keeps this loop finite.
  for (int i = 0; i < 32; ++i) {
    GLenum e = glGetError();
    if (e == GL_NO_ERROR) break;
    clean = false;
    std::lock_guard<std::mutex> lock(mutex);
    if (reported.emplace(std::string(where), e).second)
      Log::error(std::string("OpenGL: ") + errorName(e) + " in " + std::string(where) +
                 " (reported once; drawing goes on)");
  }
  return clean;
}

}  // namespace engine
