#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "arena/RewardInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class Animator;
}

namespace arena {

// The reward offer panel: one bonus for a rewarded video. It pauses the game while open and survives
// scene loads; the bonuses act on whatever arena scene is live when they are granted.
class RewardManager : public engine::Component {
 public:
  static RewardManager* Instance;
  static constexpr float kGrantedCloseSeconds = 0.5f;

  engine::Handle<engine::GameObject> RewardPanel;
  engine::Handle<engine::ui::Button> YesButton;
  engine::Handle<engine::ui::Text> RewardText;
  engine::Handle<engine::ui::Image> RewardImage;
  std::vector<engine::Handle<engine::Animator>> Animators;
  std::vector<RewardInfo> RewardInfos;
  std::map<std::string, std::function<void()>> customRewards;
  engine::RoutineHandle closeRoutine;

  RewardManager();

  void OpenRewardPanel(const std::string& Type);
  void UpdateInfo(const std::string& Type);
  std::string UpdateSuccessInfo(const std::string& Type) const;
  void RegisterCustomReward(const std::string& Type, std::function<void()> customReward);
  void close(int WaitTime);
  engine::Routine Close(float WaitTime);

  // True while an offer is open (the match flow's flag when a match controller is live).
  bool isOpen() const;
  // The picture size for a sprite of w x h pixels: longer side down to 200, shorter side up to 150.
  static engine::Vec2 PictureSize(float w, float h);

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void registerBonuses();
  void setOpen(bool open);
  bool duplicate_ = false;
  bool open_ = false;  // used when no match controller is live (the menu of a scene without one)
};

}  // namespace arena
