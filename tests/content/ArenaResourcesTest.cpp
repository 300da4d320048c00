/*
 * Checks that the arena's resources are complete and well formed: templates by folder and name,
 * sounds by loudness and length, pictures by size and transparency. The fixture registers them on
 * a fresh engine before each test, which then looks them up through the arena's ResourcesManager
 * or straight in the engine's libraries. The log serves as a check too, since name clashes and
 * failed lookups are expected to show up there as warnings or errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/ResourcesManager.h"
#include "content/ArenaResources.h"
#include "content/ArenaSounds.h"
#include "content/ArenaSprites.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextureLibrary.h"

namespace {

class ArenaResourcesTest : public ::testing::Test {
 protected:
  // The log is cleared before registration, not after it, so the counts the tests read include
  // whatever registerAll() itself reports.
  ArenaResourcesTest() {
    engine::Log::setConsole(false);
    engine::Log::clear();
    content::ArenaResources::registerAll(e);
  }
  engine::Engine e;
};

// Matches the whole name exactly, within one folder; a folder that lists nothing gives false.
bool filed(const engine::Templates& t, const std::string& folder, const std::string& name) {
  for (const std::string& n : t.inFolder(folder))
    if (n == name) return true;
  return false;
}

TEST_F(ArenaResourcesTest, EveryNameTheArenaAsksForIsFiledInItsFolder) {
  const engine::Templates& t = e.templates();
  for (const char* n : {"Feed1.0", "Feed1.3", "Feed1.7", "Magnet", "Shield", "SpeedUp"})
    EXPECT_TRUE(filed(t, "prop", n)) << n;
  for (const char* n :
       {"Eat_fx", "Upgrade_speedup_fx", "Magnet_fx", "Upgrade_levelup_fx", "Wall_fx", "Shield_fx"})
    EXPECT_TRUE(filed(t, "FX", n)) << n;
  // Every rival head brings a body and a tail named by the head's name; there are several looks.
  const std::vector<std::string> heads = t.inFolder("head");
  // Fatal on purpose: with an empty list the loop below would pass without checking a single head.
  ASSERT_GE(heads.size(), 4u);
  for (const std::string& h : heads) {
    // The partner's name comes from swapping the word inside the head's name, so a head called
    // head2 would need body2 and tail2.
    EXPECT_TRUE(filed(t, "body", arena::ResourcesManager::ReplaceAll(h, "head", "body"))) << h;
    EXPECT_TRUE(filed(t, "tail", arena::ResourcesManager::ReplaceAll(h, "head", "tail"))) << h;
  }
}

TEST_F(ArenaResourcesTest, TheCatalogueFindsEveryClipSpriteAndTemplateWithoutComplaint) {
  auto* catalogue = engine::GameObject::create("ResourcesManager")->addComponent<arena::ResourcesManager>();
  // One frame lets the new component run its start-up before it is asked for anything.
  e.step(1.0f / 60.0f);
  for (const char* clip : {"Eat", "EatSnake", "Prop", "LevelUp", "Wall"}) {
    auto c = catalogue->GetAudioClips(clip);
    ASSERT_TRUE(c) << clip;
    EXPECT_TRUE(c->hasSamples()) << clip;
    // Audible, not clipped, and short: a cue must not drown the next one.
    EXPECT_GT(c->peak(), 0.2f) << clip;
    EXPECT_LT(c->peak(), 1.0f) << clip;
    EXPECT_LT(c->length(), 0.6) << clip;
  }
  // A sprite lookup yields the picture's registered name, not its pixels, so nothing has to be
  // painted here.
  EXPECT_EQ(catalogue->GetSprites("PlayerTop2"), content::ArenaSprites::playerTop);
  EXPECT_FALSE(catalogue->GetResource("Feed1.7").empty());
  // Shield_fx is filed under FX, yet it must also be found through GetProp().
  EXPECT_FALSE(catalogue->GetProp("Shield_fx").empty());
  // Kept last so that the counts cover registration, start-up and all the lookups above.
  EXPECT_EQ(engine::Log::count(engine::LogLevel::Error), 0u);
  EXPECT_EQ(engine::Log::count(engine::LogLevel::Warning), 0u) << "no name is filed twice";
}

TEST_F(ArenaResourcesTest, TheBackgroundTrackIsLongAndFillsItsWholeLength) {
  auto track = engine::AudioClipLibrary::find(content::ArenaSounds::backgroundTrack);
  ASSERT_TRUE(track);
  EXPECT_GT(track->length(), 10.0);
  EXPECT_GT(track->peak(), 0.2f);
  EXPECT_LT(track->peak(), 1.0f);
  // No long silence at the seam: the last second still sounds.
  const auto& s = track->samples();
  // Samples of all channels sit in one array, so a second takes frequency times channels entries:
  // 44100 Hz in stereo would be 88200. The loop below starts that far from the end and relies on
  // the track being at least that long.
  const std::size_t second =
      static_cast<std::size_t>(track->frequency()) * static_cast<std::size_t>(track->channels());
  int loudest = 0;
  for (std::size_t i = s.size() - second; i < s.size(); ++i) loudest = std::max(loudest, std::abs(int{s[i]}));
  // In raw integer sample units, unlike peak(), which is measured against 1.0.
  EXPECT_GT(loudest, 2000);
}

// The offer panel scales its picture to 150..200 pixels a side; pictures made for it need no scaling,
// and the player's marker and the balance symbols are square.
TEST_F(ArenaResourcesTest, PicturesHaveTheSizesTheirWidgetsExpect) {
  // The unpainted check has to come before the find() calls below, which hand out finished pixels.
  auto& lib = e.system<engine::TextureLibrary>();
  // Registered unpainted: a run that draws nothing never pays for the pictures.
  for (const char* n : {content::ArenaSprites::rewardGold, content::ArenaSprites::playerTop,
                        content::ArenaSprites::coin, content::ArenaSprites::diamond})
    EXPECT_FALSE(lib.painted(n)) << n;
  for (const char* n : {content::ArenaSprites::rewardGold, content::ArenaSprites::rewardSpeed,
                        content::ArenaSprites::rewardShield, content::ArenaSprites::rewardMagnet,
                        content::ArenaSprites::rewardLevel}) {
    const engine::TextureImage* img = lib.find(n);
    ASSERT_TRUE(img) << n;
    EXPECT_GE(img->width, 150) << n;
    EXPECT_LE(img->width, 200) << n;
    EXPECT_GE(img->height, 150) << n;
    EXPECT_LE(img->height, 200) << n;
    // Round badges: transparent corners, opaque centre.
    EXPECT_EQ(img->rgba[3], 0) << n;
    // Four bytes a pixel, alpha last, rows one after another. For a 150 by 150 picture the centre
    // is pixel 75 * 150 + 75 = 11325, and its alpha is byte 45303. The cast makes the whole
    // product std::size_t.
    EXPECT_EQ(img->rgba[(static_cast<std::size_t>(img->height / 2) * img->width + img->width / 2) * 4 + 3],
              255)
        << n;
  }
  // Only the proportions matter for these; their side length is left free.
  for (const char* n :
       {content::ArenaSprites::playerTop, content::ArenaSprites::coin, content::ArenaSprites::diamond}) {
    const engine::TextureImage* img = lib.find(n);
    ASSERT_TRUE(img) << n;
    EXPECT_EQ(img->width, img->height) << n;
  }
}

// The fixture has already registered once, so the call here is a repeat. It must hand back the
// same clip rather than an equal new one, leave the number of heads unchanged and log no warning
// about names already taken.
TEST_F(ArenaResourcesTest, RegisteringAgainKeepsWhatIsThere) {
  const auto eat = engine::AudioClipLibrary::find("music/Eat");
  const std::size_t heads = e.templates().inFolder("head").size();
  content::ArenaResources::registerAll(e);
  EXPECT_EQ(engine::AudioClipLibrary::find("music/Eat"), eat);
  EXPECT_EQ(e.templates().inFolder("head").size(), heads);
  EXPECT_EQ(engine::Log::count(engine::LogLevel::Warning), 0u);
}

}  // namespace
