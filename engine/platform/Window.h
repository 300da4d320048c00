#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Key.h"

struct SDL_Window;

namespace engine {

// One input or window event in the engine's terms: positions in drawable pixels with the origin at the
// bottom left; pointer id -1 is the left mouse button, touches have ids from 0 up.
struct WindowEvent {
  enum class Type {
    Quit,
    Resized,
    PointerDown,
    PointerUp,
    PointerMove,
    Scroll,
    KeyDown,
    KeyUp,
    Text,
    FocusLost,
    FocusGained,
    // A game controller's left stick moved: x and y are each -1..1, +y up.
    Stick
  };
  Type type = Type::Quit;
  int pointerId = -1;
  float x = 0.0f, y = 0.0f;
  float scroll = 0.0f;
  Key key = Key::Unknown;
  KeyModifiers modifiers;
  bool repeat = false;
  std::string text;
};

// The game window: SDL2 with an OpenGL 3.3 core context (through libepoxy), resizable, high-DPI
// aware, vertical sync. One window per process.
class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and its context; on failure returns false with the reason in `error`.
  bool open(const std::string& title, int width, int height, std::string& error, bool visible = true);
  void close();
  bool isOpen() const { return window_ != nullptr; }

  // Delivers every pending event; F11 toggles full screen here and is still delivered. Game
  // controllers are opened as they are plugged in: the left stick arrives as Stick, the south button
  // as a key GamepadSouth and the east button as Escape (the back key).
  void pollEvents(const std::function<void(const WindowEvent&)>& sink);
  void swapBuffers();
  // Waiting for the display's refresh at each swap (on at opening, where the driver allows it).
  void setVerticalSync(bool on);
  void toggleFullscreen();
  // Text input (and the IME) is on while an input field has focus.
  void setTextInput(bool on);

  int drawableWidth() const { return drawableW_; }
  int drawableHeight() const { return drawableH_; }
  // Reads the back buffer as RGBA rows, top row first (ready for a PNG file).
  std::vector<std::uint8_t> readPixels() const;

 private:
  void refreshSize();
  float toPixelsX(float windowX) const;
  float toPixelsY(float windowY) const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int windowW_ = 0, windowH_ = 0;
  int drawableW_ = 0, drawableH_ = 0;
  bool fullscreen_ = false;
  bool verticalSync_ = false;
  bool controllers_ = false;  // the game-controller subsystem started
  float stickX_ = 0.0f, stickY_ = 0.0f;
};

}  // namespace engine
