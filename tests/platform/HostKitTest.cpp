/*
 * Exercises HostKit, which answers calls by method name from a HostKitConfig and plays out a
 * reward video. call("openVideo") starts the video, poll() counts frames and seconds, and the poll
 * that reaches the end hands the success to the dispatcher; neither call() nor finishVideo() does
 * so itself. Other calls leave records that the tests read back. The config tests write
 * hostkit.json into a temporary persistent folder and check which values are taken, which fall
 * back to defaults and what is logged.
 */
#include "engine/platform/HostKit.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/DataFolders.h"
#include "tests/common/TempDir.h"

namespace engine {
namespace {

// One dispatcher call, kept whole so that the defaulted comparison can check entire lists of them.
struct Delivery {
  std::string object, method, arg;
  bool operator==(const Delivery&) const = default;
};

class HostKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setConsole(false);
    Log::clear();
    // The delivery is stored before the hook runs, so onDelivery can look at delivered.size(). The
    // returned value tells HostKit whether somebody took the message; false leads to a warning.
    host.setDispatcher([this](const std::string& o, const std::string& m, const std::string& a) {
      delivered.push_back({o, m, a});
      if (onDelivery) onDelivery();
      return receiverPresent;
    });
  }

  // The kit it returns has no dispatcher. A test that wants to see deliveries must set one;
  // another uses the lack of it on purpose.
  HostKit withDelay(int frames, double seconds,
                    HostKitConfig::VideoEnd end = HostKitConfig::VideoEnd::Watched) {
    HostKitConfig c;
    c.delayFrames = frames;
    c.delaySeconds = seconds;
    c.videoEnd = end;
    return HostKit(c);
  }

  HostKit host;
  std::vector<Delivery> delivered;
  std::function<void()> onDelivery;
  bool receiverPresent = true;
  // What a watched video sends when the config leaves the receiver at its default.
  const Delivery success{"RewardNode", "RewardSuccess", ""};
};

TEST_F(HostKitTest, QueriesAnswerFromTheConfigWithTheHostsTypes) {
  // Channel, age and reward differ from the defaults checked at the end, so an answer that ignored
  // the config would show.
  HostKitConfig c;
  c.channel = "oppo";
  c.age = 12;
  c.reward = false;
  c.status = 3;
  c.adProj = false;
  c.plan = 2;
  c.ruanZhu = "某某公司";
  host.setConfig(c);
  EXPECT_EQ(host.call("getChannel"), HostKit::Result(std::string("oppo")));
  EXPECT_EQ(host.call("getAge"), HostKit::Result(12));
  EXPECT_EQ(host.call("getReward"), HostKit::Result(false));
  EXPECT_EQ(host.call("getStatus"), HostKit::Result(3));
  EXPECT_EQ(host.call("getAdProj"), HostKit::Result(false));
  EXPECT_EQ(host.call("getPlan"), HostKit::Result(2));
  EXPECT_EQ(host.call("getRuanZhu"), HostKit::Result(std::string("某某公司")));
  // Queries are recorded like other calls, oldest first.
  EXPECT_EQ(host.calls().size(), 7u);
  EXPECT_EQ(host.calls().front().method, "getChannel");

  HostKit defaults;
  EXPECT_EQ(defaults.call("getChannel"), HostKit::Result(std::string("xiaomi")));
  EXPECT_EQ(defaults.call("getAge"), HostKit::Result(8));
  EXPECT_EQ(defaults.call("getReward"), HostKit::Result(true));
}

TEST_F(HostKitTest, WatchedVideoCallsBackOnlyFromPollAfterTheFrameDelay) {
  // Zero seconds leaves the frame count alone to decide.
  host.setConfig(HostKitConfig{.delayFrames = 3, .delaySeconds = 0});
  // The outcome is not known yet, so the call answers with the empty result and the success comes
  // later through the dispatcher.
  EXPECT_EQ(host.call("openVideo"), HostKit::Result());
  EXPECT_TRUE(delivered.empty());
  host.poll(1.0 / 60);
  host.poll(1.0 / 60);
  EXPECT_TRUE(delivered.empty());
  host.poll(1.0 / 60);
  EXPECT_EQ(delivered, std::vector<Delivery>{success});
  // Further polls must not repeat the success.
  for (int i = 0; i < 10; ++i) host.poll(1.0 / 60);
  EXPECT_EQ(delivered.size(), 1u);
  EXPECT_FALSE(host.videoShowing());
}

