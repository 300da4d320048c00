/*
 * Holds the surface size in two globals that start at, and reset to, the reference size.
 */
#include "engine/render/Screen.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
int g_width = Screen::referenceWidth;
int g_height = Screen::referenceHeight;
}  // namespace

int Screen::width() {
  return g_width;
}

int Screen::height() {
  return g_height;
}

bool Screen::setSize(int width, int height) {
  // Both sides are checked before either is written, so 0x600 changes nothing and aspect() never
  // divides by zero.
  if (width < 1 || height < 1) {
    Log::warning("Screen: refused size " + std::to_string(width) + "x" + std::to_string(height) +
                 ", keeping " + std::to_string(g_width) + "x" + std::to_string(g_height));
    return false;
  }
  g_width = width;
  g_height = height;
  return true;
}

void Screen::reset() {
  g_width = referenceWidth;
  g_height = referenceHeight;
}

}  // namespace engine
