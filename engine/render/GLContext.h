#pragma once

#include <string_view>

namespace engine {

// Facts about the OpenGL context of the calling thread, and the one place GL errors are reported.
// Every GL wrapper asks current() before touching GL: a window closed before the engine is torn down
// takes its objects with it, and calling into GL without a context would crash.
class GLContext {
 public:
  // True when an OpenGL context is current on this thread.
  static bool current();
  // An opaque identity of the current context (null when none), so an owner can tell whether the
  // context it created its objects in is still the current one.
  static void* handle();
  // Drains glGetError. Each distinct error code is logged once per place (`where`), so a broken
  // frame does not flood the log; returns false when any error was pending.
  static bool checkErrors(std::string_view where);
};

}  // namespace engine
