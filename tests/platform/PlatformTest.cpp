/*
 * Checks how platform kinds are parsed, named and classified, and the process-wide current
 * profile. parse() and name() must undo each other for the kinds in all(). The predicates take a
 * kind or, without an argument, ask about the current profile, which stays as set until the next
 * setCurrent().
 */
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PlatformTest, ParsesEveryNameAndRoundTrips) {
  // The first eight rows cover the kinds once; the last two show that case is ignored.
  const std::pair<const char*, PlatformKind> table[] = {
      {"linux", PlatformKind::Linux},
      {"android", PlatformKind::Android},
      {"ios", PlatformKind::IOS},
      {"web", PlatformKind::Web},
      {"windows", PlatformKind::Windows},
      {"macos", PlatformKind::MacOS},
      {"editor-windows", PlatformKind::EditorWindows},
      {"editor-mac", PlatformKind::EditorMac},
      {"Android", PlatformKind::Android},
      {"EDITOR-MAC", PlatformKind::EditorMac},
  };
  for (const auto& [text, kind] : table) {
    SCOPED_TRACE(text);
    ASSERT_EQ(Platform::parse(text), kind);
  }
  // Fails when a kind is added, a sign that the tables here need a row for it.
  ASSERT_EQ(Platform::all().size(), 8u);
  for (PlatformKind kind : Platform::all()) EXPECT_EQ(Platform::parse(Platform::name(kind)), kind);
}

TEST(PlatformTest, RejectsUnknownNames) {
  // Matching is otherwise strict: no trimming, no short forms such as "mac", no underscore for the
  // hyphen and no text after a name.
  for (const char* text :
       {"", "linux ", " web", "mac", "osx", "editor_windows", "editor", "androids", "iOS9"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Platform::parse(text), std::nullopt);
  }
  EXPECT_NE(Platform::nameList().find("editor-windows"), std::string::npos);
}

TEST(PlatformTest, QueriesByKind) {
  struct Row {
    PlatformKind kind;
    bool mobile, editor, web, android, ios, desktop;
  };
  // A kind belongs to exactly one of mobile, editor, web and desktop. The editor kinds are
  // therefore not desktop, although they are named after desktop systems.
  const Row table[] = {
      {PlatformKind::Linux, false, false, false, false, false, true},
      {PlatformKind::Android, true, false, false, true, false, false},
      {PlatformKind::IOS, true, false, false, false, true, false},
      {PlatformKind::Web, false, false, true, false, false, false},
      {PlatformKind::Windows, false, false, false, false, false, true},
      {PlatformKind::MacOS, false, false, false, false, false, true},
      {PlatformKind::EditorWindows, false, true, false, false, false, false},
      {PlatformKind::EditorMac, false, true, false, false, false, false},
  };
  for (const Row& r : table) {
    SCOPED_TRACE(std::string(Platform::name(r.kind)));
    EXPECT_EQ(Platform::isMobile(r.kind), r.mobile);
    EXPECT_EQ(Platform::isEditor(r.kind), r.editor);
    EXPECT_EQ(Platform::isWeb(r.kind), r.web);
    EXPECT_EQ(Platform::isAndroid(r.kind), r.android);
    EXPECT_EQ(Platform::isIOS(r.kind), r.ios);
    EXPECT_EQ(Platform::isDesktop(r.kind), r.desktop);
  }
}

TEST(PlatformTest, CurrentProfileDefaultsToLinuxAndFollowsSet) {
  // Holds only if no earlier test in the same process left another profile behind, so a test that
  // changes it has to put Linux back, as this one does at its end.
  EXPECT_EQ(Platform::current(), PlatformKind::Linux);
  Platform::setCurrent(PlatformKind::IOS);
  EXPECT_TRUE(Platform::isMobile());
  EXPECT_TRUE(Platform::isIOS());
  EXPECT_FALSE(Platform::isAndroid());
  Platform::setCurrent(PlatformKind::EditorWindows);
  EXPECT_TRUE(Platform::isEditor());
  EXPECT_FALSE(Platform::isMobile());
  Platform::setCurrent(PlatformKind::Linux);
}

}  // namespace
}  // namespace engine
