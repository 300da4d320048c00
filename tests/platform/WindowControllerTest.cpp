/*
 * Pushes made-up SDL controller events into the queue of a real window and checks the WindowEvents
 * that pollEvents() makes of them: stick positions as fractions of full travel, buttons as keys,
 * and nothing for inputs without a use.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"

namespace {

using engine::Key;
using engine::Window;
using engine::WindowEvent;

// SDL's game-controller events as the window hands them on; needs a display for the window.
TEST(WindowController, StickAndButtonsArriveAsTheGameReadsThem) {
  engine::Log::setConsole(false);
  Window window;
  std::string error;
  if (!window.open("controller test", 320, 200, error, false)) GTEST_SKIP() << "no window: " << error;
  std::vector<WindowEvent> got;
  // Opening a window can queue events of its own; they are drained here so that the count below
  // covers the pushed ones alone.
  window.pollEvents([&](const WindowEvent& e) { got.push_back(e); });
  got.clear();

  auto axis = [](Uint8 which, Sint16 value) {
    SDL_Event ev{};
    // The zeroed event leaves SDL's own "which" field, the controller's id, at 0; the parameter of
    // that name here is the axis.
    ev.type = SDL_CONTROLLERAXISMOTION;
    ev.caxis.axis = which;
    ev.caxis.value = value;
    SDL_PushEvent(&ev);
  };
  auto button = [](Uint8 which, bool down) {
    SDL_Event ev{};
    ev.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    ev.cbutton.button = which;
    SDL_PushEvent(&ev);
  };
  axis(SDL_CONTROLLER_AXIS_LEFTX, 16384);
  axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);   // pushed down
  axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);  // the right stick steers nothing
  button(SDL_CONTROLLER_BUTTON_A, true);    // south
  button(SDL_CONTROLLER_BUTTON_X, true);    // no meaning
  button(SDL_CONTROLLER_BUTTON_B, false);   // east
  window.pollEvents([&](const WindowEvent& e) { got.push_back(e); });

  // Six events went in; the right stick and the X button leave no trace.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].type, WindowEvent::Type::Stick);
  // 16384 of 32767 is 0.50002, hence the tolerance.
  EXPECT_NEAR(got[0].x, 0.5f, 1e-3f);
  EXPECT_EQ(got[1].type, WindowEvent::Type::Stick);
  EXPECT_NEAR(got[1].x, 0.5f, 1e-3f) << "the other axis is kept";
  EXPECT_FLOAT_EQ(got[1].y, -1.0f) << "down on the stick is down on the screen";
  EXPECT_EQ(got[2].type, WindowEvent::Type::KeyDown);
  EXPECT_EQ(got[2].key, Key::GamepadSouth);
  EXPECT_EQ(got[3].type, WindowEvent::Type::KeyUp);
  // The east button arrives as Escape, not as a gamepad key.
  EXPECT_EQ(got[3].key, Key::Escape);
}

}  // namespace
