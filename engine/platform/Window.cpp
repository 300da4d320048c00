/*
 * Owns the SDL window and its OpenGL context and translates SDL events into WindowEvent values.
 * open sets up video, window, context and controllers in that order; close undoes whatever part of
 * this is held, so it also serves a failed context creation and the destructor. pollEvents
 * converts events and hands those it keeps to the sink, using the sizes cached by refreshSize to
 * turn positions into pixels with y upwards. Those sizes are refreshed at opening, on a size
 * change and on a full-screen switch, and readPixels depends on them too.
 */
#include "engine/platform/Window.h"

#include <algorithm>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Letters, digits and function keys are mapped by offset, so Key must keep those three runs
// consecutive and in SDL's order: SDLK_c is SDLK_a + 2 and becomes Key::A + 2. Other keys go
// through the switch, and those without a case become Unknown.
Key mapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
      return Key::Return;
    case SDLK_KP_ENTER:
      return Key::KeypadEnter;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftControl;
    case SDLK_RCTRL:
      return Key::RightControl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    default:
      return Key::Unknown;
  }
}

}  // namespace

Window::~Window() {
  close();
}

bool Window::open(const std::string& title, int width, int height, std::string& error, bool visible) {
  // A second call on an open window succeeds without applying its title, size or visibility.
  if (window_) return true;
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("the video system did not start: ") + SDL_GetError();
    return false;
  }
#ifdef __EMSCRIPTEN__
  // In the browser: WebGL 2, which SDL asks for as OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  // These, like the version above, must be set before the window is created, since its pixel
  // format is chosen then.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  window_ =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    error = std::string("the window did not open: ") + SDL_GetError();
    // No window exists yet, so close() would skip this call; the subsystems are given back here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    close();
    return false;
  }
  // Acts on the current context, which SDL_GL_CreateContext has just set. The result is kept so
  // that setVerticalSync knows the actual state.
  verticalSync_ = SDL_GL_SetSwapInterval(1) == 0;
  if (!verticalSync_) Log::info("vertical sync is not available; frames are paced by the loop");
  // SDL can start with text input already on; it stays off until setTextInput asks for it.
  SDL_StopTextInput();
  // Controllers are optional: without the subsystem the game still runs on mouse and keys.
  controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!controllers_) Log::info(std::string("game controllers are not available: ") + SDL_GetError());
  refreshSize();
  Log::info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

// May be called repeatedly or after a partial open: each part is released only if held and then
// cleared. The context goes before the window it was made for.
void Window::close() {
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  controllers_ = false;
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  window_ = nullptr;
}

void Window::refreshSize() {
  SDL_GetWindowSize(window_, &windowW_, &windowH_);
  SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
}

// Scales window units to drawable pixels, which differ on high-DPI displays: 800 units across 1600
// pixels turn x 100 into 200. A zero width passes x through rather than dividing by zero.
float Window::toPixelsX(float x) const {
  return windowW_ > 0 ? x * static_cast<float>(drawableW_) / static_cast<float>(windowW_) : x;
}
// Scales like toPixelsX, then flips: with 600 units over 1200 pixels, y 100 becomes 200 from the
// top and 1000 from the bottom.
float Window::toPixelsY(float y) const {
  float py = windowH_ > 0 ? y * static_cast<float>(drawableH_) / static_cast<float>(windowH_) : y;
  return static_cast<float>(drawableH_) - py;
}

