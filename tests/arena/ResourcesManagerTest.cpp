/*
 * Tests the resource catalogue, which on creation files the names of templates, music clips and
 * sprites in maps and afterwards answers lookups by name. A miss logs an error and gives an empty
 * string or null. The fixture registers a small set of entries, some of them chosen to clash or to
 * be left out, and this has to happen before make(). A snake's body and tail are found by swapping
 * the word "head" in the head's name.
 */
#include "arena/ResourcesManager.h"

#include <string>
#include <vector>

#include "ArenaBaseFixture.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/render/TextureLibrary.h"

namespace {

using arena::ResourcesManager;
using engine::GameObject;

class ResourcesManagerTest : public arenabase::ArenaBaseTest {
 protected:
  // Clips sit in a library reached by static calls and not through the engine, so they could carry
  // over from another test. It is emptied here before filling and again in the destructor.
  ResourcesManagerTest() {
    engine::AudioClipLibrary::clear();
    // Snake2 is filed before Snake1 on purpose: Heads has to keep the filing order, and a sorted
    // list would fail.
    file("head", "Snake2_head");
    file("head", "Snake1_head");
    file("body", "Snake1_body");
    file("tail", "Snake1_tail");
    file("body", "body_to_body_body");  // the body of a head named with "head" three times
    file("prop", "Feed1.0");
    file("FX", "Eat_fx");
    file("FX", "Feed1.0");  // the same name in a second folder: the first one wins
    clip("music/Eat");
    clip("music/Wall");
    clip("music/old/Eat");  // not directly in the folder
    clip("sfx/Prop");
    sprite("sprites/PlayerTop2");
    sprite("sprites/deep/Hidden");
    sprite("ui/Other");
  }
  ~ResourcesManagerTest() override { engine::AudioClipLibrary::clear(); }

  void file(const std::string& folder, const std::string& name) {
    // A name filed in a second folder is defined only once; the later call just adds it to that
    // folder.
    if (!e->templates().has(name)) e->templates().define(name, [name] { return GameObject::create(name); });
    e->templates().addToFolder(folder, name);
  }
  static void clip(const std::string& path) {
    // The clip is named after the last part of its path, so "music/old/Eat" also gives "Eat". With
    // no slash, npos + 1 wraps to 0 and the whole path is the name.
    engine::AudioClipLibrary::add(path,
                                  std::make_shared<engine::AudioClip>(path.substr(path.rfind('/') + 1), 0.1));
  }
  void sprite(const std::string& name) {
    e->system<engine::TextureLibrary>().add(name, 1, 1, std::vector<std::uint8_t>(4, 255));
  }
  ResourcesManager* make(const std::string& name = "Catalogue") {
    return GameObject::create(name)->addComponent<ResourcesManager>();
  }
};

TEST_F(ResourcesManagerTest, LoadsEveryFolderOnceAndHandsItemsOutByName) {
  ResourcesManager* r = make();
  ASSERT_EQ(ResourcesManager::instance, r);
  EXPECT_EQ(r->Heads, (std::vector<std::string>{"Snake2_head", "Snake1_head"}));
  EXPECT_EQ(r->GetResource("Snake1_head"), "Snake1_head");
  EXPECT_EQ(r->GetProp("Eat_fx"), "Eat_fx");
  EXPECT_EQ(r->GetSnakeBody("Snake1_head"), "Snake1_body");
  EXPECT_EQ(r->GetSnakeTail("Snake1_head"), "Snake1_tail");
  // Stopping at the first match would look for "body_to_head_head", which is not filed.
  EXPECT_EQ(r->GetSnakeBody("head_to_head_head"), "body_to_body_body");
  EXPECT_EQ(ResourcesManager::ReplaceAll("headXhead", "head", "body"), "bodyXbody");
  // Eight file() calls with Feed1.0 among them twice leave seven names.
  EXPECT_EQ(r->loadedResources.size(), 7u);
  EXPECT_TRUE(engine::Log::contains(engine::LogLevel::Warning, "已经有该名字的资源了: Feed1.0"));

  ASSERT_NE(r->GetAudioClips("Eat"), nullptr);
  // Two clips are called "Eat"; comparing with the full path shows that the one directly in the
  // folder was taken.
  EXPECT_EQ(r->GetAudioClip("Eat"), engine::AudioClipLibrary::find("music/Eat"));
  EXPECT_EQ(r->loadedAudioClips.size(), 2u);
  EXPECT_EQ(r->GetSprite("PlayerTop2"), "sprites/PlayerTop2");
  EXPECT_EQ(r->loadedSprites.size(), 1u);
}

TEST_F(ResourcesManagerTest, MissingItemsLogTheirOwnErrorAndGiveNothing) {
  ResourcesManager* r = make();
  // Loading logs the warning about the duplicate name. Clearing it here leaves only the lookups'
  // messages, so their number and order can be checked exactly.
  engine::Log::clear();
  EXPECT_EQ(r->GetResource("Nope"), "");
  EXPECT_EQ(r->GetAudioClips("Prop"), nullptr);  // filed under another folder
  EXPECT_EQ(r->GetSprites("Hidden"), "");
  // The head is filed but has no body, so the error names the derived "Snake2_body" and not the
  // name passed in.
  EXPECT_EQ(r->GetSnakeBody("Snake2_head"), "");
  const std::vector<std::string> expected = {"资源未找到:Nope", "音频未找到:Prop",
                                             "Sprite 资源未找到: Hidden", "资源未找到:Snake2_body"};
  ASSERT_EQ(engine::Log::entries().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(engine::Log::entries()[i].level, engine::LogLevel::Error);
    EXPECT_EQ(engine::Log::entries()[i].text, expected[i]);
  }
}

TEST_F(ResourcesManagerTest, ALaterCatalogueLoadsThenDestroysItself) {
  ResourcesManager* first = make();
  e->scenes().addScene("next", [] {});
  e->scenes().loadNow("next");
  ASSERT_EQ(ResourcesManager::instance, first);
  engine::Log::clear();
  ResourcesManager* second = make("Catalogue2");
  EXPECT_EQ(second->GetResource("Snake1_head"), "Snake1_head");  // complete maps in the frame it goes
  EXPECT_EQ(ResourcesManager::instance, first);
  EXPECT_EQ(ResourcesManager::live(), first);
  frames(1);
  EXPECT_EQ(GameObject::find("Catalogue2"), nullptr);
  EXPECT_EQ(ResourcesManager::instance, first);
}

}  // namespace
