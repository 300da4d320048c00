// gobble: the game's entry point. Parses the command line, sets up the process-wide services (log,
// platform profile, data folder, settings store, random seed), builds the scene list and runs the
// frame loop, windowed or headless.
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/ExitStatus.h"
#include "app/PrefsCommand.h"
#include "app/ScriptedInput.h"
#include "app/WindowedRun.h"
#include "content/ArenaPlayOptions.h"
#include "content/CityMatchReport.h"
#include "content/CityPlayOptions.h"
#include "content/GameScenes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/HttpPump.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/ExternalLinks.h"
#include "engine/platform/HostKit.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderStats.h"
#include "engine/store/SqliteSettingsStore.h"
#include "engine/ui/EventSystem.h"
#include "frontend/PerformanceSet.h"
#include "services/Constant.h"

namespace {

// Raised by signals and by the game's own quit handlers, and polled by both frame loops. Once
// raised it stays raised.
std::atomic<bool> g_stop{false};

// Just raises the flag, because very little may be done inside a signal handler; the loop then
// ends and main saves the progress.
void onSignal(int) {
  g_stop = true;
}

// Covers the whole process so far, start-up included; 524288 KiB reads as 512 MiB.
double peakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

bool hasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// Fixed frame step of a headless run: the same seed and inputs always play the same.
constexpr float kHeadlessFrame = 1.0f / 60.0f;

// Steps as fast as the processor allows, without waiting for real time. Whichever limit is reached
// first ends the run; with neither, it goes on until g_stop is raised. Limits are checked before
// the step, so a limit of zero frames plays none.
int runHeadless(engine::Engine& engine, const app::Options& o, app::ScriptPlayer* script) {
  const auto wallStart = std::chrono::steady_clock::now();
  const double threadCpuStart = app::threadCpuSeconds(), processCpuStart = app::processCpuSeconds();
  double simulated = 0.0;
  long frames = 0;
  while (!g_stop) {
    // For one second, 59 steps make about 0.983 and the 60th reaches 1.0, so 60 are run; the tiny
    // allowance keeps a rounding error from adding another.
    if (o.seconds && simulated + 1e-9 >= *o.seconds) break;
    if (o.frames && frames >= *o.frames) break;
    if (script) script->beforeFrame(engine.clock().unscaledTime);
    engine.step(kHeadlessFrame);
    simulated += kHeadlessFrame;
    ++frames;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::printf("simulated %.1f s in %.2f s (%.1fx real time), peak memory %.0f MiB\n", simulated, wall,
              wall > 0 ? simulated / wall : 0.0, peakMemoryMiB());
  if (o.stats) {
    const std::string quality =
        std::string(frontend::PerformanceSet::name(frontend::PerformanceSet::stored())) +
        " (headless: nothing drawn)";
    // A run that ended before its first frame divides by 1 instead of 0.
    const double n = frames > 0 ? static_cast<double>(frames) : 1.0;
    const app::FrameTimes times{wall / n, (app::threadCpuSeconds() - threadCpuStart) / n,
                                (app::processCpuSeconds() - processCpuStart) / n};
    std::printf("%s\n", app::frameStatsLine(times, engine::RenderStats{}, 0, quality).c_str());
  }
  return 0;
}

}  // namespace

// Apart from the scene name, the command line is checked before the settings store and the engine
// are made, so a mistake ends the run with little set up. The early returns skip the saving and
// reporting at the end.
int main(int argc, char** argv) {
  // First thing, so a Ctrl-C or SIGTERM during start-up still ends with the progress saved.
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::vector<std::string> args(argv + 1, argv + argc);
  app::Options o = app::parseCommandLine(args);
  if (!o.error.empty()) {
    std::fprintf(stderr, "gobble: %s\n\n%s", o.error.c_str(), app::usageText());
    return app::exit_status::kUsage;
  }
  if (o.help) {
    std::fputs(app::usageText(), stdout);
    return 0;
  }

  // Returns before the data folder, platform and engine are set up below; the command is handed
  // the folder option as it was given.
  if (o.isPrefs) {
    // The command reports for itself, once; its reading verbs create no folder either.
    engine::Log::setConsole(false);
    return runPrefsCommand(o.prefs, o.dataDir, std::cout, std::cerr);
  }
  // Set before the folder is first asked for, because dataDir is kept and used for the rest of the
  // run.
  if (!o.dataDir.empty()) engine::DataFolders::setPersistentDir(o.dataDir);
  const std::filesystem::path dataDir = engine::DataFolders::persistentDir();

  auto platform = engine::Platform::parse(o.platform);
  if (!platform) {
    std::fprintf(stderr, "gobble: unknown platform \"%s\"; known: %s\n", o.platform.c_str(),
                 engine::Platform::nameList().c_str());
    return app::exit_status::kUsage;
  }
  engine::Platform::setCurrent(*platform);

  // Checked up front, so a path that fails the check is reported before a match is played, not
  // after it.
  if (!o.report.empty()) {
    const std::string why = content::CityMatchReport::checkPath(o.report);
    if (!why.empty()) {
      std::fprintf(stderr, "gobble: --report: %s\n", why.c_str());
      return app::exit_status::kUsage;
    }
  }
  if (o.headless && !o.screenshot.empty()) {
    std::fprintf(stderr, "gobble: --screenshot draws the window, so it cannot be combined with --headless\n");
    return app::exit_status::kUsage;
  }
  if (!o.headless && !hasDisplay()) {
    std::fprintf(stderr,
                 "gobble: no display found, so the game window cannot open here.\n"
                 "Run it without a window instead, for example:\n"
                 "  gobble --headless --seconds 60\n");
    return 0;
  }

  if (!o.logFile.empty() && !engine::Log::setFile(o.logFile)) {
    std::fprintf(stderr, "gobble: cannot write the log file %s\n", o.logFile.c_str());
    return app::exit_status::kUsage;
  }
  // Seeded before scenes are registered and loaded, so random draws made there follow the seed.
  if (o.seed) engine::Random::seed(*o.seed);

  std::optional<app::ScriptPlayer> script;
  if (!o.script.empty()) {
    app::InputScript parsed = app::InputScript::load(o.script);
    // The errors are listed together, so a script can be corrected in one go; nothing is played
    // from a script that has one.
    if (!parsed.errors.empty()) {
      for (const std::string& e : parsed.errors)
        std::fprintf(stderr, "gobble: %s: %s\n", o.script.c_str(), e.c_str());
      return app::exit_status::kUsage;
    }
    script.emplace(std::move(parsed.actions));
  }
  // Made in any run that gets this far but opened just for --record; runWindowed is given it only
  // when it is open.
  app::InputRecorder recorder;
  if (!o.record.empty()) {
    std::string error;
    if (o.headless) {
      std::fprintf(stderr, "gobble: --record writes the player's own input, so it needs the window\n");
      return app::exit_status::kUsage;
    }
    if (!recorder.open(o.record, error)) {
      std::fprintf(stderr, "gobble: %s\n", error.c_str());
      return app::exit_status::kUsage;
    }
  }

  engine::SettingsStore::setCurrent(
      std::make_unique<engine::SqliteSettingsStore>(engine::SqliteSettingsStore::fileIn(dataDir)));
  // Needs the store made current just above, and must come before runWindowed reads the setting
  // back.
  if (o.graphics) frontend::PerformanceSet::store(*o.graphics);

  engine::Engine engine;
  engine.system<engine::HttpPump>();
  engine::installHostKit(engine);
  engine.system<engine::AudioSystem>().setBackend(engine::makeAudioBackend(o.headless));
  // The game asking to quit (the host's exit, the settings' quit button) ends the loop like Ctrl-C.
  services::Constant::setQuitHandler([] { g_stop = true; });
  engine::HostKit::shared().setExitHandler([] { g_stop = true; });
  if (o.headless) {
    engine.system<engine::RenderScene>().setCullEachFrame(false);
    engine::ui::EventSystem::setViewsDrawn(false);
    // A headless run never starts a browser; the link is only logged.
    engine::ExternalLinks::setOpener([](const std::string& url) {
      engine::Log::info("headless: not opening " + url);
      return true;
    });
  }
  // Filled in before loadNow, so the options are in place when the start scene loads.
  content::CityPlayOptions& city = content::CityPlayOptions::current();
  city.autoplay = o.autoplay;
  city.mode = o.mode;
  city.lengthIndex = o.lengthIndex;
  city.reportFile = o.report;
  content::ArenaPlayOptions::current().autoplay = o.autoplay;
  std::string start = content::registerScenes(engine);
  // The names are known only after registerScenes, whose own choice of start scene stands when
  // none is asked for.
  if (!o.scene.empty()) {
    if (engine.scenes().indexOf(o.scene) < 0) {
      std::string known;
      for (int i = 0; i < engine.scenes().sceneCount(); ++i)
        known += (i ? ", " : "") + engine.scenes().nameOf(i);
      std::fprintf(stderr, "gobble: unknown scene \"%s\"; known: %s\n", o.scene.c_str(), known.c_str());
      return app::exit_status::kUsage;
    }
    start = o.scene;
  }

  // Without its maps and names a match would be an empty plain: say what is missing instead.
  if (auto problems = app::checkContent(); !problems.empty()) {
    const std::string text = app::contentErrorText(problems);
    for (const std::string& p : problems) engine::Log::write(engine::LogLevel::Error, "content: " + p);
    std::fprintf(stderr, "gobble: %s", text.c_str());
    // The window shows the message until it is closed or a limit is reached. Neither script nor
    // recorder is passed, and the loop's own status is dropped in favour of kContentMissing.
    if (!o.headless) {
      app::showContentError(engine, text);
      app::runWindowed(engine, o, g_stop);
    }
    return app::exit_status::kContentMissing;
  }

  // Loaded ahead of the loop, so the first frame has its scene and the headless timing leaves the
  // loading out.
  engine.scenes().loadNow(start);
  int status = 0;
  if (o.headless) {
    status = runHeadless(engine, o, script ? &*script : nullptr);
  } else {
    status = app::runWindowed(engine, o, g_stop, script ? &*script : nullptr,
                              recorder.isOpen() ? &recorder : nullptr);
  }
  recorder.finish();
  engine::SettingsStore& store = engine::SettingsStore::current();
  // Read before save(), because a save can change which keys still count as unsaved.
  const std::vector<std::string> unsaved = store.unsavedKeys();
  // A run that changed nothing loses nothing, even when the file cannot be opened (the log says so).
  const bool changed = store.hasUnsavedChanges();
  // save() stands first in the condition so that it is called even when nothing changed; its
  // failure matters only if changes would be lost.
  if (!store.save() && changed) {
    std::string lost;
    for (const std::string& key : unsaved) lost += (lost.empty() ? "" : ", ") + key;
    std::fprintf(stderr,
                 "gobble: the progress of this run could not be saved to %s; lost the changes to %zu "
                 "settings%s%s (see the log)\n",
                 engine::SqliteSettingsStore::fileIn(dataDir).c_str(), unsaved.size(),
                 lost.empty() ? "" : ": ", lost.c_str());
    // Said once: the store's retry at exit would only repeat it.
    if (auto* sqlite = dynamic_cast<engine::SqliteSettingsStore*>(&store)) sqlite->setSaveOnClose(false);
    // A status that is already non-zero is kept, so the first failure found wins: a failed
    // screenshot gives 1 even if saving fails too, and a save failure outranks the script's status
    // below, though that message is still printed.
    if (status == 0) status = app::exit_status::kProgressNotSaved;
  }
  if (script && script->failed()) {
    std::fprintf(stderr, "gobble: %zu scripted action(s) failed\n", script->failures().size());
    if (status == 0) status = app::exit_status::kScriptFailed;
  }
  return status;
}
