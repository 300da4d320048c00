/*
 * Runs the game in a desktop window and works out the figures printed about its frames. In each
 * pass of the loop, window events go to the recorder and the game's input, the script adds its
 * actions, the engine steps, and the picture is saved if wanted and then swapped to the screen.
 * That order matters: input must be queued before the step that uses it, and pixels read before
 * the swap. Script, recorder and time limits share the engine's unscaled clock, while statistics
 * and automatic quality go by real time.
 */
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
#include "engine/render/GraphicsQuality.h"
#include "engine/render/UIRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputSystem.h"
#include "frontend/PerformanceSet.h"

namespace app {

using namespace engine;

// Resized and Quit have no case and are dropped here; runWindowed acts on them itself before it
// calls this.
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

// Both callers run this after engine.step has drawn and before swapBuffers, because OpenGL leaves
// the back buffer's contents undefined after a swap.
bool saveScreenshot(Window& window, const std::string& path) {
  bool ok = writePng(path, window.drawableWidth(), window.drawableHeight(), window.readPixels());
  if (ok) Log::info("screenshot written to " + path);
  return ok;
}

}  // namespace

// Takes seconds and prints milliseconds: a mean frame of 0.02 s reads as 20.0 ms and 50.0 fps. A
// zero frame time prints 0.0 fps instead of dividing by zero.
std::string frameStatsLine(const FrameTimes& t, const RenderStats& st, int interfaceDrawCalls,
                           std::string_view quality) {
  char buf[400];
  std::snprintf(buf, sizeof buf,
                "frame %.1f ms (%.1f fps), processor %.1f ms game thread, %.1f ms all threads; draw calls: "
                "shadow %d, ground %d, opaque %d, transparent %d, scaling %d, interface %d; %lld triangles; "
                "quality %.*s",
                1000.0 * t.frame, t.frame > 0 ? 1.0 / t.frame : 0.0, 1000.0 * t.gameThreadCpu,
                1000.0 * t.processCpu, st.shadowDrawCalls, st.groundDrawCalls, st.opaqueDrawCalls,
                st.transparentDrawCalls, st.presentDrawCalls, interfaceDrawCalls,
                static_cast<long long>(st.triangles), static_cast<int>(quality.size()), quality.data());
  return buf;
}

