/*
 * Builds name tables of the arena's templates, clips and sprites and answers lookups from them.
 * All tables are filled in awake, and a name met twice keeps its first entry and logs a warning.
 * Lookups load nothing: a miss logs an error and returns an empty string or a null clip. Body and
 * tail are found by rewriting the head's name, so the three folders must use matching names.
 */
#include "arena/ResourcesManager.h"

#include <algorithm>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextureLibrary.h"

namespace arena {

ResourcesManager* ResourcesManager::instance = nullptr;

namespace {
// "music/Eat" -> "Eat"; a name without a folder stays as it is.
std::string shortName(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void ResourcesManager::awake() {
  LoadAllSnakeResources();
  if (instance && instance != this) {
    engine::Engine::current().destroy(gameObject());
    return;
  }
  instance = this;
  engine::Engine::current().dontDestroyOnLoad(gameObject());
}

void ResourcesManager::onDestroy() {
  if (instance == this) instance = nullptr;
}

// The search covers the time before any copy has set `instance` in its awake.
ResourcesManager* ResourcesManager::live() {
  if (instance) return instance;
  return engine::Engine::current().findObjectOfType<ResourcesManager>();
}

std::string ResourcesManager::ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // An empty search text matches everywhere, and the loop below would never end.
  if (from.empty()) return text;
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // is not replaced again: "a" to "aa" turns "aba" into "aabaa".
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

void ResourcesManager::LoadAllSnakeResources() {
  LoadResourcesInFolder("head");
  // The copy has to be taken here, before the next folders append to loadOrder_; later it would
  // list bodies and tails as heads.
  Heads = loadOrder_;
  LoadResourcesInFolder("body");
  LoadResourcesInFolder("tail");
  LoadResourcesInFolder("prop");
  LoadResourcesInFolder("FX");
  LoadAudioClipsInFolder("music");
  LoadSpritesInFolder("sprites");
}

void ResourcesManager::LoadResourcesInFolder(const std::string& folderName) {
  for (const std::string& name : engine::Engine::current().templates().inFolder(folderName)) {
    if (loadedResources.emplace(name, name).second)
      loadOrder_.push_back(name);
    else
      engine::Log::warning("已经有该名字的资源了: " + name);
  }
}

void ResourcesManager::LoadAudioClipsInFolder(const std::string& folderName) {
  for (const auto& clip : engine::AudioClipLibrary::inFolder(folderName)) {
    if (!clip) continue;
    const std::string name = shortName(clip->name());
    if (!loadedAudioClips.emplace(name, clip).second) engine::Log::warning("音频已经存在: " + name);
  }
}

void ResourcesManager::LoadSpritesInFolder(const std::string& folderName) {
  const std::string prefix = folderName + "/";
  std::vector<std::string> names = engine::Engine::current().system<engine::TextureLibrary>().names();
  std::sort(names.begin(), names.end());  // the library keeps no order of its own
  for (const std::string& texture : names) {
    if (texture.compare(0, prefix.size(), prefix) != 0) continue;
    // For the folder "sprites", "sprites/PlayerTop2" gives "PlayerTop2"; a texture in a subfolder
    // still has a slash after the cut and is skipped.
    const std::string name = texture.substr(prefix.size());
    if (name.empty() || name.find('/') != std::string::npos) continue;  // only the folder's own items
    if (!loadedSprites.emplace(name, texture).second)
      engine::Log::warning("已经有该名字的 Sprite 资源了: " + name);
  }
}

std::string ResourcesManager::GetResource(const std::string& resourceName) const {
  auto it = loadedResources.find(resourceName);
  if (it != loadedResources.end()) return it->second;
  engine::Log::error("资源未找到:" + resourceName);
  return {};
}

// A name without "head" comes back unchanged, so the lookup then returns the head's own template
// instead of failing.
std::string ResourcesManager::GetSnakeBody(const std::string& headName) const {
  return GetResource(ReplaceAll(headName, "head", "body"));
}

std::string ResourcesManager::GetSnakeTail(const std::string& headName) const {
  return GetResource(ReplaceAll(headName, "head", "tail"));
}

// The caller shares ownership, so the clip stays valid for as long as the caller holds it.
std::shared_ptr<const engine::AudioClip> ResourcesManager::GetAudioClip(const std::string& clipName) const {
  auto it = loadedAudioClips.find(clipName);
  if (it != loadedAudioClips.end()) return it->second;
  engine::Log::error("音频未找到:" + clipName);
  return nullptr;
}

std::string ResourcesManager::GetSprite(const std::string& spriteName) const {
  auto it = loadedSprites.find(spriteName);
  if (it != loadedSprites.end()) return it->second;
  engine::Log::error("Sprite 资源未找到: " + spriteName);
  return {};
}

}  // namespace arena
