/*
 * Converts keys to names and back. Both directions scan the kFixed table first, then compute
 * letters, digits and function keys from their distance to the first key of the range. That
 * arithmetic needs A to Z, Alpha0 to Alpha9 and F1 to F12 to be consecutive in Key.
 */
#include "engine/ui/KeyNames.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {
namespace {

struct Named {
  Key key;
  const char* name;
};

constexpr std::array kFixed{
    Named{Key::Escape, "Escape"},
    Named{Key::Return, "Return"},
    Named{Key::KeypadEnter, "Keypad Enter"},
    Named{Key::Backspace, "Backspace"},
    Named{Key::Delete, "Delete"},
    Named{Key::Tab, "Tab"},
    Named{Key::Space, "Space"},
    Named{Key::Left, "Left"},
    Named{Key::Right, "Right"},
    Named{Key::Up, "Up"},
    Named{Key::Down, "Down"},
    Named{Key::Home, "Home"},
    Named{Key::End, "End"},
    Named{Key::PageUp, "PageUp"},
    Named{Key::PageDown, "PageDown"},
    Named{Key::LeftShift, "Left Shift"},
    Named{Key::RightShift, "Right Shift"},
    Named{Key::LeftControl, "Left Ctrl"},
    Named{Key::RightControl, "Right Ctrl"},
    Named{Key::LeftAlt, "Left Alt"},
    Named{Key::RightAlt, "Right Alt"},
    Named{Key::GamepadSouth, "Gamepad South"},
};

// The casts matter because tolower is undefined for negative char values other than EOF.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Does no range check; callers bound the distance first.
Key offset(Key first, int by) {
  return static_cast<Key>(static_cast<int>(first) + by);
}

}  // namespace

std::optional<Key> KeyNames::find(std::string_view name) {
  for (const Named& n : kFixed)
    if (sameName(name, n.name)) return n.key;
  // A phone's back button is the back key.
  if (sameName(name, "AC Back")) return Key::Escape;
  if (name.size() == 1) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (c >= 'A' && c <= 'Z') return offset(Key::A, c - 'A');
    if (c >= '0' && c <= '9') return offset(Key::Alpha0, c - '0');
  }
  // A lone "F" has already matched as a letter. For "F12", n goes from 1 to 12 and gives F1 + 11,
  // while "F0" and "F13" parse but fall through to no key.
  if (name.size() >= 2 && name.size() <= 3 && (name[0] == 'F' || name[0] == 'f')) {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return offset(Key::F1, n - 1);
  }
  return std::nullopt;
}

// Uses the table's spelling, so a key found as "AC Back" is named "Escape". A key outside the
// table and the three ranges gives an empty string.
std::string KeyNames::name(Key key) {
  for (const Named& n : kFixed)
    if (n.key == key) return n.name;
  const int k = static_cast<int>(key);
  if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z))
    return std::string(1, static_cast<char>('A' + (k - static_cast<int>(Key::A))));
  if (k >= static_cast<int>(Key::Alpha0) && k <= static_cast<int>(Key::Alpha9))
    return std::string(1, static_cast<char>('0' + (k - static_cast<int>(Key::Alpha0))));
  if (k >= static_cast<int>(Key::F1) && k <= static_cast<int>(Key::F12))
    return "F" + std::to_string(k - static_cast<int>(Key::F1) + 1);
  return {};
}

}  // namespace engine
