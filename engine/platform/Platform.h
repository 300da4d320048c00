#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The build the game believes it runs as. Rules that differ per platform ("on Android", "in a web build",
// "in the authoring environment") branch on this, so every branch runs and is tested on this machine.
enum class PlatformKind { Linux, Android, IOS, Web, Windows, MacOS, EditorWindows, EditorMac };

class Platform {
 public:
  // Accepts "linux", "android", "ios", "web", "windows", "macos", "editor-windows", "editor-mac" in any
  // letter case; anything else is std::nullopt so the caller can report it.
  static std::optional<PlatformKind> parse(std::string_view name);
  // The canonical lower-case name that parse() accepts.
  static std::string_view name(PlatformKind kind);
  // Every kind, in declaration order; for help texts and error messages.
  static const std::vector<PlatformKind>& all();
  // "linux, android, ..." for messages that list the accepted names.
  static std::string nameList();

  static bool isMobile(PlatformKind kind) {
    return kind == PlatformKind::Android || kind == PlatformKind::IOS;
  }
  static bool isEditor(PlatformKind kind) {
    return kind == PlatformKind::EditorWindows || kind == PlatformKind::EditorMac;
  }
  static bool isWeb(PlatformKind kind) { return kind == PlatformKind::Web; }
  static bool isAndroid(PlatformKind kind) { return kind == PlatformKind::Android; }
  static bool isIOS(PlatformKind kind) { return kind == PlatformKind::IOS; }
  // A stand-alone desktop build (not the authoring environment).
  static bool isDesktop(PlatformKind kind) {
    return kind == PlatformKind::Linux || kind == PlatformKind::Windows || kind == PlatformKind::MacOS;
  }

  // The process-wide profile: Linux until set (the app sets it once from --platform before any scene).
  static PlatformKind current();
  static void setCurrent(PlatformKind kind);

  static bool isMobile() { return isMobile(current()); }
  static bool isEditor() { return isEditor(current()); }
  static bool isWeb() { return isWeb(current()); }
  static bool isAndroid() { return isAndroid(current()); }
  static bool isIOS() { return isIOS(current()); }
  static bool isDesktop() { return isDesktop(current()); }
};

}  // namespace engine
