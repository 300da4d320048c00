#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace arena {

// The arena's resource catalogue: the templates of the folders "head", "body", "tail", "prop" and
// "FX" (one namespace, a template is its name), the clips of "music" and the sprites of "sprites",
// loaded once when the component is created and handed out by short name ("Feed1.0", "Eat",
// "PlayerTop2"). The first copy becomes `instance` and survives scene loads; a later copy still loads
// (so a lookup in that frame finds complete maps) and then destroys its own object.
class ResourcesManager : public engine::Component {
 public:
  static ResourcesManager* instance;

  std::map<std::string, std::string> loadedResources;  // name -> template name
  std::map<std::string, std::shared_ptr<const engine::AudioClip>> loadedAudioClips;
  std::map<std::string, std::string> loadedSprites;  // short name -> texture name ("sprites/PlayerTop2")
  std::vector<std::string> Heads;                    // head templates in loading order

  void LoadAllSnakeResources();
  void LoadResourcesInFolder(const std::string& folderName);
  void LoadAudioClipsInFolder(const std::string& folderName);
  void LoadSpritesInFolder(const std::string& folderName);

  // The template name, or "" with an error log.
  std::string GetResource(const std::string& resourceName) const;
  std::string GetProp(const std::string& resourceName) const { return GetResource(resourceName); }
  // Every "head" in the head's name replaced by "body" / "tail".
  std::string GetSnakeBody(const std::string& headName) const;
  std::string GetSnakeTail(const std::string& headName) const;
  std::shared_ptr<const engine::AudioClip> GetAudioClip(const std::string& clipName) const;
  std::shared_ptr<const engine::AudioClip> GetAudioClips(const std::string& clipName) const {
    return GetAudioClip(clipName);
  }
  // The texture name of the sprite, or "" with an error log.
  std::string GetSprite(const std::string& spriteName) const;
  std::string GetSprites(const std::string& spriteName) const { return GetSprite(spriteName); }

  // The live catalogue of the scene: `instance`, else the first one found.
  static ResourcesManager* live();
  static std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

  void awake() override;
  void onDestroy() override;

 private:
  std::vector<std::string> loadOrder_;  // template names in the order they were first loaded
};

}  // namespace arena
