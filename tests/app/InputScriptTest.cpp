/*
 * Checks the text format of input scripts in both directions: parsing lines into timed actions,
 * reporting broken lines, and formatting actions back into text. Parsing never stops the test by
 * itself; problems are collected in the errors list, which each test checks before it trusts the
 * actions.
 */
#include <gtest/gtest.h>

#include "app/InputScript.h"

namespace {

using app::InputScript;
using app::ScriptAction;
using engine::Key;

TEST(InputScript, ReadsEveryActionAndSkipsCommentsAndBlankLines) {
  const InputScript s = InputScript::parse(
      "# open the shop\n"
      "\n"
      "0.5 press 商店   # the shop\n"
      "  1   press  Speed Card  \n"
      "2 key escape\n"
      "2 key Left Shift 0.25\n"
      "3.25 drag 0.1 0.9 0.5 0.5 0.75\r\n");
  ASSERT_TRUE(s.errors.empty()) << s.errors.front();
  ASSERT_EQ(s.actions.size(), 5u);
  EXPECT_EQ(s.actions[0].kind, ScriptAction::Kind::Press);
  EXPECT_EQ(s.actions[0].target, "商店");
  EXPECT_EQ(s.actions[0].line, 3);
  EXPECT_EQ(s.actions[1].target, "Speed Card") << "a target may hold spaces";
  EXPECT_EQ(s.actions[2].key, Key::Escape) << "key names ignore case";
  EXPECT_EQ(s.actions[2].hold, 0.0);
  // The name holds a space, so the parser has to tell the trailing 0.25 as a hold time from the
  // words of the name.
  EXPECT_EQ(s.actions[3].key, Key::LeftShift);
  EXPECT_DOUBLE_EQ(s.actions[3].hold, 0.25);
  const ScriptAction& d = s.actions[4];
  EXPECT_EQ(d.kind, ScriptAction::Kind::Drag);
  EXPECT_FLOAT_EQ(d.x0, 0.1f);
  EXPECT_FLOAT_EQ(d.y0, 0.9f);
  EXPECT_FLOAT_EQ(d.x1, 0.5f);
  EXPECT_FLOAT_EQ(d.y1, 0.5f);
  // The last line ends in a carriage return, which must not spoil its final number.
  EXPECT_DOUBLE_EQ(d.duration, 0.75);
  EXPECT_DOUBLE_EQ(d.at, 3.25);
}

TEST(InputScript, BrokenLinesAreErrorsNamingTheirLine) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  // Each text must give exactly one error, so a bad line may not set off follow-up messages. In
  // the last case time runs backwards from 2 to 1; equal times are allowed, as the two actions at
  // 2 s in the test above show.
  const Case cases[] = {
      {"soon press Play", "line 1: \"soon\" is no time"},
      {"-1 press Play", "is no time"},
      {"nan press Play", "is no time"},
      {"1 press", "press needs a widget"},
      {"1 key", "key needs a key name"},
      {"1 key Hyper", "\"Hyper\" is no key name"},
      {"1 key Escape -2", "cannot be held"},
      {"1 drag 0.1 0.2 0.3", "screen fractions"},
      {"1 drag 0.1 0.2 1.5 0.3 1", "\"1.5\" is none"},
      {"1 drag 0.1 0.2 0.3 0.4", "needs a duration"},
      {"1 drag 0.1 0.2 0.3 0.4 -1", "needs a duration"},
      {"1 drag 0.1 0.2 0.3 0.4 1 9", "one too many"},
      {"1 tap Play", "\"tap\" is no action"},
      {"1 key Escape#no", "\"Escape#no\" is no key name"},  // a comment needs a blank before it
      {"# ok\n2 press A\n1 press B", "line 3: the time 1 s comes before"},
  };
  for (const Case& c : cases) {
    const InputScript s = InputScript::parse(c.text);
    ASSERT_EQ(s.errors.size(), 1u) << c.text;
    EXPECT_NE(s.errors[0].find(c.fragment), std::string::npos) << c.text << " -> " << s.errors[0];
  }
}

TEST(InputScript, FormattedActionsReadBackTheSame) {
  const InputScript s = InputScript::parse(
      "0.35 press 开始游戏\n1.5 key Return\n2 key F5 0.4\n2.017 drag 0.125 0.3 0.9 0.3 0.5\n");
  ASSERT_TRUE(s.errors.empty());
  std::string text;
  for (const ScriptAction& a : s.actions) text += InputScript::format(a) + "\n";
  // The numbers must come back in the same short form, such as 2.017 and not a longer expansion,
  // and a key without a hold must not gain a zero.
  EXPECT_EQ(text, "0.35 press 开始游戏\n1.5 key Return\n2 key F5 0.4\n2.017 drag 0.125 0.3 0.9 0.3 0.5\n");
  // A file that cannot be opened is reported through the same errors list as a broken line.
  EXPECT_EQ(InputScript::load("/nonexistent/script.txt").errors.size(), 1u);
}

}  // namespace