TEST_F(HostKitTest, WatchedVideoWaitsForTheSecondsDelayOnRealFrameTime) {
  struct Row {
    int frames;
    double seconds;
    double step;
    int expectedPoll;
  };
  // The video ends at the first poll where both limits are met. Four steps of 0.25 s reach 1 s at
  // poll 4; with 10 frames and 0.1 s the time is up at poll 1 but the frames hold it until poll
  // 10. Zero for both still takes one poll. Ten times 0.1 adds up to slightly less than 1.0 in
  // doubles, so poll 10 in the second row needs some tolerance for rounding.
  const Row table[] = {
      {1, 1.0, 0.25, 4}, {1, 1.0, 0.1, 10},  {1, 1.0, 1.0 / 60, 60},
      {0, 0.0, 0.0, 1},  {10, 0.1, 0.5, 10}, {1, 0.5, 0.0, -1},  // frozen real time never ends the video
  };
  for (const Row& r : table) {
    SCOPED_TRACE(testing::Message() << r.frames << " frames, " << r.seconds << " s, step " << r.step);
    HostKit kit = withDelay(r.frames, r.seconds);
    // Keeps -1 when the video still shows after 100 polls, which is what the frozen row expects.
    int got = -1;
    kit.setDispatcher([&](const std::string&, const std::string& m, const std::string&) {
      EXPECT_EQ(m, "RewardSuccess");
      return true;
    });
    kit.call("openVideo");
    for (int poll = 1; poll <= 100 && got < 0; ++poll) {
      kit.poll(r.step);
      if (!kit.videoShowing()) got = poll;
    }
    EXPECT_EQ(got, r.expectedPoll);
  }
}

TEST_F(HostKitTest, SkippedOrUnofferedVideoNeverCallsBack) {
  HostKit skipped = withDelay(1, 0.5, HostKitConfig::VideoEnd::Skipped);
  skipped.setDispatcher([&](const std::string& o, const std::string& m, const std::string& a) {
    delivered.push_back({o, m, a});
    return true;
  });
  skipped.call("openVideo");
  EXPECT_TRUE(skipped.videoShowing());
  // 120 polls are 2 s, well past the 0.5 s delay, so a late callback would have had time to come.
  for (int i = 0; i < 120; ++i) skipped.poll(1.0 / 60);
  EXPECT_FALSE(skipped.videoShowing());
  EXPECT_TRUE(Log::contains("skipped"));

  // With no reward offered, openVideo starts nothing that could end later.
  host.setConfig(HostKitConfig{.reward = false});
  host.call("openVideo");
  EXPECT_FALSE(host.videoShowing());
  for (int i = 0; i < 120; ++i) host.poll(1.0 / 60);
  // Both dispatchers write to the same list, so this covers the skipped and the unoffered video.
  EXPECT_TRUE(delivered.empty());
}

TEST_F(HostKitTest, NewRequestReplacesTheShowingVideoSoOneSuccessFollows) {
  host.setConfig(HostKitConfig{.delayFrames = 5, .delaySeconds = 0});
  host.call("openVideo");
  host.poll(0.1);
  host.poll(0.1);
  host.call("openVideo");
  // The second request came after poll 2 and counts its five frames from there, ending at poll 7.
  // These four polls go up to poll 6.
  for (int i = 0; i < 4; ++i) host.poll(0.1);
  EXPECT_TRUE(delivered.empty());  // the first video's end was at poll 5 and is gone
  host.poll(0.1);
  EXPECT_EQ(delivered, std::vector<Delivery>{success});
}

TEST_F(HostKitTest, ReceiverAskingForAnotherVideoGetsItOnALaterPoll) {
  host.setConfig(HostKitConfig{.delayFrames = 1, .delaySeconds = 0, .receiver = "Receiver"});
  // Runs inside poll(), while the first video is being ended. The size check keeps the second
  // delivery from asking for a third video.
  onDelivery = [this] {
    if (delivered.size() == 1) host.call("openVideo");
  };
  host.call("openVideo");
  host.poll(0.016);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].object, "Receiver");
  // The request made during the delivery must survive it. If poll() cleared its video state after
  // calling the dispatcher, the new video would be lost here.
  EXPECT_TRUE(host.videoShowing());
  host.poll(0.016);
  EXPECT_EQ(delivered.size(), 2u);
}

TEST_F(HostKitTest, UndeliveredCallbackIsLogged) {
  receiverPresent = false;
  host.setConfig(HostKitConfig{.delayFrames = 1, .delaySeconds = 0});
  host.call("openVideo");
  host.poll(0.016);
  // The dispatcher was called; the warning comes from its false return.
  EXPECT_EQ(delivered.size(), 1u);
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "RewardNode.RewardSuccess was not delivered"));

  Log::clear();
  // With no dispatcher at all the kit must warn as well. Calling an empty std::function would
  // throw.
  HostKit noReceiver = withDelay(1, 0);
  noReceiver.call("openVideo");
  noReceiver.poll(0.016);
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "not delivered"));
}

