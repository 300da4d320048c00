/*
 * Turns the words of the command line into an Options value and supplies the help text. One loop
 * walks the words from left to right: a flag either sets a field at once or takes the next word
 * through the value and text helpers, and numbers go through parseNumber. The first mistake fills
 * the error field and ends the loop, so callers must look at that field before they use the
 * others.
 */
#include "app/CommandLine.h"
#include "frontend/MatchMode.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "frontend/PerformanceSet.h"

namespace app {
namespace {

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "12x" leaves p short of the end and is refused, as are an empty text, a leading blank and a
// leading plus sign. A value outside T's range is refused too.
template <class T>
bool parseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  if (ec != std::errc() || p != end) return false;
  // "nan" and "inf" parse as numbers but are no amount of anything.
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

}  // namespace

// The pointer is to a string literal, so it stays good for the whole run and is not to be freed.
// Ranges and defaults in the text are typed by hand; a change to them in parseCommandLine or
// Options must be made here as well.
const char* usageText() {
  return "usage: gobble [options]\n"
         "       gobble [--data-dir DIR] prefs list | get KEY | set KEY int|float|string VALUE | delete KEY\n"
         "\n"
         "options:\n"
         "  --headless         run without window or sound on a fixed frame step\n"
         "  --seconds S        stop after S seconds of frame time (headless)\n"
         "  --frames N         stop after N frames (headless)\n"
         "  --seed N           seed the game's random numbers\n"
         "  --data-dir DIR     folder of saved progress (default $XDG_DATA_HOME/gobble)\n"
         "  --platform NAME    platform profile: linux, android, ios, web, windows, macos,\n"
         "                     editor-windows, editor-mac\n"
         "  --scene NAME       start in this scene instead of the first one\n"
         "  --log FILE         append the log to FILE\n"
         "  --screenshot FILE  write a PNG of the window after --at S seconds of frames, then exit\n"
         "  --at S             when to take the --screenshot (default 0)\n"
         "  --autoplay         the game plays itself. City: play and continue are pressed, the\n"
         "                     player's hole steers like the bots. Arena (--scene arena): start is\n"
         "                     pressed, offers and the revive are taken, the snake seeks feed\n"
         "  --mode N           city match mode: 0 classic, 1 deathmatch, 2 solo, 3 team\n"
         "  --length-index N   city match length: 0..5 for 120, 130, 140, 90, 100, 110 s\n"
         "  --script FILE      play the timed presses, keys and drags of FILE; a press that cannot\n"
         "                     reach its widget fails the run (exit status 3)\n"
         "  --record FILE      write the player's presses, keys and drags to FILE as a script\n"
         "  --report FILE      write a JSON report of each finished city match to FILE\n"
         "  --graphics Q       graphics quality, remembered for later runs: low (360 lines scaled\n"
         "                     to the window, no shadows, quarter-size textures), high (the full\n"
         "                     look) or auto (the default: high, stepping down while frames take\n"
         "                     over 33 ms and back up when there is room)\n"
         "  --stats            print the frame time, draw calls by pass and the quality step in\n"
         "                     use: each second in the window, at the end of a headless run\n"
         "  --help             show this text\n"
         "\n"
         "exit status: 0 done, 1 the window could not open, 2 a wrong command line,\n"
         "             3 a scripted action failed, 4 progress could not be saved,\n"
         "             5 the game's content is missing or damaged\n";
}

Options parseCommandLine(const std::vector<std::string>& args) {
  Options o;
  // Takes the word after the flag and moves i onto it, so the loop's own ++i then reaches the next
  // flag. The word is taken whatever it looks like: in "--seconds -5" the -5 arrives as a value
  // and is turned down later by the range check.
  auto value = [&](std::size_t& i, const std::string& flag) -> std::optional<std::string> {
    if (i + 1 >= args.size()) {
      o.error = flag + " needs a value";
      return std::nullopt;
    }
    return args[++i];
  };
  // An empty name would silently mean "the default" or "nothing": it is refused instead.
  auto text = [&](std::size_t& i, const std::string& flag, const char* what) -> std::optional<std::string> {
    auto v = value(i, flag);
    if (v && v->empty()) {
      o.error = flag + " needs " + what + ", not an empty text";
      return std::nullopt;
    }
    return v;
  };
  // The error test stands in the loop condition, so words after a mistake are not looked at and
  // the first message is the one reported. A valued flag given twice keeps the later value.
  for (std::size_t i = 0; i < args.size() && o.error.empty(); ++i) {
    // a refers to the element, not to position i, so it still names the flag after value has moved
    // i on.
    const std::string& a = args[i];
    if (a == "prefs") {
      o.isPrefs = true;
      // Copies the rest unread, so options such as --data-dir count only in front of prefs. For
      // --data-dir d prefs get k, i is 2 here and the list becomes get, k. With nothing after it
      // the list is empty, and isPrefs alone tells that the word was given.
      o.prefs.assign(args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--seconds") {
      if (auto v = value(i, a)) {
        double s = 0;
        if (!parseNumber(*v, s) || s < 0)
          o.error = "--seconds needs a finite, non-negative number of seconds, not \"" + *v + "\"";
        o.seconds = s;
      }
    } else if (a == "--frames") {
      if (auto v = value(i, a)) {
        long n = 0;
        if (!parseNumber(*v, n) || n < 0)
          o.error = "--frames needs a non-negative whole number, not \"" + *v + "\"";
        o.frames = n;
      }
    } else if (a == "--seed") {
      if (auto v = value(i, a)) {
        unsigned n = 0;
        // For an unsigned type from_chars accepts no minus sign, so "-1" fails here without a test
        // of its own, and 4294967296 fails as out of range.
        if (!parseNumber(*v, n))
          o.error = "--seed needs a whole number from 0 to 4294967295, not \"" + *v + "\"";
        o.seed = n;
      }
    } else if (a == "--data-dir") {
      if (auto v = text(i, a, "a folder")) o.dataDir = *v;
    } else if (a == "--platform") {
      if (auto v = text(i, a, "a platform name")) o.platform = *v;
    } else if (a == "--scene") {
      if (auto v = text(i, a, "a scene name")) o.scene = *v;
    } else if (a == "--screenshot") {
      if (auto v = text(i, a, "a file name")) o.screenshot = *v;
    } else if (a == "--at") {
      if (auto v = value(i, a)) {
        if (!parseNumber(*v, o.screenshotAt) || o.screenshotAt < 0)
          o.error = "--at needs a finite, non-negative number of seconds, not \"" + *v + "\"";
      }
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--mode") {
      if (auto v = value(i, a)) {
        int n = 0;
        // The bounds come from the enum, but the 0 to 3 in the message is typed in and must follow
        // if the enum's ends change.
        if (!parseNumber(*v, n) || n < frontend::MatchMode::Classic || n > frontend::MatchMode::Team)
          o.error = "--mode needs a mode from 0 to 3, not \"" + *v + "\"";
        o.mode = n;
      }
    } else if (a == "--length-index") {
      if (auto v = value(i, a)) {
        int n = 0;
        if (!parseNumber(*v, n) || n < 0 || n > 5)
          o.error = "--length-index needs an index from 0 to 5, not \"" + *v + "\"";
        o.lengthIndex = n;
      }
    } else if (a == "--script") {
      if (auto v = value(i, a)) o.script = *v;
    } else if (a == "--record") {
      if (auto v = value(i, a)) o.record = *v;
    } else if (a == "--report") {
      if (auto v = value(i, a)) o.report = *v;
    } else if (a == "--graphics") {
      if (auto v = value(i, a)) {
        o.graphics = frontend::PerformanceSet::parse(*v);
        // An unknown word leaves graphics empty, which also means the option was not given; the
        // error is what tells the two apart.
        if (!o.graphics) o.error = "--graphics needs low, high or auto, not \"" + *v + "\"";
      }
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--log") {
      if (auto v = text(i, a, "a file name")) o.logFile = *v;
    } else {
      o.error = "unknown option \"" + a + "\"";
    }
  }
  return o;
}

}  // namespace app
