/*
 * Runs the promotion list from HTTP answer to icon, label, cache file and store link, against a
 * local server that counts requests. build() sets up the downloader, widget and list; settle()
 * then steps the engine until the downloads are done, and gameSeconds() moves the rotation on.
 * Good answers test rotation and caching, a parameterized test feeds one hostile answer per row,
 * and the last test checks names for cache files. The server lives for a whole suite, so routes
 * and hit counts carry over between its tests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpPump.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/ExternalLinks.h"
#include "engine/platform/Platform.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "services/AppList.h"
#include "services/AppListUI.h"
#include "services/BuildConfig.h"
#include "services/ConnectApi.h"
#include "tests/common/Fixtures.h"
#include "tests/common/TempDir.h"
#include "tests/services/PromoServer.h"

using namespace engine;
using namespace std::chrono_literals;
using services::AppList;
using services::AppListUI;
using services::ConnectApi;

namespace {

constexpr const char* kSelf = "com.gobble.city";

std::string entry(const std::string& name, const std::string& id, const std::string& icon,
                  const std::string& store) {
  // Texts go into the JSON without escaping, so a caller writes JSON escapes itself, as the id-nul
  // row does. The iosID differs from the androidID, so a reader that took the wrong one would give
  // the cache file another name.
  return "{\"name\":\"" + name + "\",\"iconUrl\":\"" + icon + "\",\"androidID\":\"" + id +
         "\",\"androidStoreUrl\":\"" + store + "\",\"iosID\":\"ios." + id + "\"}";
}

class Promo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A proxy from the environment would take loopback traffic elsewhere.
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(name);
    // Runs once for each suite, including the derived hostile one. Teardown deletes the server and
    // clears the pointer, so each suite gets its own server and port.
    server_ = new promotest::PromoServer();
    server_->serve("/icon/alpha.png", promotest::paintIcon(64, 64, 0xE0503C), "image/png");
    server_->serve("/icon/beta.png", promotest::paintIcon(64, 64, 0x3C8CE0), "image/png");
    server_->serve("/icon/self.png", promotest::paintIcon(64, 64, 0x50C060), "image/png");
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  Promo() {
    DataFolders::setPersistentDir(data_.path() / "persist");
    Platform::setCurrent(PlatformKind::Android);
    services::BuildConfig config;
    config.applicationId = kSelf;
    services::BuildConfig::setCurrent(&config);
    ExternalLinks::setOpener([](const std::string&) { return true; });
    ExternalLinks::clearOpened();
    // This text is static and outlives scenes and tests; a list left from an earlier test could
    // stand in for a failed download.
    AppList::appListJsonText().clear();
    e.system<HttpPump>();
  }
  ~Promo() override {
    // The client is shared, so requests still running, such as a dripping list, are stopped while
    // the engine and the folder still exist; members are destroyed after this body.
    HttpClient::shared().cancelAll();
    ExternalLinks::setOpener({});
    ExternalLinks::clearOpened();
    services::BuildConfig::setCurrent(nullptr);
    Platform::setCurrent(PlatformKind::Linux);
    DataFolders::reset();
  }

  std::string icon(const std::string& name) const { return server_->url("/icon/" + name); }
  // Ends in a slash because the list's file name is appended: folder three is requested as
  // /three/showlist-v1.json.
  std::string base(const std::string& folder) const { return server_->url("/" + folder + "/"); }
  std::filesystem::path cacheDir() const { return data_.path() / "persist" / "Data"; }
  std::set<std::string> cacheFiles() const {
    std::set<std::string> out;
    std::error_code ec;
    // Walks the whole temporary folder, not just the cache, so a file written one level up would
    // be listed too. A missing folder sets ec and yields an empty set.
    for (const auto& f : std::filesystem::recursive_directory_iterator(data_.path(), ec))
      if (f.is_regular_file()) out.insert(std::filesystem::relative(f.path(), data_.path()).string());
    out.erase("persist/analytics.jsonl");
    return out;
  }

  // The widget and the list as the city main menu carries them, listing from `listBase`.
  void build(const std::string& listBase, std::chrono::milliseconds timeout = 3000ms) {
    GameObject* holder = GameObject::create("ConnectApi");
    api = holder->addComponent<ConnectApi>();
    api->options.timeout = timeout;
    Transform* canvas = ui::UiFactory::canvas("Canvas")->transform();
    GameObject* widget = ui::UiFactory::panel(canvas, "AppListUI", ui::Placement::fill(), Color::clear);
    widgetUi = widget->addComponent<AppListUI>();
    ui::Image* iconImage =
        ui::UiFactory::image(widget->transform(), "Icon", ui::Placement::fill(), Color::white);
    nameText = ui::UiFactory::text(widget->transform(), "Name", ui::Placement::fill(), "", 20, Color::white);
    widgetUi->iconImage = iconImage;
    widgetUi->appNameText = nameText;
    iconObject = iconImage->gameObject();
    list = GameObject::create("AppList")->addComponent<AppList>();
    list->url = listBase;
  }

  // Steps frames without advancing game time until no request is outstanding; returns the frames taken.
  int settle() {
    // Gives up after 8 s of real time without reporting a failure, so the checks after it decide.
    // The engine steps by 0, which keeps the rotation timer still while downloads finish.
    int n = 0;
    const auto stop = std::chrono::steady_clock::now() + 8s;
    do {
      e.step(0.0f);
      ++n;
      // The first step may only start the requests, so an empty queue counts from the second step
      // on.
      if (HttpClient::shared().pending() == 0 && n > 1) break;
      std::this_thread::sleep_for(1ms);
    } while (std::chrono::steady_clock::now() < stop);
    return n;
  }
  void gameSeconds(float s) {
    // Adding 0.5 rounds to the nearest step: 0.1 s gives 5 steps even if the float division lands
    // just below 5.
    for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) e.step(0.02f);
  }
  bool iconShown() const { return iconObject->activeSelf(); }

  static promotest::PromoServer* server_;
  TempDir data_;
  testcommon::QuietLog quiet_;
  testcommon::ScopedMemoryStore store_;
  // Declared after folder, log and store, so it is destroyed before them.
  Engine e;
  ConnectApi* api = nullptr;
  AppList* list = nullptr;
  AppListUI* widgetUi = nullptr;
  ui::Text* nameText = nullptr;
  GameObject* iconObject = nullptr;
};

promotest::PromoServer* Promo::server_ = nullptr;

TEST_F(Promo, RotationSkipsTheAppItselfSoThePreviousEntryStaysFourteenSeconds) {
  server_->serve("/three/showlist-v1.json",
                 "[" + entry("Alpha", "com.maker.alpha", icon("alpha.png"), "https://store.example/alpha") +
                     "," + entry("Gobble", kSelf, icon("self.png"), "https://store.example/self") + "," +
                     entry("Beta", "com.maker.beta", icon("beta.png"), "https://store.example/beta") + "]");
  build(base("three"));
  settle();  // list, then the first icon
  // The app's own entry stays in the array, which is why it uses up a turn.
  ASSERT_EQ(list->jsonArr.size(), 3u);
  EXPECT_EQ(nameText->text(), "Alpha");
  EXPECT_TRUE(iconShown());
  std::vector<std::string> seen;
  // Alpha is shown at the start. The turns then reach Gobble (skipped, Alpha stays), Beta, Alpha
  // and Gobble again, which gives Alpha, Beta, Alpha, Alpha.
  for (int turn = 0; turn < 4; ++turn) {
    gameSeconds(AppList::kSwitchSeconds);
    settle();
    seen.push_back(nameText->text());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Alpha", "Beta", "Alpha", "Alpha"}));
  EXPECT_EQ(server_->hits("/icon/self.png"), 0);

  // The click: a screen view "android Alpha" and the store page.
  list->onClick();
  ASSERT_EQ(ExternalLinks::opened().size(), 1u);
  EXPECT_EQ(ExternalLinks::opened()[0], "https://store.example/alpha");
  EXPECT_TRUE(Log::contains("icon start"));

  // Disabling the widget stops the rotation for the rest of the scene.
  widgetUi->gameObject()->setActive(false);
  widgetUi->gameObject()->setActive(true);
  gameSeconds(2 * AppList::kSwitchSeconds);
  settle();
  EXPECT_EQ(nameText->text(), "Alpha");
}

TEST_F(Promo, IconsAreCachedOnceAndReadBackWithoutDownloadOnTheNextRun) {
  server_->serve(
      "/cache/showlist-v1.json",
      "[" + entry("Alpha", "com.maker.cached", icon("alpha.png"), "https://store.example/a") + "]");
  const std::string iconPath = "/icon/alpha.png";
  // Other tests in the suite may have fetched the same icon, so later counts are compared with
  // this starting value.
  const int before = server_->hits(iconPath);
  build(base("cache"));
  settle();
  EXPECT_EQ(nameText->text(), "Alpha");
  EXPECT_EQ(server_->hits(iconPath), before + 1);
  EXPECT_EQ(cacheFiles(), (std::set<std::string>{"persist/Data/com.maker.cached.png"}));
  EXPECT_EQ(readFile(cacheDir() / "com.maker.cached.png"), promotest::paintIcon(64, 64, 0xE0503C));

  // A new scene: the icon comes from the cache folder.
  e.scenes().addScene("again", [] {});
  e.scenes().loadScene("again");
  e.step(0.0f);
  e.step(0.0f);
  Transform* canvas = ui::UiFactory::canvas("Canvas")->transform();
  GameObject* widget = ui::UiFactory::panel(canvas, "AppListUI", ui::Placement::fill(), Color::clear);
  widgetUi = widget->addComponent<AppListUI>();
  ui::Image* iconImage =
      ui::UiFactory::image(widget->transform(), "Icon", ui::Placement::fill(), Color::white);
  nameText = ui::UiFactory::text(widget->transform(), "Name", ui::Placement::fill(), "", 20, Color::white);
  widgetUi->iconImage = iconImage;
  widgetUi->appNameText = nameText;
  iconObject = iconImage->gameObject();
  list = GameObject::create("AppList")->addComponent<AppList>();
  list->url = base("cache");
  settle();
  EXPECT_EQ(nameText->text(), "Alpha");
  EXPECT_TRUE(iconShown());
  EXPECT_EQ(server_->hits(iconPath), before + 1);

  // Without the list host and without a list from earlier in the run, nothing shows even with icons cached.
  AppList::appListJsonText().clear();
  list->url = "http://127.0.0.1:1/";
  widgetUi->clear();
  // Started again by hand after the kept text, the url and the widget were changed; with the text
  // left in place, the old list could be shown.
  list->start();
  settle();
  EXPECT_EQ(nameText->text(), "");
  EXPECT_FALSE(iconShown());
}

// The list host is outside input: each row serves one hostile answer and says what the widget shows.
struct HostileRow {
  const char* name;
  std::string list;              // the list document ("" when the row registers its own route)
  std::string shownName;         // the widget's name label afterwards
  std::set<std::string> cached;  // files under the data folder afterwards
  bool opensOnClick = false;     // the list's click opens an http(s) store page
};

// The parameter is a row number, not a row, because rows contain icon addresses and the server's
// port is known only once the suite has started.
class PromoHostile : public Promo, public ::testing::WithParamInterface<int> {};

std::vector<HostileRow> hostileRows(const std::string& iconBase) {
  auto one = [&](const std::string& id, const std::string& iconFile,
                 const std::string& store = "https://store.example/x") {
    return "[" + entry("Shown", id, iconBase + iconFile, store) + "]";
  };
  const std::string longId(120, 'a');
  // The fields tell how far an entry gets. A bad store address keeps the entry hidden and the
  // click dead, yet the icon is already cached. An unsafe id still shows the entry, but no file is
  // written. A bad icon hides the entry and caches nothing, while the list's click still opens the
  // store page. A bad list leaves nothing at all.
  return {
      {"not-an-array", R"({"name":"Shown","androidID":"x"})", "", {}},
      {"not-json", "<html>oops</html>", "", {}},
      {"wrong-types",
       R"([{"name":5,"iconUrl":"x","androidID":"a","androidStoreUrl":"https://store.example/a"},)"
       R"(["not","an","object"],)" +
           entry("Shown", "com.ok", iconBase + "good.png", "https://store.example/ok") + "]",
       "Shown",
       {"persist/Data/com.ok.png"},
       true},
      {"store-not-http", one("com.js", "good.png", "javascript:alert(1)"), "", {"persist/Data/com.js.png"}},
      {"store-file", one("com.file", "good.png", "file:///etc/passwd"), "", {"persist/Data/com.file.png"}},
      {"icon-url-file",
       "[" + entry("Shown", "com.local", "file:///etc/passwd", "https://store.example/x") + "]",
       "",
       {},
       true},
      {"id-dotdot", one("../escape", "good.png"), "Shown", {}, true},
      {"id-slash", one("sub/dir", "good.png"), "Shown", {}, true},
      {"id-backslash", one("sub\\\\dir", "good.png"), "Shown", {}, true},
      {"id-absolute", one("/tmp/gobble-promo-escape", "good.png"), "Shown", {}, true},
      {"id-nul", one("a\\u0000b", "good.png"), "Shown", {}, true},
      {"id-too-long", one(longId, "good.png"), "Shown", {}, true},
      {"icon-not-png", one("com.jpeg", "fake.png"), "", {}, true},
      {"icon-huge-bytes", one("com.bigbytes", "heavy.png"), "", {}, true},
      {"icon-huge-pixels", one("com.bigpixels", "wide.png"), "", {}, true},
      {"icon-404", one("com.noicon", "missing.png"), "", {}, true},
      {"list-404", "", "", {}},
      {"list-too-big", "", "", {}},
      {"list-slow-drip", "", "", {}},
      {"list-redirect-file", "", "", {}},
      {"list-redirect-ftp", "", "", {}},
  };
}

TEST_P(PromoHostile, WidgetStaysEmptyOrSkipsAndNothingLeavesTheCache) {
  const std::string folder = "/hostile" + std::to_string(GetParam()) + "/";
  const std::string iconBase = server_->url(folder);
  // Copied, since the vector it comes from ends with this statement.
  const HostileRow row = hostileRows(iconBase)[static_cast<std::size_t>(GetParam())];
  SCOPED_TRACE(row.name);
  const std::string listPath = folder + "showlist-v1.json";
  static const std::string good = promotest::paintIcon(32, 32, 0x808080);
  // A PNG larger than the byte cap (bytes after its end), and one small in bytes but over the pixel cap.
  static const std::string heavy =
      promotest::paintIcon(8, 8, 0x101010) + std::string(ConnectApi::kMaxIconBytes, '\x01');
  // 2048 x 1024 is 2,097,152 pixels; the large even areas compress to a small file.
  static const std::string wide = promotest::paintIcon(2048, 1024, 0x202020);
  server_->serve(folder + "good.png", good, "image/png");
  // The server calls it image/png, so the content and not the declared type has to decide.
  server_->serve(folder + "fake.png", "\xFF\xD8\xFF\xE0 not a png at all", "image/png");
  server_->serve(folder + "heavy.png", heavy, "image/png");
  server_->serve(folder + "wide.png", wide, "image/png");
  std::chrono::milliseconds timeout = 3000ms;
  const std::string name = row.name;
  if (!row.list.empty()) {
    server_->serve(listPath, row.list);
  } else if (name == "list-404") {
    server_->serve(listPath, "[]", "text/plain", 404);
  } else if (name == "list-too-big") {
    std::string big = "[" + entry("Shown", "com.big", iconBase + "good.png", "https://store.example/b");
    // Spaces before the closing bracket are valid JSON, so size is the one reason to refuse this
    // list; the padding alone reaches the cap.
    big.append(ConnectApi::kMaxListBytes, ' ');
    server_->serve(listPath, big + "]");
  } else if (name == "list-slow-drip") {
    server_->drip(listPath, 50ms);
    // A byte comes every 50 ms, far inside 400 ms, so a limit on the gap between bytes would not
    // end this; the limit must cover the whole request.
    timeout = 400ms;
  } else if (name == "list-redirect-file") {
    server_->redirect(listPath, "file:///etc/passwd");
  } else if (name == "list-redirect-ftp") {
    server_->redirect(listPath, "ftp://127.0.0.1/showlist-v1.json");
  }

  build(server_->url(folder), timeout);
  const int frames = settle();
  gameSeconds(0.1f);
  settle();
  EXPECT_EQ(nameText->text(), row.shownName);
  EXPECT_EQ(iconShown(), !row.shownName.empty());
  EXPECT_EQ(cacheFiles(), row.cached);
  // An absolute path lies outside the temporary folder, where cacheFiles() cannot see it.
  EXPECT_FALSE(std::filesystem::exists("/tmp/gobble-promo-escape.png"));
  if (name == "list-slow-drip") {
    EXPECT_GT(frames, 5);  // the game went on stepping while the list dripped
  }
  // The list's own click; the widget takes presses on its icon only, so a hidden entry is not reachable.
  list->onClick();
  EXPECT_EQ(ExternalLinks::opened().size(), row.opensOnClick ? 1u : 0u);
}

// Names and row count are needed when tests are registered, before a server exists; an empty icon
// base is enough, as nothing else is read from the rows here.
INSTANTIATE_TEST_SUITE_P(Rows, PromoHostile, ::testing::Range(0, static_cast<int>(hostileRows("").size())),
                         [](const ::testing::TestParamInfo<int>& row) {
                           std::string n = hostileRows("")[static_cast<std::size_t>(row.param)].name;
                           for (char& c : n) {
                             // Test names may hold letters, digits and underscores, so id-nul
                             // becomes id_nul.
                             if (c == '-') c = '_';
                           }
                           return n;
                         });

TEST(ConnectApiNames, OnlyPlainNamesMayNameACacheFile) {
  for (const char* ok : {"com.maker.app.png", "A_b-9.png"}) EXPECT_TRUE(ConnectApi::isSafeName(ok)) << ok;
  // The length 7 keeps the embedded NUL and what follows it, where a plain C string would end
  // after the a. The last name is one byte over the limit.
  for (const std::string& bad :
       {std::string(""), std::string(".."), std::string("../x.png"), std::string("a/b.png"),
        std::string("a\\b.png"), std::string("/abs.png"), std::string("C:x.png"), std::string(".hidden.png"),
        std::string("a..b.png"), std::string("a\0b.png", 7), std::string(ConnectApi::kMaxNameBytes + 1, 'a')})
    EXPECT_FALSE(ConnectApi::isSafeName(bad)) << bad;
}

}  // namespace
