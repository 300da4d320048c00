/*
 * Maps platform kinds to their text names and back through one table, and holds the process-wide
 * current kind. The lookups and both listings walk that table, so its order is the order callers
 * see, and a kind missing from it can be neither parsed nor listed.
 */
#include "engine/platform/Platform.h"

#include <array>
#include <utility>

namespace engine {
namespace {

constexpr std::array<std::pair<PlatformKind, std::string_view>, 8> kNames{{
    {PlatformKind::Linux, "linux"},
    {PlatformKind::Android, "android"},
    {PlatformKind::IOS, "ios"},
    {PlatformKind::Web, "web"},
    {PlatformKind::Windows, "windows"},
    {PlatformKind::MacOS, "macos"},
    {PlatformKind::EditorWindows, "editor-windows"},
    {PlatformKind::EditorMac, "editor-mac"},
}};

// Folds only a, and only ASCII letters, so b must already be lower case: "WEB" matches "web", but
// an upper-case letter in kNames would never match.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

PlatformKind& currentKind() {
  static PlatformKind kind = PlatformKind::Linux;
  return kind;
}

}  // namespace

std::optional<PlatformKind> Platform::parse(std::string_view name) {
  for (const auto& [kind, text] : kNames)
    if (equalsIgnoringCase(name, text)) return kind;
  return std::nullopt;
}

std::string_view Platform::name(PlatformKind kind) {
  for (const auto& [k, text] : kNames)
    if (k == kind) return text;
  // Reached only for a value with no row in kNames; parse does not accept this text.
  return "unknown";
}

const std::vector<PlatformKind>& Platform::all() {
  static const std::vector<PlatformKind> kinds = [] {
    std::vector<PlatformKind> v;
    for (const auto& entry : kNames) v.push_back(entry.first);
    return v;
  }();
  return kinds;
}

std::string Platform::nameList() {
  std::string out;
  for (const auto& entry : kNames) {
    if (!out.empty()) out += ", ";
    out += entry.second;
  }
  return out;
}

PlatformKind Platform::current() {
  return currentKind();
}
void Platform::setCurrent(PlatformKind kind) {
  currentKind() = kind;
}

}  // namespace engine