TEST_F(HostKitTest, InformingCallsAreRecordedAndLogged) {
  bool quit = false;
  host.setExitHandler([&] { quit = true; });
  host.call("showTip", {"升级成功"});
  host.call("showTip", {"金币不足！"});
  host.call("changeState", {"7"});
  host.call("changeState", {"-1"});
  host.call("openDialog", {"客服邮箱", "help@example.com"});
  host.call("moreGame");
  host.call("clickYS");
  host.call("clickYS");
  host.call("wuchu");
  // None of the calls so far may count as a request to leave; exit both sets the flag and runs the
  // handler.
  EXPECT_FALSE(host.exitRequested());
  host.call("exit");

  EXPECT_EQ(host.toasts(), (std::vector<std::string>{"升级成功", "金币不足！"}));
  EXPECT_TRUE(Log::contains("升级成功"));
  EXPECT_EQ(host.states(), (std::vector<int>{7, -1}));
  ASSERT_EQ(host.dialogs().size(), 1u);
  EXPECT_EQ(host.dialogs()[0].title, "客服邮箱");
  EXPECT_EQ(host.dialogs()[0].text, "help@example.com");
  EXPECT_EQ(host.moreGameShown(), 1);
  // clickYS is what this counter follows, and it ran twice.
  EXPECT_EQ(host.privacyShown(), 2);
  EXPECT_EQ(host.wuchuRuns(), 1);
  EXPECT_TRUE(host.exitRequested());
  EXPECT_TRUE(quit);

  // Empties the records and takes back the exit request, so one kit can be used again.
  host.reset();
  EXPECT_TRUE(host.toasts().empty());
  EXPECT_TRUE(host.calls().empty());
  EXPECT_FALSE(host.exitRequested());
}

TEST_F(HostKitTest, BadCallsAreLoggedAndAnswerNothing) {
  struct Row {
    std::string method;
    std::vector<std::string> args;
    std::string logged;
  };
  // Method names are case-sensitive. The argument count must match exactly, so getAge with an
  // argument is refused just like showTip without one. An integer has to fill the whole string,
  // which rules out "7 ", and must fit an int, which 99999999999 does not.
  const Row table[] = {
      {"getCoins", {}, "unknown method"},
      {"GetChannel", {}, "unknown method"},
      {"showTip", {}, "argument"},
      {"getAge", {"x"}, "argument"},
      {"openDialog", {"only title"}, "argument"},
      {"changeState", {"seven"}, "integer"},
      {"changeState", {"7 "}, "integer"},
      {"changeState", {""}, "integer"},
      {"changeState", {"99999999999"}, "integer"},
  };
  for (const Row& r : table) {
    SCOPED_TRACE(r.method);
    Log::clear();
    EXPECT_EQ(host.call(r.method, r.args), HostKit::Result());
    EXPECT_TRUE(Log::contains(LogLevel::Warning, r.logged));
  }
  EXPECT_TRUE(host.toasts().empty());
  EXPECT_TRUE(host.states().empty());
  EXPECT_TRUE(host.dialogs().empty());
  // Refused calls still enter calls(), which grows over all rows, while the lists of their effects
  // stay empty.
  EXPECT_EQ(host.calls().size(), std::size(table));
}

class HostKitConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setConsole(false);
    Log::clear();
    DataFolders::reset();
    // Has to follow reset(), which would drop the folder again.
    DataFolders::setPersistentDir(tmp.path());
  }
  void TearDown() override { DataFolders::reset(); }
  // Replaces the whole file. The stream is a temporary and closes at the end of the statement, so
  // the text is on disk before the load; binary mode keeps the bytes as given.
  void write(const std::string& text) {
    std::ofstream(tmp.path() / "hostkit.json", std::ios::binary) << text;
  }

  TempDir tmp;
};

TEST_F(HostKitConfigTest, AbsentFileGivesDefaults) {
  HostKitConfig c = HostKitConfig::loadFromDataFolder();
  EXPECT_EQ(c.channel, "xiaomi");
  EXPECT_EQ(c.age, 8);
  EXPECT_TRUE(c.reward);
  // A missing file is a normal case and is reported as information, not as an error.
  EXPECT_EQ(Log::count(LogLevel::Error), 0u);
  EXPECT_TRUE(Log::contains(LogLevel::Info, "absent"));
}

