/*
 * Tests how a list of arguments becomes an app::Options. Parsing reports trouble through the error
 * text in the result, so the tests read that field rather than catching anything. A table covers
 * accepted and refused values, further checks read the parsed fields, and the last test covers the
 * prefs command, which takes over the rest of the line.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

// Runs the table first, then checks that accepted values reach their fields and that options not
// given stay unset.
TEST(CommandLine, ParsesOptionsAndReportsBadOnes) {
  struct Case {
    std::vector<std::string> args;
    std::string errorPart;  // empty: parses
  };
  // The limits are tested on both sides: 4294967295 is the largest 32-bit unsigned value and
  // passes as a seed, while one more is refused. Texts such as nan and inf are number spellings
  // that common parsers accept, and 1e400 exceeds a double's range, so a finite check is needed
  // besides the syntax check.
  const Case cases[] = {
      {{"--headless", "--seconds", "2.5", "--seed", "7", "--scene", "city"}, ""},
      {{"--frames", "120", "--platform", "android", "--data-dir", "/tmp/x", "--log", "l.txt"}, ""},
      {{"--seconds"}, "--seconds needs a value"},
      {{"--seconds", "-1"}, "--seconds needs a finite, non-negative number"},
      {{"--seconds", "nan"}, "--seconds needs a finite, non-negative number of seconds, not \"nan\""},
      {{"--seconds", "inf"}, "--seconds needs a finite"},
      {{"--seconds", "infinity"}, "--seconds needs a finite"},
      {{"--seconds", "1e400"}, "--seconds needs a finite"},
      {{"--at", "-nan"}, "--at needs a finite, non-negative number"},
      {{"--at", "INF"}, "--at needs a finite"},
      {{"--frames", "1.5"}, "--frames needs a non-negative whole number"},
      {{"--frames", "-3"}, "--frames needs a non-negative whole number"},
      {{"--seed", "x"}, "--seed needs a whole number from 0 to 4294967295"},
      {{"--seed", "-5"}, "--seed needs a whole number from 0 to 4294967295, not \"-5\""},
      {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295"},
      {{"--seed", "4294967295"}, ""},
      {{"--data-dir", ""}, "--data-dir needs a folder, not an empty text"},
      {{"--scene", ""}, "--scene needs a scene name, not an empty text"},
      {{"--log", ""}, "--log needs a file name"},
      {{"--screenshot", ""}, "--screenshot needs a file name"},
      {{"--autoplay-everything"}, "unknown option \"--autoplay-everything\""},
      {{"--autoplay", "--mode", "3", "--length-index", "5"}, ""},
      {{"--mode", "4"}, "--mode needs a mode from 0 to 3"},
      {{"--mode", "-1"}, "--mode needs a mode from 0 to 3"},
      {{"--mode", "two"}, "--mode needs a mode from 0 to 3"},
      {{"--length-index", "6"}, "--length-index needs an index from 0 to 5"},
      {{"--length-index"}, "--length-index needs a value"},
      {{"--graphics", "low", "--stats"}, ""},
      {{"--graphics", "medium"}, "--graphics needs low, high or auto, not \"medium\""},
      {{"--graphics", "LOW"}, "--graphics needs low, high or auto"},
      {{"--graphics"}, "--graphics needs a value"},
  };
  for (const Case& c : cases) {
    app::Options o = app::parseCommandLine(c.args);
    // Success needs its own branch: searching for an empty text succeeds in any string, so the
    // other check would pass even with an error. The message uses args[0], so each case needs at
    // least one argument.
    if (c.errorPart.empty())
      EXPECT_EQ(o.error, "") << c.args[0];
    else
      EXPECT_NE(o.error.find(c.errorPart), std::string::npos) << o.error;
  }
  app::Options o =
      app::parseCommandLine({"--headless", "--seconds", "2.5", "--seed", "7", "--scene", "city"});
  EXPECT_TRUE(o.headless);
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_EQ(*o.seed, 7u);
  EXPECT_EQ(o.scene, "city");
  EXPECT_FALSE(o.autoplay);
  // Mode is optional, so leaving it out can be told apart from asking for mode 0.
  EXPECT_FALSE(o.mode.has_value());

  EXPECT_FALSE(o.graphics.has_value()) << "unset: the stored setting holds";
  EXPECT_FALSE(o.stats);
  // The first entry spells out std::pair because the element type is deduced from it; the braced
  // entries after it cannot supply one.
  for (auto [text, mode] : {std::pair{"low", engine::GraphicsMode::Low},
                            {"high", engine::GraphicsMode::High},
                            {"auto", engine::GraphicsMode::Auto}}) {
    o = app::parseCommandLine({"--graphics", text, "--stats"});
    ASSERT_TRUE(o.graphics.has_value()) << text;
    EXPECT_EQ(*o.graphics, mode);
    EXPECT_TRUE(o.stats);
  }

  o = app::parseCommandLine({"--autoplay", "--mode", "2", "--length-index", "3"});
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(*o.mode, 2);
  EXPECT_EQ(*o.lengthIndex, 3);
}

// The word prefs ends option parsing. The later --seconds is followed by a word that is not a
// number, yet it is kept as plain text and raises no error, while --data-dir before prefs still
// takes effect.
TEST(CommandLine, PrefsTakesEverythingAfterIt) {
  app::Options o = app::parseCommandLine({"--data-dir", "d", "prefs", "set", "--seconds", "string", "x"});
  EXPECT_TRUE(o.isPrefs);
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_EQ(o.prefs, (std::vector<std::string>{"set", "--seconds", "string", "x"}));
  EXPECT_EQ(o.error, "");
}

}  // namespace
