#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/DataFolders.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "frontend/LocalizationImage.h"
#include "frontend/LocalizationManager.h"
#include "frontend/LocalizationText.h"
#include "services/ButtonMgr.h"
#include "tests/frontend/MenuTestUtil.h"

using namespace engine;
using frontend::LocalizationImage;
using frontend::LocalizationManager;
using frontend::LocalizationText;

namespace {

class Localization : public frontendtest::MenuTest {
 protected:
  Localization() {
    DataFolders::setResourceDir(resources_.path());
    LocalizationManager::reset();
  }
  ~Localization() override {
    LocalizationManager::reset();
    DataFolders::setResourceDir({});
  }
  void writeLang(const std::string& text) {
    std::filesystem::create_directories(resources_.path() / "My");
    writeFile(resources_.path() / "My" / "lang", text);
  }
  ui::Text* label(const std::string& name, const std::string& text) {
    return ui::UiFactory::text(canvas, name, ui::Placement::fill(), text, 20, Color::white);
  }
  ui::Text* keyed(const std::string& key) {
    ui::Text* t = label("Keyed_" + key, "");
    t->gameObject()->addComponent<LocalizationText>()->key = key;
    return t;
  }
  LocalizationImage* picture() {
    ui::Image* image =
        ui::UiFactory::image(canvas, "Flag", ui::Placement::fill(), Color::white, "flag-start");
    auto* l = image->gameObject()->addComponent<LocalizationImage>();
    l->zh = "flag-zh";
    l->en = "flag-en";
    return l;
  }