TEST_F(HostKitConfigTest, FileSetsEveryValue) {
  write(R"({"channel":"overseas","age":18,"reward":false,"status":4,"adProj":false,"plan":2,
            "ruanZhu":"某某","video":"skipped","delayFrames":3,"delaySeconds":2.5,"receiver":"Node"})");
  HostKitConfig c = HostKitConfig::loadFromDataFolder();
  EXPECT_EQ(c.channel, "overseas");
  EXPECT_EQ(c.age, 18);
  EXPECT_FALSE(c.reward);
  EXPECT_EQ(c.status, 4);
  EXPECT_FALSE(c.adProj);
  EXPECT_EQ(c.plan, 2);
  EXPECT_EQ(c.ruanZhu, "某某");
  EXPECT_EQ(c.videoEnd, HostKitConfig::VideoEnd::Skipped);
  EXPECT_EQ(c.delayFrames, 3);
  EXPECT_DOUBLE_EQ(c.delaySeconds, 2.5);
  EXPECT_EQ(c.receiver, "Node");
  // No line at either level means that each key was recognised and each value accepted.
  EXPECT_EQ(Log::count(LogLevel::Error) + Log::count(LogLevel::Warning), 0u);

  HostKit kit(c);
  EXPECT_EQ(kit.call("getChannel"), HostKit::Result(std::string("overseas")));
}

TEST_F(HostKitConfigTest, MalformedFilesAreLoggedAndFallBackToDefaults) {
  // In order: cut off, empty, an array, a string, and an object with text after it. The array and
  // the string are valid JSON but hold no keys. In the last one the channel comes before the fault
  // and must still not be applied.
  const char* broken[] = {R"({"channel":"oppo",)", "", "[1,2]", "\"oppo\"",
                          "{\"channel\":\"oppo\"} trailing"};
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    Log::clear();
    write(text);
    HostKitConfig c = HostKitConfig::loadFromDataFolder();
    EXPECT_EQ(c.channel, "xiaomi");
    EXPECT_TRUE(Log::contains(LogLevel::Error, "not a JSON object"));
  }
}

TEST_F(HostKitConfigTest, BadValuesKeepTheirDefaultsAndTheRestApplies) {
  // Values are judged one by one. Six are refused, with one error each: age, reward, video,
  // delayFrames, delaySeconds and receiver. The number 1 does not pass for a bool, and negative
  // delays are out of range. An unknown key such as colour is only a warning.
  write(R"({"channel":"vivo","age":"ten","reward":1,"video":"maybe","delayFrames":-2,
            "delaySeconds":-1,"receiver":5,"colour":"red"})");
  HostKitConfig c = HostKitConfig::loadFromDataFolder();
  EXPECT_EQ(c.channel, "vivo");
  EXPECT_EQ(c.age, 8);
  EXPECT_TRUE(c.reward);
  EXPECT_EQ(c.videoEnd, HostKitConfig::VideoEnd::Watched);
  EXPECT_EQ(c.delayFrames, 1);
  EXPECT_DOUBLE_EQ(c.delaySeconds, 0.5);
  EXPECT_EQ(c.receiver, "RewardNode");
  EXPECT_EQ(Log::count(LogLevel::Error), 6u);
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "colour"));
}

TEST_F(HostKitConfigTest, UnreadableFileIsLogged) {
  // A folder under the file's name exists but cannot be read as a file, which sets this case apart
  // from an absent one.
  std::filesystem::create_directory(tmp.path() / "hostkit.json");
  HostKitConfig c = HostKitConfig::loadFromDataFolder();
  EXPECT_EQ(c.channel, "xiaomi");
  EXPECT_TRUE(Log::contains(LogLevel::Error, "cannot be read"));
}

TEST_F(HostKitTest, PlayerEndsTheVideoEarlyByWatchingOrSkipping) {
  struct Case {
    HostKitConfig::VideoEnd end;
    std::size_t deliveries;
  };
  for (Case c : {Case{HostKitConfig::VideoEnd::Watched, 1}, Case{HostKitConfig::VideoEnd::Skipped, 0}}) {
    delivered.clear();
    // The config keeps its default end, Watched, in both rounds, so a missing delivery in the
    // second shows that the argument of finishVideo() decides. The 30 s delay keeps the video from
    // ending by itself.
    host.setConfig(HostKitConfig{.delayFrames = 1, .delaySeconds = 30});
    EXPECT_FALSE(host.finishVideo(c.end)) << "no video shows yet";
    host.call("openVideo");
    host.poll(0.5);
    EXPECT_NEAR(host.videoSecondsLeft(), 29.5, 1e-9);
    EXPECT_TRUE(host.finishVideo(c.end));
    EXPECT_TRUE(delivered.empty()) << "the callback still comes from a poll";
    // One short poll is enough although 29.5 s were left, because finishVideo() has cancelled the
    // rest of the wait.
    host.poll(1.0 / 60);
    EXPECT_FALSE(host.videoShowing());
    EXPECT_EQ(host.videoSecondsLeft(), 0.0);
    EXPECT_EQ(delivered.size(), c.deliveries);
  }
}

}  // namespace
}  // namespace engine
