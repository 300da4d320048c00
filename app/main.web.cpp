// gobble in the browser: the same game on WebGL 2, driven by the page's animation frames. The page
// (web/index.html) turns its query string into the command line, mounts the saved-progress folder on
// the browser's IndexedDB before this runs, and offers windowOpen for outside links.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/ExitStatus.h"
#include "app/ScriptedInput.h"
#include "app/WindowedRun.h"
#include "content/ArenaPlayOptions.h"
#include "content/CityPlayOptions.h"
#include "content/GameScenes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/HttpPump.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/HostKit.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Window.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/UIRenderer.h"
#include "engine/store/SqliteSettingsStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/Screen.h"
#include "frontend/PerformanceSet.h"
#include "services/Constant.h"

extern "C" void gobble_sync_storage();

namespace {

// Where the page mounts IndexedDB, where it unpacks the content, and where a match report lands.
constexpr const char* kSaveDir = "/persist";
constexpr const char* kContentDir = "/data";
constexpr const char* kReportFile = "/tmp/match-report.json";
// The page's default canvas size.
constexpr int kWidth = 960;
constexpr int kHeight = 540;
// The graphics setting of a page that has stored none: software WebGL (a machine without a GPU, the
// headless test browser) cannot draw the full look at a useful rate, and "auto" climbs back into the
// shadowed steps on a light screen (the results board) and pays for it on the next heavy one.
constexpr engine::GraphicsMode kDefaultGraphics = engine::GraphicsMode::Low;

// The SQLite file lives in the IndexedDB-backed folder; every save that reaches the file is copied to
// the browser's storage at once, so closing or reloading the tab keeps it.
class BrowserSettingsStore : public engine::SqliteSettingsStore {
 public:
  using SqliteSettingsStore::SqliteSettingsStore;