  TempDir resources_;
};

TEST_F(Localization, FileRulesKeepCarriageReturnsAndReportBadLinesByNumber) {
  LocalizationManager& m = LocalizationManager::GetInstance();  // no file yet: empty tables
  const auto problems = m.load(
      "play=开始=Play\r\n"  // 1: CRLF, the carriage return stays on the English text
      "short=只有两段\n"    // 2: fewer than three fields
      "\n"                  // 3: empty line
      "extra=多=More=ignored=too\n"
      "play=重复=Again\n"  // 5: repeated key
      " spaced =前后= both \n"
      "empty==");
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("My/lang line 2:"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("line 3:"), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find("line 5:"), std::string::npos) << problems[2];
  EXPECT_NE(problems[2].find("line 1"), std::string::npos) << problems[2];
  EXPECT_EQ(logged(LogLevel::Warning, "My/lang line"), 3u);

  EXPECT_EQ(m.dic1.size(), 4u);
  EXPECT_EQ(m.dic1.at("play"), "开始");
  EXPECT_EQ(m.dic2.at("play"), "Play\r");
  EXPECT_EQ(m.dic2.at("extra"), "More");
  EXPECT_EQ(m.dic2.at(" spaced "), " both ");
  EXPECT_EQ(m.dic1.at("empty"), "");
  EXPECT_EQ(m.dic2.at("empty"), "");
  EXPECT_FALSE(m.GetValue("short"));

  // A trailing line feed is an empty last line.
  EXPECT_EQ(m.load("a=甲=A\n").size(), 1u);
  EXPECT_EQ(m.dic1.size(), 1u);
}

TEST_F(Localization, FirstUseStoresTheChannelsLanguageAndLabelsFollowTheSwitchNextFrame) {
  writeLang("play=开始=Play\nquit=退出=Quit");
  bridge->isTest = false;
  bridge->sChannel = "overseas";
  ui::Text* play = keyed("play");
  ui::Text* quit = keyed("quit");
  ui::Text* missing = keyed("nope");
  missing->setText("old");
  LocalizationImage* flag = picture();
  frames(1);
  EXPECT_EQ(store().getString("lang"), "en");
  EXPECT_EQ(play->text(), "Play");
  EXPECT_EQ(quit->text(), "Quit");
  EXPECT_EQ(missing->text(), "");  // a key absent from the table empties the label
  EXPECT_EQ(flag->gameObject()->getComponent<ui::Image>()->sprite(), "flag-en");

  // The host's language button: "en" -> "zh", every label and picture on the next frame.
  GameObject* g = GameObject::create("LangButton");
  auto* button = g->addComponent<services::ButtonMgr>();
  button->name = services::ButtonMgr::BTN::LANG;
  button->changeLang();
  EXPECT_EQ(store().getString("lang"), "zh");
  frames(1);
  EXPECT_EQ(play->text(), "开始");
  EXPECT_EQ(quit->text(), "退出");
  EXPECT_EQ(flag->gameObject()->getComponent<ui::Image>()->sprite(), "flag-zh");

  // Someone else writing a keyed label is undone on the next frame.
  play->setText("hacked");
  frames(1);
  EXPECT_EQ(play->text(), "开始");
}

TEST_F(Localization, UnknownCodeReadsEnglishAndLeavesPicturesAlone) {
  writeLang("play=开始=Play");
  store().setString("lang", "fr");
  ui::Text* play = keyed("play");
  LocalizationImage* flag = picture();
  frames(2);
  EXPECT_EQ(LocalizationManager::GetInstance().language(), "fr");
  EXPECT_EQ(play->text(), "Play");
  EXPECT_EQ(flag->gameObject()->getComponent<ui::Image>()->sprite(), "flag-start");
  EXPECT_EQ(flag->key, "fr");
}

TEST_F(Localization, MissingFileShowsKeysAndSaysSoOnce) {
  ui::Text* a = keyed("play");
  ui::Text* b = keyed("quit");
  frames(3);
  EXPECT_EQ(a->text(), "play");
  EXPECT_EQ(b->text(), "quit");
  EXPECT_EQ(logged(LogLevel::Warning, "cannot be read"), 1u);
  EXPECT_EQ(LocalizationText::attachAll(), 0);
}

TEST_F(Localization, SceneWidePassKeysStaticLabelsAndFollowsWhatTheCodeWrites) {
  writeLang("开始游戏=开始游戏=Play\n未解锁！=未解锁！=Locked!\n完成=完成=Done");
  store().setString("lang", "en");
  ui::Text* play = label("Play", "开始游戏");
  ui::Text* state = label("State", "未解锁！");
  ui::Text* score = label("Score", "1200");
  ui::InputField* nick =
      ui::UiFactory::inputField(canvas, "Nick", ui::Placement::fill(), "", 20, Color::white, Color::black);
  nick->setText("完成");  // a player's nickname that happens to be a key
  ui::Text* early = label("Early", "开始游戏");
  EXPECT_EQ(LocalizationText::attachAll(), 3);
  early->setText("完成");  // its owner rewrites it before the first frame
  frames(1);
  EXPECT_EQ(early->text(), "Done");
  EXPECT_EQ(play->text(), "Play");
  EXPECT_EQ(state->text(), "Locked!");
  EXPECT_EQ(score->text(), "1200");
  EXPECT_EQ(nick->text(), "完成");

  state->setText("完成");  // the owner switches to another key: it is translated
  frames(1);
  EXPECT_EQ(state->text(), "Done");
  state->setText("目标排名 5");  // a text that is no key stays as written
  frames(2);
  EXPECT_EQ(state->text(), "目标排名 5");
  state->setText("未解锁！");
  frames(1);
  EXPECT_EQ(state->text(), "Locked!");
}

// The shipped language file follows the rules and gives every key a Chinese equal to the key (labels
// are keyed by their Chinese text) and an English text.
TEST_F(Localization, ShippedLanguageFileIsWellFormed) {
  const char* source = std::getenv("GOBBLE_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  DataFolders::setResourceDir(std::filesystem::path(source) / "data");
  LocalizationManager& m = LocalizationManager::GetInstance();
  ASSERT_TRUE(m.fileLoaded());
  EXPECT_EQ(logged(LogLevel::Warning, "My/lang line"), 0u);
  EXPECT_GT(m.dic1.size(), 80u);
  for (const auto& [key, zh] : m.dic1) {
    EXPECT_EQ(zh, key);
    EXPECT_FALSE(m.dic2.at(key).empty()) << key;
    EXPECT_EQ(m.dic2.at(key).find('\r'), std::string::npos) << key;
  }
}

}  // namespace
