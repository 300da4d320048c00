/*
 * Feeds hand-timed pointer and key events to a recorder over a one-button canvas and compares the
 * written file with the expected script text. That text then goes through the script parser, so
 * recorder and parser are held to the same format. Event times are passed in as plain numbers, so
 * apart from the one frame stepped at the start nothing depends on the clock.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/InputScript.h"
#include "app/ScriptedInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiFactory.h"
#include "tests/common/TempDir.h"

namespace {

using engine::Key;
using engine::Vec2;
namespace ui = engine::ui;

TEST(InputRecorder, WritesPressesByNameOtherGesturesAsDragsAndKeysWithTheirHold) {
  engine::Log::setConsole(false);
  engine::Engine e;
  engine::Screen::setSize(1366, 768);
  ui::EventSystem::current();
  engine::Transform* canvas = ui::UiFactory::canvas("Canvas")->transform();
  ui::UiFactory::button(canvas, "PlayButton",
                        ui::Placement::at({0.5f, 0.0f}, {300.0f, 100.0f}, {0.0f, 40.0f}), "开始游戏",
                        engine::Color::white, engine::Color::black);
  e.step(1.0f / 60.0f);

  TempDir dir;
  const std::string path = (dir.path() / "rec.txt").string();
  app::InputRecorder r;
  std::string error;
  ASSERT_TRUE(r.open(path, error)) << error;
  // Half of 1366 is 683, the button's horizontal centre. The 2 by 1 pixel wobble that follows must
  // still count as a press, not a drag.
  const Vec2 play{683.0f, 90.0f};
  r.pointerDown(-1, play, 1.0);
  r.pointerMove(-1, play + Vec2(2.0f, 1.0f), 1.02);
  r.pointerUp(-1, play + Vec2(2.0f, 1.0f), 1.05);
  r.keyDown(Key::Escape, false, 2.0);
  r.keyDown(Key::Escape, true, 2.2);  // the key repeating is the same hold
  r.keyDown(Key::F12, false, 2.3);    // the window's screenshot key
  r.keyUp(Key::F12, 2.31);
  r.keyUp(Key::Escape, 2.5);
  r.pointerDown(-1, {683.0f, 384.0f}, 3.0);  // open ground: a drag, however short
  r.pointerMove(-1, {819.6f, 384.0f}, 3.2);
  r.pointerUp(-1, {819.6f, 460.8f}, 3.5);
  // Sent last but stamped 1.5, so it checks that lines are ordered by start time and not by call
  // order.
  r.keyDown(Key::A, false, 1.5);  // pressed before the drag, released at once
  r.keyUp(Key::A, 1.51);
  r.finish();

  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string body = text.str();
  // Positions become fractions with y counted from the top: 819.6 / 1366 = 0.6, and 460.8 / 768 =
  // 0.6 from the bottom gives 0.4. Escape is held 2.5 - 2.0 = 0.5 s, while A's 0.01 s is dropped
  // as a plain tap. F12 leaves no line.
  EXPECT_NE(body.find("1 press PlayButton\n1.5 key A\n2 key Escape 0.5\n3 drag 0.5 0.5 0.6 0.4 0.5\n"),
            std::string::npos)
      << body;
  const app::InputScript back = app::InputScript::parse(body);
  EXPECT_TRUE(back.errors.empty());
  EXPECT_EQ(back.actions.size(), 4u);
}

TEST(InputRecorder, AnUnwritableFileIsRefusedWithItsName) {
  app::InputRecorder r;
  std::string error;
  EXPECT_FALSE(r.open("/nonexistent/dir/rec.txt", error));
  EXPECT_NE(error.find("/nonexistent/dir/rec.txt"), std::string::npos);
}

}  // namespace