 protected:
  bool commit(const Changes& changes) override {
    const bool ok = SqliteSettingsStore::commit(changes);
    if (ok) gobble_sync_storage();
    return ok;
  }
};

struct WebRun {
  app::Options options;
  engine::Engine engine;
  engine::Window window;
  std::unique_ptr<engine::UIRenderer> ui;
  std::optional<app::ScriptPlayer> script;
  engine::GraphicsMode graphics = kDefaultGraphics;
  engine::AutoQuality governor{static_cast<int>(engine::autoQualitySteps().size())};
  double lastMs = 0;
  double fpsStartMs = 0;
  long fpsFrames = 0;
  double stepMs = 0;
  double lastSaveMs = 0;  // time spent in the game's own frame work since the last report
  std::filesystem::file_time_type reportTime{};
  bool stopped = false;
};

WebRun* g_run = nullptr;

// The step the graphics setting draws at now. The browser paces the frames itself, so a step's
// vertical sync has nothing to switch here.
const engine::QualityStep& quality(const WebRun& run) {
  if (run.graphics == engine::GraphicsMode::Low) return engine::lowQuality();
  if (run.graphics == engine::GraphicsMode::High) return engine::highQuality();
  return engine::autoQualitySteps()[static_cast<std::size_t>(run.governor.step())];
}

// A finished city match writes its report; the console gets it, one line, for whoever watches the page.
void announceReport(WebRun& run) {
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(kReportFile, ec);
  if (ec || time == run.reportTime) return;
  run.reportTime = time;
  std::ifstream in(kReportFile);
  std::stringstream text;
  text << in.rdbuf();
  std::printf("gobble: match ended: %s\n", text.str().c_str());
}

void stop(WebRun& run, int status) {
  if (run.stopped) return;
  run.stopped = true;
  emscripten_cancel_main_loop();
  engine::SettingsStore::current().save();
  if (run.script && run.script->failed()) {
    std::printf("gobble: %zu scripted action(s) failed\n", run.script->failures().size());
    if (status == 0) status = app::exit_status::kScriptFailed;
  }
  std::printf("gobble: stopped with status %d\n", status);
}

void frame() {
  WebRun& run = *g_run;
  engine::InputSystem& input = run.engine.system<engine::InputSystem>();
  engine::GLRenderer& renderer = run.engine.system<engine::GLRenderer>();
  run.window.pollEvents([&](const engine::WindowEvent& ev) {
    if (ev.type == engine::WindowEvent::Type::Resized) {
      engine::Screen::setSize(run.window.drawableWidth(), run.window.drawableHeight());
      renderer.setViewport(run.window.drawableWidth(), run.window.drawableHeight());
      quality(run).applyTo(renderer);
    }
    app::feedInput(input, ev);
  });
  if (run.script) run.script->beforeFrame(run.engine.clock().unscaledTime);
  const double now = emscripten_get_now();
  // A tab in the background gets no frames; coming back must not replay the missed time at once.
  const double wallDt = (now - run.lastMs) / 1000.0;
  const float dt = static_cast<float>(std::min(0.1, wallDt));
  run.lastMs = now;
  if (run.graphics == engine::GraphicsMode::Auto && run.governor.frame(wallDt))
    quality(run).applyTo(renderer);
  run.engine.step(dt);
  run.stepMs += emscripten_get_now() - now;
  run.window.setTextInput(engine::ui::EventSystem::current().focusedField() != nullptr);
  announceReport(run);
  // A page is closed without notice, so what the game changed without saving is saved within 2 s
  // (a desktop run saves it when it ends).
  engine::SettingsStore& store = engine::SettingsStore::current();
  if (store.hasUnsavedChanges() && now - run.lastSaveMs >= 2000.0) {
    store.save();
    run.lastSaveMs = now;
  }

  ++run.fpsFrames;
  if (now - run.fpsStartMs >= 5000.0) {
    const engine::RenderStats& st = renderer.stats();
    const std::string step(quality(run).name);
    std::printf(
        "gobble: %.1f fps at %dx%d, %.1f ms a frame in the game's own work (%d scene draw calls); graphics "
        "%s, step %s, 3D at %dx%d%s\n",
        run.fpsFrames * 1000.0 / (now - run.fpsStartMs), run.window.drawableWidth(),
        run.window.drawableHeight(), run.stepMs / static_cast<double>(run.fpsFrames), st.drawCalls,
        std::string(frontend::PerformanceSet::name(run.graphics)).c_str(), step.c_str(),
        renderer.sceneWidth(), renderer.sceneHeight(),
        renderer.shadowsEnabled() ? ", shadows" : ", no shadows");
    run.stepMs = 0;
    run.fpsStartMs = now;
    run.fpsFrames = 0;
  }
  if (run.options.seconds && run.engine.clock().unscaledTime >= *run.options.seconds) stop(run, 0);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto* run = new WebRun();  // lives as long as the page: the browser calls frame() after main returns
  g_run = run;
  app::Options& o = run->options;
  o = app::parseCommandLine(args);
  if (!o.error.empty()) {
    std::printf("gobble: %s\n", o.error.c_str());
    return app::exit_status::kUsage;
  }
  // The page is the web build unless the address asks for another profile.
  bool platformGiven = false;
  for (const std::string& a : args) platformGiven = platformGiven || a == "--platform";
  auto platform = engine::Platform::parse(platformGiven ? o.platform : "web");
  if (!platform) {
    std::printf("gobble: unknown platform \"%s\"; known: %s\n", o.platform.c_str(),
                engine::Platform::nameList().c_str());
    return app::exit_status::kUsage;
  }
  engine::Platform::setCurrent(*platform);
  engine::DataFolders::setPersistentDir(kSaveDir);
  engine::DataFolders::setResourceDir(kContentDir);
  if (o.seed) engine::Random::seed(*o.seed);
  if (!o.script.empty()) {
    app::InputScript parsed = app::InputScript::load(o.script);
    if (!parsed.errors.empty()) {
      for (const std::string& e : parsed.errors) std::printf("gobble: %s: %s\n", o.script.c_str(), e.c_str());
      return app::exit_status::kUsage;
    }
    run->script.emplace(std::move(parsed.actions));
  }

  engine::SettingsStore::setCurrent(
      std::make_unique<BrowserSettingsStore>(engine::SqliteSettingsStore::fileIn(kSaveDir)));
  // The graphics setting: the address's (remembered like the desktop's --graphics), else the stored one.
  if (o.graphics) frontend::PerformanceSet::store(*o.graphics);
  if (engine::SettingsStore::current().hasKey(frontend::PerformanceSet::kKey))
    run->graphics = frontend::PerformanceSet::stored();
  engine::Engine& engine = run->engine;
  engine.system<engine::HttpPump>();
  engine::installHostKit(engine);
  engine.system<engine::AudioSystem>().setBackend(engine::makeAudioBackend(false));
  // A page cannot close itself; the game's quit ends the frame loop with the progress saved.
  services::Constant::setQuitHandler([] { stop(*g_run, 0); });
  engine::HostKit::shared().setExitHandler([] { stop(*g_run, 0); });
  content::CityPlayOptions& city = content::CityPlayOptions::current();
  city.autoplay = o.autoplay;
  city.mode = o.mode;
  city.lengthIndex = o.lengthIndex;
  city.reportFile = o.report.empty() ? kReportFile : o.report;
  content::ArenaPlayOptions::current().autoplay = o.autoplay;
  std::string start = content::registerScenes(engine);
  if (!o.scene.empty()) {
    if (engine.scenes().indexOf(o.scene) < 0) {
      std::printf("gobble: unknown scene \"%s\"\n", o.scene.c_str());
      return app::exit_status::kUsage;
    }
    start = o.scene;
  }

  std::string error;
  if (!run->window.open("gobble", kWidth, kHeight, error)) {
    std::printf("gobble: %s\n", error.c_str());
    return 1;
  }
  engine::GLRenderer& renderer = engine.system<engine::GLRenderer>();
  if (!renderer.init()) {
    std::printf("gobble: the renderer did not start; see the log\n");
    return 1;
  }
  engine::Screen::setSize(run->window.drawableWidth(), run->window.drawableHeight());
  renderer.setViewport(run->window.drawableWidth(), run->window.drawableHeight());
  quality(*run).applyTo(renderer);
  run->ui = std::make_unique<engine::UIRenderer>();
  if (run->ui->init())
    renderer.addOverlayPass([ui = run->ui.get()](int w, int h) { ui->draw(w, h); });
  else
    std::printf("gobble: the interface renderer did not start; see the log\n");

  if (auto problems = app::checkContent(); !problems.empty()) {
    const std::string text = app::contentErrorText(problems);
    std::printf("gobble: %s", text.c_str());
    app::showContentError(engine, text);
  } else {
    engine.scenes().loadNow(start);
  }
  std::printf("gobble: running\n");
  run->lastMs = run->fpsStartMs = emscripten_get_now();
  // Frames come from the browser's animation frames; main returns and the page keeps the module alive.
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}