void Window::pollEvents(const std::function<void(const WindowEvent&)>& sink) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    WindowEvent out;
    switch (ev.type) {
      case SDL_QUIT:
        out.type = WindowEvent::Type::Quit;
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          refreshSize();
          out.type = WindowEvent::Type::Resized;
        } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          out.type = WindowEvent::Type::FocusLost;
        } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          out.type = WindowEvent::Type::FocusGained;
        } else {
          // Inside this switch, continue moves on to the next SDL event, so nothing reaches the
          // sink.
          continue;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Mouse events that SDL makes out of touches are dropped, or one tap would count twice.
        if (ev.button.button != SDL_BUTTON_LEFT || ev.button.which == SDL_TOUCH_MOUSEID) continue;
        out.type =
            ev.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Type::PointerDown : WindowEvent::Type::PointerUp;
        out.x = toPixelsX(static_cast<float>(ev.button.x));
        out.y = toPixelsY(static_cast<float>(ev.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) continue;
        out.type = WindowEvent::Type::PointerMove;
        out.x = toPixelsX(static_cast<float>(ev.motion.x));
        out.y = toPixelsY(static_cast<float>(ev.motion.y));
        break;
      case SDL_MOUSEWHEEL:
        out.type = WindowEvent::Type::Scroll;
        out.scroll = ev.wheel.preciseY;
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        out.type = ev.type == SDL_FINGERDOWN ? WindowEvent::Type::PointerDown
                   : ev.type == SDL_FINGERUP ? WindowEvent::Type::PointerUp
                                             : WindowEvent::Type::PointerMove;
        out.pointerId = static_cast<int>(ev.tfinger.fingerId & 0xffff);
        // Finger positions are fractions of the window, so they scale straight by the drawable
        // size: y 0.25 of 1200 pixels gives 900 from the bottom.
        out.x = ev.tfinger.x * static_cast<float>(drawableW_);
        out.y = (1.0f - ev.tfinger.y) * static_cast<float>(drawableH_);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out.type = ev.type == SDL_KEYDOWN ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
        out.key = mapKey(ev.key.keysym.sym);
        out.repeat = ev.key.repeat != 0;
        out.modifiers.shift = (ev.key.keysym.mod & KMOD_SHIFT) != 0;
        out.modifiers.control = (ev.key.keysym.mod & KMOD_CTRL) != 0;
        out.modifiers.alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
        // Ignoring repeats keeps a held F11 from flipping the mode over and over.
        if (out.type == WindowEvent::Type::KeyDown && out.key == Key::F11 && !out.repeat) toggleFullscreen();
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // Added events carry a device index, while removed ones carry an instance id, hence the
        // different lookup below.
        if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which))
          Log::info(std::string("game controller connected: ") + SDL_GameControllerName(pad));
        continue;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(ev.cdevice.which)) {
          SDL_GameControllerClose(pad);
          // A stick unplugged while deflected must not keep steering.
          stickX_ = stickY_ = 0.0f;
          out.type = WindowEvent::Type::Stick;
          break;
        }
        continue;
      case SDL_CONTROLLERAXISMOTION: {
        // The raw range is -32768 to 32767, so the lowest value would fall slightly below -1
        // without the clamp.
        const float v = std::max(-1.0f, static_cast<float>(ev.caxis.value) / 32767.0f);
        if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
          stickX_ = v;
        else if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
          stickY_ = -v;  // the controller's y grows downwards
        else
          continue;
        out.type = WindowEvent::Type::Stick;
        // SDL reports one axis per event; the other comes from the last value stored, so the event
        // carries the full stick position.
        out.x = stickX_;
        out.y = stickY_;
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (ev.cbutton.button == SDL_CONTROLLER_BUTTON_A)
          out.key = Key::GamepadSouth;
        else if (ev.cbutton.button == SDL_CONTROLLER_BUTTON_B)
          out.key = Key::Escape;
        else
          continue;
        out.type =
            ev.type == SDL_CONTROLLERBUTTONDOWN ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
        break;
      case SDL_TEXTINPUT:
        out.type = WindowEvent::Type::Text;
        out.text = ev.text.text;
        break;
      default:
        continue;
    }
    sink(out);
  }
}

void Window::swapBuffers() {
  if (window_) SDL_GL_SwapWindow(window_);
}

void Window::setVerticalSync(bool on) {
  if (!window_ || on == verticalSync_) return;
  // The flag changes only when the driver accepts, so a refused request is tried again on the next
  // call.
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) verticalSync_ = on;
}

void Window::toggleFullscreen() {
  if (!window_) return;
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  refreshSize();
}

void Window::setTextInput(bool on) {
  if (on && !SDL_IsTextInputActive())
    SDL_StartTextInput();
  else if (!on && SDL_IsTextInputActive())
    SDL_StopTextInput();
}

std::vector<std::uint8_t> Window::readPixels() const {
  const auto height = static_cast<std::size_t>(drawableH_);
  const std::size_t row = static_cast<std::size_t>(drawableW_) * 4;
  std::vector<std::uint8_t> rgba(row * height);
  if (rgba.empty()) return rgba;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Call this before swapBuffers: the back buffer's contents are undefined after a swap.
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, drawableW_, drawableH_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // OpenGL's rows start at the bottom; image files start at the top.
  std::uint8_t* pixels = rgba.data();
  // Swaps row y with its mirror, height - 1 - y: with 5 rows, 0 and 4 then 1 and 3 change places
  // and the middle row 2 stays.
  for (std::size_t y = 0; y < height / 2; ++y)
    std::swap_ranges(pixels + y * row, pixels + (y + 1) * row, pixels + (height - 1 - y) * row);
  return rgba;
}

}  // namespace engine
