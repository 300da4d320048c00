/*
 * Drives the bridge in three modes and checks what each operation returns or does, what it logs,
 * which host calls it makes and which of its own fields change. Two tables cover the plain
 * operations: queries that answer with a value, and operations that inform the host. The remaining
 * tests follow a rewarded video from request to payment, which needs a receiver object and passing
 * frames, and the choice of the static instance across scene loads. Host and log are shared
 * between modes, so the table loops reset both before each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "tests/services/ServicesFixture.h"

namespace servicestest {
namespace {

constexpr Mode kModes[] = {Mode::Test, Mode::Elsewhere, Mode::Android};

// Keeps three sources of an answer apart: fixed test-mode values, the bridge's fields and the
// host's configuration. For the status these are 0, 5 and 3, so a result shows which source was
// asked.
class ConstantTest : public ServicesTest {
 protected:
  // Host answers that differ from the bridge's own fields and from the test-mode values.
  static void useDistinctHost() {
    HostKitConfig c;
    c.channel = "oppo";
    c.age = 12;
    // A bool cannot tell three sources apart: here host and test mode both give false while the
    // bridge holds true. For such rows the recorded host calls show whether the host was asked.
    c.reward = false;
    c.status = 3;
    c.adProj = false;
    c.plan = 2;
    c.ruanZhu = "某某公司";
    host().setConfig(c);
  }
  // A bridge whose own fields all differ from the host's answers and from the test-mode values.
  Constant* configuredBridge(Mode m) {
    Constant* c = makeBridge(m);
    c->nStatus = 5;
    c->bAdProj = true;
    c->bReward = true;
    c->nPlan = 4;
    c->sChannel = "vivo";
    c->nAge = 16;
    c->ruanZhu = "内置名称";
    return c;
  }
};

std::string text(bool b) {
  return b ? "True" : "False";
}

TEST_F(ConstantTest, QueriesAnswerByModeLogTheValueAndStoreOnlyHostAnswers) {
  struct Case {
    const char* op;
    std::function<std::string(Constant&)> ask;
    std::function<std::string(Constant&)> field;  // what the bridge keeps afterwards
    const char* logPrefix;
    bool logsValue;
    std::string test, elsewhere, android;
  };
  const Case cases[] = {
      {"getStatus", [](Constant& c) { return std::to_string(c.getStatus()); },
       [](Constant& c) { return std::to_string(c.nStatus); }, "getStatus", true, "0", "5", "3"},
      {"getAdProj", [](Constant& c) { return text(c.getAdProj()); },
       [](Constant& c) { return text(c.bAdProj); }, "getAdProj", true, "False", "True", "False"},
      {"getReward", [](Constant& c) { return text(c.getReward()); },
       [](Constant& c) { return text(c.bReward); }, "getReward：", true, "False", "True", "False"},
      {"getChannel", [](Constant& c) { return c.getChannel(); }, [](Constant& c) { return c.sChannel; },
       "getChannel：", true, "none", "vivo", "oppo"},
      {"getRuanZhu", [](Constant& c) { return c.getRuanZhu(); }, [](Constant& c) { return c.ruanZhu; },
       "getRuanZhu", false, "", "内置名称", "某某公司"},
      {"getAge", [](Constant& c) { return std::to_string(c.getAge()); },
       [](Constant& c) { return std::to_string(c.nAge); }, "getAge：", true, "18", "16", "12"},
      {"getPlan", [](Constant& c) { return std::to_string(c.getPlan()); },
       [](Constant& c) { return std::to_string(c.nPlan); }, "getPlan", true, "0", "4", "2"},
  };
  useDistinctHost();
  for (const Case& k : cases) {
    for (Mode m : kModes) {
      SCOPED_TRACE(std::string(k.op) + " " + modeName(m));
      // The host settings made before the loop must survive this reset, since the Android column
      // expects them; what has to go is the list of calls from the previous mode.
      host().reset();
      Log::clear();
      Constant* c = configuredBridge(m);
      // Read before the query, so that a query outside Android can be shown to leave the field
      // alone, even in test mode, where the answer differs from the field.
      const std::string before = k.field(*c);
      const std::string expected = m == Mode::Test ? k.test : m == Mode::Elsewhere ? k.elsewhere : k.android;
      EXPECT_EQ(k.ask(*c), expected);
      // With logsValue the answer must follow the prefix directly: getStatus on Android is looked
      // up as getStatus3. getRuanZhu is expected to log its name alone.
      EXPECT_TRUE(logged(k.logsValue ? k.logPrefix + expected : std::string(k.logPrefix)));
      if (m == Mode::Android) {
        EXPECT_EQ(hostMethods(), std::vector<std::string>{k.op});
        // The built-in copyright name is configuration, not a host answer, so it is never overwritten.
        if (std::string(k.op) != "getRuanZhu") {
          EXPECT_EQ(k.field(*c), expected);
        }
      } else {
        EXPECT_TRUE(host().calls().empty());
        EXPECT_EQ(k.field(*c), before);
      }
      // The first live copy is the instance, so the bridge of this mode is removed before the next
      // one is made.
      e.destroyImmediate(c->gameObject());
    }
  }
}

TEST_F(ConstantTest, InformingOperationsLogAndReachTheHostOnlyOnAndroid) {
  struct Case {
    const char* op;
    std::function<void(Constant&)> run;
    const char* log;
    bool logsInTest;
    // The host method can differ from the operation: clickKF arrives as openDialog with a title
    // and the mail address.
    HostKit::Call call;
    std::function<bool()> hostShowed;
  };
  const std::string mail = "kefu@example.org";
  const Case cases[] = {
      {"showTip",
       [](Constant& c) { c.showTip("升级成功"); },
       "showTip：升级成功",
       false,
       {"showTip", {"升级成功"}},
       [] { return host().toasts() == std::vector<std::string>{"升级成功"}; }},
      {"changeState",
       [](Constant& c) { c.changeState(7); },
       "changeState7",
       true,
       {"changeState", {"7"}},
       [] { return host().states() == std::vector<int>{7}; }},
      {"exit",
       [](Constant& c) { c.exit(); },
       "exit",
       true,
       {"exit", {}},
       [] { return host().exitRequested(); }},
      {"moreGame",
       [](Constant& c) { c.moreGame(); },
       "moreGame",
       true,
       {"moreGame", {}},
       [] { return host().moreGameShown() == 1; }},
      {"clickYS",
       [](Constant& c) { c.clickYS(); },
       "clickYS",
       false,
       {"clickYS", {}},
       [] { return host().privacyShown() == 1; }},
      {"clickKF",
       [](Constant& c) { c.clickKF(); },
       "clickKF",
       false,
       {"openDialog", {"客服邮箱", mail}},
       [mail] {
         return host().dialogs().size() == 1 && host().dialogs()[0].title == "客服邮箱" &&
                host().dialogs()[0].text == mail;
       }},
      {"wuchu",
       [](Constant& c) { c.wuchu(); },
       "wuchu",
       false,
       {"wuchu", {}},
       [] { return host().wuchuRuns() == 1; }},
  };
  int quits = 0;
  Constant::setQuitHandler([&] { ++quits; });
  for (const Case& k : cases) {
    for (Mode m : kModes) {
      SCOPED_TRACE(std::string(k.op) + " " + modeName(m));
      host().reset();
      Log::clear();
      quits = 0;
      Constant* c = makeBridge(m);
      c->kefuEmail = mail;
      k.run(*c);
      // Compares in both directions: showTip in test mode must leave no such line, while
      // changeState must log changeState7 in all three modes.
      EXPECT_EQ(logged(k.log), m != Mode::Test || k.logsInTest);
      if (m == Mode::Android) {
        ASSERT_EQ(host().calls().size(), 1u);
        EXPECT_EQ(host().calls()[0].method, k.call.method);
        EXPECT_EQ(host().calls()[0].args, k.call.args);
        EXPECT_TRUE(k.hostShowed());
      } else {
        EXPECT_TRUE(host().calls().empty());
      }
      // Only test mode's exit ends the application itself.
      EXPECT_EQ(quits, std::string(k.op) == "exit" && m == Mode::Test ? 1 : 0);
      e.destroyImmediate(c->gameObject());
    }
  }
}

// Installs no handler of its own. Because setQuitHandler is static, the expected warning depends
// on no handler being left over from another test.
TEST_F(ConstantTest, TestModeExitWithoutAQuitHandlerIsLogged) {
  Constant* c = makeBridge(Mode::Test);
  c->exit();
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "no quit handler"));
}

TEST_F(ConstantTest, RewardedVideoCompletesAtOnceExceptOnTheAndroidHost) {
  for (Mode m : kModes) {
    SCOPED_TRACE(modeName(m));
    host().reset();
    Log::clear();
    Constant* c = makeBridge(m);
    services::RewardNode* receiver = makeReceiver();
    frames(1);
    int paid = 0;
    c->openVideo([&] { ++paid; });
    EXPECT_TRUE(logged("openVideo"));
    if (m == Mode::Android) {
      EXPECT_EQ(paid, 0) << "the host answers on a later frame";
      EXPECT_EQ(hostMethods(), std::vector<std::string>{"openVideo"});
      frames(30);  // past the host's 0.5 s
      EXPECT_TRUE(logged("RewardSuccess"));
    } else {
      EXPECT_EQ(paid, 1);
      EXPECT_TRUE(host().calls().empty());
      // Gives a late second payment time to show up, so the check below proves exactly one.
      frames(30);
    }
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(c->hasPendingReward());
    e.destroyImmediate(c->gameObject());
    e.destroyImmediate(receiver->gameObject());
  }
}

// The second request replaces the first, whose action is dropped unpaid. 60 frames at 0.02 s are
// 1.2 s, enough for both videos of 0.5 s to have ended.
TEST_F(ConstantTest, OnlyTheNewestRequestIsPendingAndItPaysOnce) {
  Constant* c = makeBridge(Mode::Android);
  makeReceiver();
  frames(1);
  int first = 0, second = 0;
  c->openVideo([&] { ++first; });
  frames(1);
  c->openVideo([&] { ++second; });
  frames(60);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // A repeated success from the host finds nothing pending.
  EXPECT_TRUE(e.sendMessage("RewardNode", "RewardSuccess"));
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 0);
}

TEST_F(ConstantTest, SkippedVideoLeavesTheRequestPendingWithoutTimeOut) {
  HostKitConfig c;
  c.videoEnd = HostKitConfig::VideoEnd::Skipped;
  host().setConfig(c);
  Constant* bridge = makeBridge(Mode::Android);
  makeReceiver();
  frames(1);
  int paid = 0;
  bridge->openVideo([&] { ++paid; });
  // 300 frames are 6 s; the request neither pays nor expires in that time.
  frames(300);
  EXPECT_EQ(paid, 0);
  EXPECT_TRUE(bridge->hasPendingReward());
  // The next watched request pays its own action only.
  host().setConfig(HostKitConfig{});
  int next = 0;
  bridge->openVideo([&] { ++next; });
  frames(30);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(next, 1);
}

// The bridge has to give up its pending action before running it. If it cleared the slot
// afterwards, the request made inside the action would be lost and its payment would not arrive.
TEST_F(ConstantTest, AnActionMayRequestTheNextVideo) {
  Constant* c = makeBridge(Mode::Android);
  makeReceiver();
  frames(1);
  std::vector<std::string> paid;
  c->openVideo([&] {
    paid.push_back("first");
    c->openVideo([&] { paid.push_back("second"); });
  });
  frames(60);
  EXPECT_EQ(paid, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ConstantTest, FirstLiveCopyIsTheInstanceAndASceneCopyTakesOverAfterALoad) {
  std::vector<Constant*> built;
  // Runs on each load of the scene, so built holds the newest pair afterwards.
  e.scenes().addScene("a", [&] {
    Constant* one = GameObject::create("Constant")->addComponent<Constant>();
    Constant* two = GameObject::create("Constant (1)")->addComponent<Constant>();
    built = {one, two};
  });
  e.scenes().loadNow("a");
  frames(1);
  ASSERT_EQ(built.size(), 2u);
  EXPECT_EQ(Constant::instance, built[0]);
  EXPECT_NE(GameObject::find("Constant (1)"), nullptr) << "a later copy is left alone";
  EXPECT_EQ(std::count_if(Log::entries().begin(), Log::entries().end(),
                          [](const LogEntry& l) { return l.text == "Constant Start"; }),
            2);
  Handle<Constant> old(built[0]);
  // Saved as a number because the reload destroys the object and a new one may get the same
  // address; comparing pointers could then miss the change.
  const auto oldId = built[0]->instanceId();
  e.scenes().loadScene("a");
  frames(1);
  EXPECT_FALSE(old) << "destroyed with its scene";
  ASSERT_NE(Constant::instance, nullptr);
  EXPECT_EQ(Constant::instance, built[0]);
  EXPECT_NE(Constant::instance->instanceId(), oldId);
}

}  // namespace
}  // namespace servicestest
