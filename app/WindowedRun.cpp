#include "app/WindowedRun.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "app/ScriptedInput.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/PngFile.h"
#include "engine/platform/Window.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/UIRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputSystem.h"

namespace app {

using namespace engine;

void feedInput(InputSystem& input, const WindowEvent& ev) {
  switch (ev.type) {
    case WindowEvent::Type::PointerDown:
      input.pointerDown(ev.pointerId, {ev.x, ev.y});
      break;
    case WindowEvent::Type::PointerUp:
      input.pointerUp(ev.pointerId, {ev.x, ev.y});
      break;
    case WindowEvent::Type::PointerMove:
      input.pointerMove(ev.pointerId, {ev.x, ev.y});
      break;
    case WindowEvent::Type::Scroll:
      input.scroll({0.0f, ev.scroll});
      break;
    case WindowEvent::Type::KeyDown:
      input.keyDown(ev.key, ev.modifiers, ev.repeat);
      break;
    case WindowEvent::Type::KeyUp:
      input.keyUp(ev.key, ev.modifiers);
      break;
    case WindowEvent::Type::Text:
      input.text(ev.text);
      break;
    case WindowEvent::Type::Stick:
      input.gamepadStick({ev.x, ev.y});
      break;
    case WindowEvent::Type::FocusLost:
      // Nothing pauses; a held pointer is let go so it does not stay pressed.
      input.pointerCancel(InputSystem::kMouseLeft);
      break;
    default:
      break;
  }
}

namespace {

std::string screenshotName() {
  std::time_t now = std::time(nullptr);
  char buf[64];
  std::strftime(buf, sizeof buf, "gobble-%Y%m%d-%H%M%S.png", std::localtime(&now));
  return (DataFolders::persistentDir() / buf).string();
}

bool saveScreenshot(Window& window, const std::string& path) {
  bool ok = writePng(path, window.drawableWidth(), window.drawableHeight(), window.readPixels());
  if (ok) Log::info("screenshot written to " + path);
  return ok;
}

}  // namespace

void record(InputRecorder& r, const WindowEvent& ev, double now) {
  switch (ev.type) {
    case WindowEvent::Type::PointerDown:
      r.pointerDown(ev.pointerId, {ev.x, ev.y}, now);
      break;
    case WindowEvent::Type::PointerMove:
      r.pointerMove(ev.pointerId, {ev.x, ev.y}, now);
      break;
    case WindowEvent::Type::PointerUp:
      r.pointerUp(ev.pointerId, {ev.x, ev.y}, now);
      break;
    case WindowEvent::Type::KeyDown:
      r.keyDown(ev.key, ev.repeat, now);
      break;
    case WindowEvent::Type::KeyUp:
      r.keyUp(ev.key, now);
      break;
    default:
      break;
  }
}

int runWindowed(Engine& engine, const Options& o, const std::atomic<bool>& stop, ScriptPlayer* script,
                InputRecorder* recorder) {
  Window window;
  std::string error;
  if (!window.open("gobble", 1366, 768, error)) {
    std::fprintf(stderr, "gobble: %s\nRun it without a window instead: gobble --headless --seconds 60\n",
                 error.c_str());
    return 1;
  }
  InputSystem& input = engine.system<InputSystem>();
  GLRenderer& renderer = engine.system<GLRenderer>();
  if (!renderer.init()) {
    std::fprintf(stderr, "gobble: the renderer did not start; see the log\n");
    return 1;
  }
  Screen::setSize(window.drawableWidth(), window.drawableHeight());
  renderer.setViewport(window.drawableWidth(), window.drawableHeight());
  UIRenderer ui;
  int uiPass = ui.init() ? renderer.addOverlayPass([&ui](int w, int h) { ui.draw(w, h); }) : 0;
  if (!uiPass) std::fprintf(stderr, "gobble: the interface renderer did not start; see the log\n");
  struct PassRemover {
    GLRenderer& r;
    int id;
    ~PassRemover() {
      if (id) r.removeOverlayPass(id);
    }
  } remover{renderer, uiPass};

  bool quit = false;
  bool screenshotNow = false;
  auto last = std::chrono::steady_clock::now();
  const auto started = last;
  long frames = 0;
  auto report = [&] {
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (frames == 0 || wall <= 0) return;
    const RenderStats& st = renderer.stats();
    std::printf(
        "drew %ld frames at %dx%d: %.1f ms a frame (%.1f fps); last frame %d scene draw calls (%d for "
        "shadows), %d interface draw calls, %lld instances\n",
        frames, window.drawableWidth(), window.drawableHeight(), 1000.0 * wall / frames, frames / wall,
        st.drawCalls, st.shadowDrawCalls, ui.stats().drawCalls, static_cast<long long>(st.instances));
  };
  while (!quit && !stop) {
    window.pollEvents([&](const WindowEvent& ev) {
      if (ev.type == WindowEvent::Type::Quit) quit = true;
      if (ev.type == WindowEvent::Type::Resized) {
        Screen::setSize(window.drawableWidth(), window.drawableHeight());
        renderer.setViewport(window.drawableWidth(), window.drawableHeight());
      }
      if (ev.type == WindowEvent::Type::KeyDown && ev.key == Key::F12 && !ev.repeat) screenshotNow = true;
      if (recorder) record(*recorder, ev, engine.clock().unscaledTime);
      feedInput(input, ev);
    });
    if (script) script->beforeFrame(engine.clock().unscaledTime);
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    // A screenshot run steps on the headless frame so it lands on the same moment every time; the moment
    // is counted in frame time, which runs on while a pause stops the game clock.
    if (!o.screenshot.empty()) dt = 1.0f / 60.0f;
    engine.step(dt);
    window.setTextInput(ui::EventSystem::current().focusedField() != nullptr);
    if (screenshotNow) {
      saveScreenshot(window, screenshotName());
      screenshotNow = false;
    }
    ++frames;
    if (!o.screenshot.empty() && engine.clock().unscaledTime + 1e-6 >= o.screenshotAt) {
      bool ok = saveScreenshot(window, o.screenshot);
      window.swapBuffers();
      report();
      return ok ? 0 : 1;
    }
    if (o.seconds && engine.clock().unscaledTime >= *o.seconds) quit = true;
    window.swapBuffers();
  }
  report();
  return 0;
}

}  // namespace app
