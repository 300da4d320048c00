/*
 * Tests the music player and the small two-clip audio manager on real audio sources with made-up
 * clips. The fixture fills the clip library, creates the catalogue, the profile and the player,
 * and steps one frame so that the cues are loaded. The tests then tell two controls apart: the
 * profile setting silences one-shot cues, while mute acts on the source that carries the track.
 */
#include "arena/MusicManager.h"

#include "ArenaBaseFixture.h"
#include "arena/AudioManager.h"
#include "arena/ProfileManager.h"
#include "arena/ResourcesManager.h"
#include "engine/audio/AudioClipLibrary.h"

namespace {

using arena::MusicManager;
using engine::AudioClip;
using engine::GameObject;

// Only a name and a length are given, which is enough to follow what plays without any sound data.
std::shared_ptr<const AudioClip> clip(const std::string& name, double seconds = 2.0) {
  return std::make_shared<AudioClip>(name, seconds);
}

class MusicManagerTest : public arenabase::ArenaBaseTest {
 protected:
  MusicManagerTest() {
    // The library is static, so clips left by another test are removed before the five cues go in.
    // They must be there before the music player looks for them.
    engine::AudioClipLibrary::clear();
    for (const char* name : {"Eat", "EatSnake", "Prop", "LevelUp", "Wall"})
      engine::AudioClipLibrary::add(std::string("music/") + name, clip(name, 0.3));
    GameObject::create("Catalogue")->addComponent<arena::ResourcesManager>();
    profile = GameObject::create("Profile")->addComponent<arena::ProfileManager>();
    GameObject* player = GameObject::create("Music");
    source = player->addComponent<engine::AudioSource>();
    // Keeps the source silent until a test starts it, so that isPlaying() reflects the manager's
    // calls.
    source->setPlayOnAwake(false);
    music = player->addComponent<MusicManager>();
    frames(1);
  }
  ~MusicManagerTest() override { engine::AudioClipLibrary::clear(); }

  arena::ProfileManager* profile = nullptr;
  engine::AudioSource* source = nullptr;
  MusicManager* music = nullptr;
};

TEST_F(MusicManagerTest, LoadsTheFiveCuesAndLoopsItsSource) {
  ASSERT_EQ(MusicManager::instance, music);
  // The fixture never sets looping, so this comes from the manager.
  EXPECT_TRUE(source->loop());
  EXPECT_EQ(music->eat, engine::AudioClipLibrary::find("music/Eat"));
  EXPECT_EQ(music->eatSnake, engine::AudioClipLibrary::find("music/EatSnake"));
  EXPECT_EQ(music->prop, engine::AudioClipLibrary::find("music/Prop"));
  EXPECT_EQ(music->levelUp, engine::AudioClipLibrary::find("music/LevelUp"));
  EXPECT_EQ(music->wall, engine::AudioClipLibrary::find("music/Wall"));
}

TEST_F(MusicManagerTest, CuesFollowTheProfileWhileTheTrackFollowsMute) {
  music->PlayMusic(clip("Track", 60.0));
  ASSERT_TRUE(source->isPlaying());

  music->PlayOneShot(music->eat);
  EXPECT_EQ(source->oneShotCount(), 1u);
  // A null clip is ignored: the count stays at 1.
  music->PlayOneShot(nullptr);
  EXPECT_EQ(source->oneShotCount(), 1u);

  // Storing 0 switches the profile's music flag off, and the next cue is dropped without being
  // counted.
  profile->SetIntProfile("music", 0);
  ASSERT_FALSE(profile->music);
  music->PlayOneShot(music->wall);
  EXPECT_EQ(source->oneShotCount(), 1u);
  EXPECT_TRUE(source->isPlaying());  // the background track is not the profile's business

  // The argument means "sound on": false mutes the source and true lets it be heard again.
  music->Mute(false);
  EXPECT_TRUE(source->mute());
  music->Mute(true);
  EXPECT_FALSE(source->mute());

  music->ChangeMusic(clip("Other", 60.0));
  EXPECT_EQ(source->clip()->name(), "Other");
  music->PauseMusic();
  EXPECT_FALSE(source->isPlaying());
  music->StopMusic();
  // Stopping also ends the pause, so the source is left stopped rather than paused.
  EXPECT_FALSE(source->isPaused());
}

TEST_F(MusicManagerTest, ALaterPlayerRemovesItselfAndKeepsTheFirstClips) {
  e->scenes().addScene("next", [] {});
  // The first player must outlive the scene change; the one created afterwards finds the instance
  // taken and destroys itself during the next frame.
  e->scenes().loadNow("next");
  GameObject* later = GameObject::create("Music2");
  later->addComponent<engine::AudioSource>();
  later->addComponent<MusicManager>();
  frames(1);
  EXPECT_EQ(MusicManager::instance, music);
  EXPECT_EQ(GameObject::find("Music2"), nullptr);
  EXPECT_NE(music->eat, nullptr);
}

TEST_F(MusicManagerTest, AudioManagerPlaysItsTwoClips) {
  GameObject* g = GameObject::create("Audio");
  auto* src = g->addComponent<engine::AudioSource>();
  src->setPlayOnAwake(false);
  auto* am = g->addComponent<arena::AudioManager>();
  // The instance is set as soon as the component is added, without stepping a frame.
  ASSERT_EQ(arena::AudioManager::Instance, am);
  // With an empty clip list the call logs an error instead of reaching for a missing entry.
  am->Play1();
  EXPECT_TRUE(engine::Log::contains(engine::LogLevel::Error, "AudioManager"));  // no clips set yet
  am->audios = {clip("One", 5.0), clip("Two", 5.0)};
  am->Play1();
  EXPECT_EQ(src->clip()->name(), "One");
  EXPECT_TRUE(src->isPlaying());
  // Called by name, as a scene event would do it; the result says whether the method was found.
  EXPECT_TRUE(am->callMethod("Play2"));
  EXPECT_EQ(src->clip()->name(), "Two");
  EXPECT_TRUE(src->isPlaying());
}

}  // namespace
