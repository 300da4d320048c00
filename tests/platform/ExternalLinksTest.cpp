/*
 * Checks what ExternalLinks::open() does with an address: it filters it, hands it to the web page
 * or to the system opener depending on the current platform, and records it in opened() once the
 * system opener has taken it. The fixture swaps the opener for a lambda that notes the address, so
 * most tests start no process. The last two put the default opener back and control what it finds
 * through PATH.
 */
#include "engine/platform/ExternalLinks.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WebPage.h"
#include "tests/common/TempDir.h"

namespace engine {
namespace {

class ExternalLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setConsole(false);
    Log::clear();
    // Platform, page and opener are process-wide, so SetUp puts them in a known state and does not
    // rely on what ran before.
    Platform::setCurrent(PlatformKind::Linux);
    WebPage::clear();
    ExternalLinks::clearOpened();
    ExternalLinks::setOpener([this](const std::string& url) {
      handed.push_back(url);
      return openerSucceeds;
    });
  }
  void TearDown() override {
    // The lambda holds a pointer to this fixture, so it has to go before the fixture does; a later
    // open() would write into a destroyed vector. An empty function brings back the default
    // opener.
    ExternalLinks::setOpener({});
    Platform::setCurrent(PlatformKind::Linux);
  }

  std::vector<std::string> handed;
  bool openerSucceeds = true;
};

TEST_F(ExternalLinksTest, OnlyHttpAndHttpsWithAHostAreOpened) {
  struct Row {
    std::string url;
    bool allowed;
  };
  const Row table[] = {
      {"http://x", true},
      {"HTTPS://Example.com/privacy?lang=zh#top", true},
      {"hTtP://example.com:8080/", true},
      {"https://user@store.example/app", true},
      {"http://[::1]:8080/", true},
      {"https://x/?a=1;b=$(id)&c=`id`", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://x", false},
      {"http://", false},
      {"http:///path", false},
      {"http://:80/", false},
      {"http://user@/", false},
      {"http://x:80a/", false},
      {"http://[::1/", false},
      {"https:x", false},
      {"httpx://x", false},
      {" http://x", false},
      {"http://x ", false},
      {"http://x\ny", false},
      {"", false},
  };
  for (const Row& r : table) {
    SCOPED_TRACE(r.url);
    handed.clear();
    Log::clear();
    EXPECT_EQ(ExternalLinks::open(r.url), r.allowed);
    if (r.allowed) {
      EXPECT_EQ(handed, std::vector<std::string>{r.url});
    } else {
      EXPECT_TRUE(handed.empty());
      EXPECT_TRUE(Log::contains(LogLevel::Warning, "refused"));
    }
  }
  EXPECT_TRUE(WebPage::calls().empty());
  // The loop clears handed and the log but not opened(), so this counts the six allowed rows
  // together.
  EXPECT_EQ(ExternalLinks::opened().size(), 6u);
  EXPECT_EQ(ExternalLinks::opened().front(), "http://x");
}

TEST_F(ExternalLinksTest, WebProfileHandsLinksToThePage) {
  Platform::setCurrent(PlatformKind::Web);
  EXPECT_TRUE(ExternalLinks::open("https://example.com/terms"));
  // The filter comes before the choice of platform, so the page does not see this address either.
  EXPECT_FALSE(ExternalLinks::open("javascript:alert(1)"));
  EXPECT_EQ(WebPage::calls(), std::vector<std::string>{"https://example.com/terms"});
  EXPECT_TRUE(handed.empty());
  EXPECT_TRUE(ExternalLinks::opened().empty());

  // The page also takes the empty string for links whose target it picks.
  WebPage::windowOpen("");
  // This went to WebPage directly, because open() refuses an empty address.
  EXPECT_EQ(WebPage::calls().back(), "");
  EXPECT_TRUE(Log::contains("windowOpen"));
}

TEST_F(ExternalLinksTest, EveryOtherProfileUsesTheSystemOpener) {
  for (PlatformKind kind : Platform::all()) {
    if (kind == PlatformKind::Web) continue;
    SCOPED_TRACE(std::string(Platform::name(kind)));
    Platform::setCurrent(kind);
    // Cleared for each kind, so the size of 1 below belongs to this kind alone.
    handed.clear();
    EXPECT_TRUE(ExternalLinks::open("https://example.com/"));
    EXPECT_EQ(handed.size(), 1u);
  }
  EXPECT_TRUE(WebPage::calls().empty());
}

TEST_F(ExternalLinksTest, OpenerFailureIsLoggedAndNotRecorded) {
  openerSucceeds = false;
  EXPECT_FALSE(ExternalLinks::open("https://example.com/"));
  // The lambda did receive the address; its false return is what keeps it out of opened().
  EXPECT_TRUE(ExternalLinks::opened().empty());
  EXPECT_TRUE(Log::contains(LogLevel::Error, "https://example.com/"));
}

// Runs the real opener against a stand-in xdg-open on PATH: the address must arrive as one argument,
// untouched by any shell. Waits (bounded) for the child process to write its report.
TEST_F(ExternalLinksTest, DefaultOpenerPassesTheAddressAsOneArgumentWithoutAShell) {
  TempDir tmp;
  const auto report = tmp.path() / "report";
  const auto script = tmp.path() / "xdg-open";
  // printf repeats its format for each argument, so a single address gives "1|address|", while a
  // split one would start with a higher count. The report is written under another name and then
  // moved, so the wait below cannot read half of it.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$FAKE_OPEN_REPORT.part\"\n"
                           "mv \"$FAKE_OPEN_REPORT.part\" \"$FAKE_OPEN_REPORT\"\n";
  // Without the execute bit the script could not be started from PATH.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  ScopedEnv path("PATH", tmp.path().string() + ":/usr/bin:/bin");
  ScopedEnv out("FAKE_OPEN_REPORT", report.string());
  ExternalLinks::setOpener({});

  // A shell would end the command at ";", turn ${IFS} into a blank and so run "touch pwned",
  // leaving the file that is looked for below.
  const std::string url = "https://x/?a=1;touch${IFS}pwned&b=$(id)";
  ASSERT_TRUE(ExternalLinks::open(url));
  // Waits at most 500 times 10 ms, about 5 s. If no report comes, text stays empty and the
  // comparison fails.
  for (int i = 0; i < 500 && !std::filesystem::exists(report); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(report);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "1|" + url + "|");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_EQ(ExternalLinks::opened(), std::vector<std::string>{url});
}

TEST_F(ExternalLinksTest, MissingSystemOpenerIsLogged) {
  TempDir tmp;
  // PATH holds just an empty folder, so the program cannot be found, and open() has to learn of
  // that and return false.
  ScopedEnv path("PATH", tmp.path().string());
  ExternalLinks::setOpener({});
  EXPECT_FALSE(ExternalLinks::open("https://example.com/"));
  EXPECT_TRUE(Log::contains(LogLevel::Error, "xdg-open"));
}

}  // namespace
}  // namespace engine
