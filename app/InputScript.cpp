/*
 * Reads input scripts into timed actions and writes actions back as script lines. parse goes
 * through the text line by line, cuts comments, then takes words off the front of what is left:
 * the time, the verb and the verb's own fields. A bad line adds one error and no action, and
 * reading goes on, so a single pass reports all the broken lines. format writes the same grammar
 * for the recorder.
 */
#include "app/InputScript.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/ui/KeyNames.h"

namespace app {
namespace {

// The blanks include '\r', so files with Windows line ends parse the same.
std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// Splits off the first word of s (s keeps the rest, trimmed).
std::string_view word(std::string_view& s) {
  s = trim(s);
  // Without a blank, end is npos: substr then gives the whole text as the word and s becomes
  // empty. An empty s gives an empty word, which callers treat as a missing field.
  const auto end = s.find_first_of(" \t");
  std::string_view w = s.substr(0, end);
  s = end == std::string_view::npos ? std::string_view{} : trim(s.substr(end));
  return w;
}

template <class T>
bool number(std::string_view text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  // NaN and infinities parse as numbers but are refused here, since range tests such as a.at < 0.0
  // would let a NaN through.
  return ec == std::errc() && p == end && std::isfinite(static_cast<double>(out));
}

// Shortest text that reads back as the same number, so a recorded script replays its own times.
template <class T>
std::string shortest(T v) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::to_string(v);
}

}  // namespace

InputScript InputScript::parse(std::string_view text) {
  InputScript script;
  double last = 0.0;
  int lineNo = 0;
  std::size_t pos = 0;
  // pos may equal the size, which reads the empty line after a final newline; size + 1 ends the
  // loop. An empty text is therefore one blank line and gives no error.
  while (pos <= text.size()) {
    const auto nl = text.find('\n', pos);
    std::string_view line =
        text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    // A '#' after a blank starts a comment to the end of the line.
    if (const auto hash = line.find_first_of("#"); hash != std::string_view::npos) {
      // In "1 press Slot#2 # buy" the first '#' follows a letter and stays part of the name; the
      // second follows a blank and cuts the line.
      for (std::size_t at = hash; at != std::string_view::npos; at = line.find('#', at + 1))
        if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') {
          line = line.substr(0, at);
          break;
        }
    }
    line = trim(line);
    if (line.empty()) continue;
    auto fail = [&](const std::string& what) {
      script.errors.push_back("line " + std::to_string(lineNo) + ": " + what);
    };
    ScriptAction a;
    a.line = lineNo;
    const std::string_view time = word(line);
    if (!number(time, a.at) || a.at < 0.0) {
      fail("\"" + std::string(time) + "\" is no time in seconds (a number from 0 up)");
      continue;
    }
    if (a.at < last) {
      fail("the time " + std::string(time) + " s comes before the line above it; times never go back");
      continue;
    }
    const std::string_view verb = word(line);
    if (verb == "press") {
      a.kind = ScriptAction::Kind::Press;
      a.target = std::string(line);
      if (a.target.empty()) {
        fail("press needs a widget's name or visible text");
        continue;
      }
    } else if (verb == "key") {
      a.kind = ScriptAction::Kind::Key;
      const std::string_view rest = line;
      // Key names may hold a space ("Left Shift"); a trailing number is the hold time.
      std::string_view name = rest;
      // For "Left Shift 2" the last blank stands before 2, which is a number, so the name is "Left
      // Shift" with a hold of 2 s. For "Left Shift" the last word is no number and the whole text
      // is the name. A lone "5" has no blank and stays a name.
      const auto space = rest.find_last_of(" \t");
      if (space != std::string_view::npos) {
        double hold = 0.0;
        if (number(trim(rest.substr(space + 1)), hold)) {
          if (hold < 0.0) {
            fail("a key cannot be held for " + shortest(hold) + " s");
            continue;
          }
          a.hold = hold;
          name = trim(rest.substr(0, space));
        }
      }
      if (name.empty()) {
        fail("key needs a key name, such as Escape, Return, Left or A");
        continue;
      }
      auto key = engine::KeyNames::find(name);
      if (!key) {
        fail("\"" + std::string(name) +
             "\" is no key name the game knows (e.g. Escape, Return, Left, A, F5)");
        continue;
      }
      a.key = *key;
    } else if (verb == "drag") {
      a.kind = ScriptAction::Kind::Drag;
      float* fields[4] = {&a.x0, &a.y0, &a.x1, &a.y1};
      bool ok = true;
      for (float* f : fields) {
        const std::string_view w = word(line);
        if (!number(w, *f) || *f < 0.0f || *f > 1.0f) {
          fail("drag needs x0 y0 x1 y1 as screen fractions from 0 to 1 and a duration; \"" + std::string(w) +
               "\" is none");
          ok = false;
          break;
        }
      }
      if (!ok) continue;
      const std::string_view d = word(line);
      if (!number(d, a.duration) || a.duration < 0.0) {
        fail("drag needs a duration in seconds from 0 up after its four fractions, not \"" + std::string(d) +
             "\"");
        continue;
      }
      if (!line.empty()) {
        fail("drag takes five numbers; \"" + std::string(line) + "\" is one too many");
        continue;
      }
    } else {
      fail("\"" + std::string(verb) + "\" is no action; the actions are press, key and drag");
      continue;
    }
    // Only an accepted line moves the clock, so a rejected line with a far time does not make the
    // ones after it fail. Equal times are allowed and keep their order.
    last = a.at;
    script.actions.push_back(std::move(a));
  }
  return script;
}

InputScript InputScript::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    InputScript s;
    s.errors.push_back("the script " + path + " cannot be read");
    return s;
  }
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str());
}

std::string InputScript::format(const ScriptAction& a) {
  std::string out = shortest(a.at);
  switch (a.kind) {
    case ScriptAction::Kind::Press:
      return out + " press " + a.target;
    case ScriptAction::Kind::Key:
      out += " key " + engine::KeyNames::name(a.key);
      // A hold of 0 is left out, since parse gives 0 when no number follows the name.
      if (a.hold > 0.0) out += " " + shortest(a.hold);
      return out;
    case ScriptAction::Kind::Drag:
      return out + " drag " + shortest(a.x0) + " " + shortest(a.y0) + " " + shortest(a.x1) + " " +
             shortest(a.y1) + " " + shortest(a.duration);
  }
  return out;
}

}  // namespace app