// Counts the calling thread alone, so both readings of a difference must be taken on the same
// thread. A clock that cannot be read gives 0.0.
double threadCpuSeconds() {
  timespec ts{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) != 0) return 0.0;
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Adds up the process's threads, so it can exceed wall time: four threads busy through a 10 ms
// frame count as 40 ms.
double processCpuSeconds() {
  timespec ts{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0) return 0.0;
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Passes on what InputRecorder has methods for; scrolling, typed text, stick movement and key
// modifiers leave no trace in a recording.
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
  // Zero stands for no overlay pass. A failed interface renderer is reported, but the run goes on
  // without it.
  int uiPass = ui.init() ? renderer.addOverlayPass([&ui](int w, int h) { ui.draw(w, h); }) : 0;
  if (!uiPass) std::fprintf(stderr, "gobble: the interface renderer did not start; see the log\n");
  // The pass holds a reference to ui, and the engine outlives this function. Declared after ui,
  // the remover is destroyed first and takes the pass out before ui is gone, whichever return is
  // taken.
  struct PassRemover {
    GLRenderer& r;
    int id;
    ~PassRemover() {
      if (id) r.removeOverlayPass(id);
    }
  } remover{renderer, uiPass};

  // The graphics setting: a fixed profile, or auto stepping through its steps by the frame time.
  const GraphicsMode mode = frontend::PerformanceSet::stored();
  const std::vector<QualityStep>& steps = autoQualitySteps();
  AutoQuality governor(static_cast<int>(steps.size()));
  auto quality = [&]() -> const QualityStep& {
    if (mode == GraphicsMode::Low) return lowQuality();
    if (mode == GraphicsMode::High) return highQuality();
    return steps[static_cast<std::size_t>(governor.step())];
  };
  auto applyQuality = [&] {
    quality().applyTo(renderer);
    window.setVerticalSync(quality().verticalSync);
  };
  // Steps count from zero, so with five of them the third reads as step 2 of 4.
  auto qualityText = [&] {
    const QualityStep& q = quality();
    std::string text = std::string(frontend::PerformanceSet::name(mode));
    if (mode == GraphicsMode::Auto)
      text += " step " + std::to_string(governor.step()) + " of " + std::to_string(steps.size() - 1) + " (" +
              std::string(q.name) + ")";
    return text + ", " + std::to_string(renderer.sceneWidth()) + "x" +
           std::to_string(renderer.sceneHeight()) +
           (renderer.shadowsEnabled() ? ", shadows " + std::to_string(renderer.shadowMapSize())
                                      : ", no shadows");
  };
  applyQuality();
  double statsTime = 0.0;
  long statsFrames = 0;
  double statsThreadCpu = threadCpuSeconds(), statsProcessCpu = processCpuSeconds();

  bool quit = false;
  bool screenshotNow = false;
  auto last = std::chrono::steady_clock::now();
  const auto started = last;
  long frames = 0;
  // Averages the whole run, first frame included: 300 frames in 6 s give 20.0 ms and 50.0 fps.
  // With no frame drawn, nothing is printed.
  auto report = [&] {
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (frames == 0 || wall <= 0) return;
    const RenderStats& st = renderer.stats();
    std::printf(
        "drew %ld frames at %dx%d: %.1f ms a frame (%.1f fps); last frame %d scene draw calls (%d for "
        "shadows), %d interface draw calls, %lld instances; quality %s\n",
        frames, window.drawableWidth(), window.drawableHeight(), 1000.0 * wall / frames, frames / wall,
        st.drawCalls, st.shadowDrawCalls, ui.stats().drawCalls, static_cast<long long>(st.instances),
        qualityText().c_str());
  };
  while (!quit && !stop) {
    window.pollEvents([&](const WindowEvent& ev) {
      if (ev.type == WindowEvent::Type::Quit) quit = true;
      if (ev.type == WindowEvent::Type::Resized) {
        Screen::setSize(window.drawableWidth(), window.drawableHeight());
        renderer.setViewport(window.drawableWidth(), window.drawableHeight());
        applyQuality();
      }
      // The picture waits for the step below to draw it. Skipping repeats makes a held key take
      // one.
      if (ev.type == WindowEvent::Type::KeyDown && ev.key == Key::F12 && !ev.repeat) screenshotNow = true;
      // Stamped with the same clock that beforeFrame is given below, so a recording and its
      // playback share one time base.
      if (recorder) record(*recorder, ev, engine.clock().unscaledTime);
      feedInput(input, ev);
    });
    if (script) script->beforeFrame(engine.clock().unscaledTime);
    auto now = std::chrono::steady_clock::now();
    // Measured between the same point of two passes, so it includes the wait in swapBuffers.
    const double wallDt = std::chrono::duration<double>(now - last).count();
    float dt = static_cast<float>(wallDt);
    last = now;
    // The first frame's time is the start-up, not the drawing.
    if (frames > 0) {
      if (mode == GraphicsMode::Auto && governor.frame(wallDt)) applyQuality();
      statsTime += wallDt;
      ++statsFrames;
      if (o.stats && statsTime >= 1.0) {
        // The sums become means: 50 frames over 1.0 s give 20 ms each. Processor time is the
        // difference from the previous baseline over the same count.
        const double n = static_cast<double>(statsFrames);
        const double threadCpu = threadCpuSeconds(), processCpu = processCpuSeconds();
        const FrameTimes times{statsTime / n, (threadCpu - statsThreadCpu) / n,
                               (processCpu - statsProcessCpu) / n};
        std::printf("%s\n",
                    frameStatsLine(times, renderer.stats(), ui.stats().drawCalls, qualityText()).c_str());
        std::fflush(stdout);
        statsTime = 0.0;
        statsFrames = 0;
        // The readings just printed become the next baseline; fresh ones would lose the time spent
        // printing.
        statsThreadCpu = threadCpu;
        statsProcessCpu = processCpu;
      }
    }
    // A screenshot run steps on the headless frame so it lands on the same moment every time; the moment
    // is counted in frame time, which runs on while a pause stops the game clock.
    if (!o.screenshot.empty()) dt = 1.0f / 60.0f;
    engine.step(dt);
    // Asked after the step, so a field focused in this frame can take typed text from the next
    // poll on.
    window.setTextInput(ui::EventSystem::current().focusedField() != nullptr);
    if (screenshotNow) {
      saveScreenshot(window, screenshotName());
      screenshotNow = false;
    }
    ++frames;
    // The small allowance absorbs rounding: sixty steps of 1/60 may add up to just under 1.0, and
    // the picture would then come a frame late.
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
