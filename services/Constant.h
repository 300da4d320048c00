#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/HostKit.h"
#include "engine/ui/UIEvent.h"

namespace services {

// The single bridge to the Android host kit: every other part asks it and never the host directly.
//
// Three cases per operation: test mode (isTest) answers fixed values and calls nothing; on Android
// outside test mode the host activity is called by method name and its answer stored; anywhere else
// the configured fields answer. Rewarded videos complete at once except on the Android host, which
// calls RewardNode.RewardSuccess on a later frame; only the newest request's action is pending.
//
// Scene-bound single instance: the first live copy becomes `instance`; a later copy is left alone and
// takes over only once the first is gone (a scene load destroys it before the next scene's copy wakes).
class Constant : public engine::Component {
 public:
  static Constant* instance;

  bool isTest = true;
  int nStatus = 0;
  bool bAdProj = true;
  bool bReward = true;
  int nPlan = 0;
  std::string sChannel = "xiaomi";
  int nAge = 8;
  // Runs the pending rewarded-video completion.
  engine::ui::UIEvent<> rewardEvent;

  // Configuration values: the copyright holder named on the advisory screen outside the host, and the
  // address the customer-service dialog shows.
  std::string ruanZhu = "Gobble Games";
  std::string kefuEmail = "service@gobble.example";

  int getStatus();
  bool getAdProj();
  bool getReward();
  std::string getChannel();
  std::string getRuanZhu();
  int getAge();
  int getPlan();

  void openVideo(std::function<void()> callback);
  // Asks the live bridge for a rewarded video on behalf of `who`; without one, logs that there is no
  // video to watch and runs nothing.
  static void openVideoFor(const std::string& who, std::function<void()> callback);
  void showTip(const std::string& text);
  void changeState(int code);
  void exit();
  void moreGame();
  void clickYS();
  void clickKF();
  void wuchu();
  // The host kit of this build has no native icon; scenes may still bind these.
  void openNativeIcon() {}
  void closeNativeIcon() {}

  // Runs the pending completion once and forgets it, so a repeated host success cannot pay twice.
  void runReward();
  // Forgets the pending completion (a video the player closed early).
  void cancelPendingReward() { rewardEvent.clear(); }
  bool hasPendingReward() const { return rewardEvent.count() > 0; }

  // What test mode's exit() does: the app wires its own quit here. Without one, exit() is only logged.
  static void setQuitHandler(std::function<void()> quit);

  void awake() override;
  void onDestroy() override;

 private:
  // Android outside test mode: the host activity is there to call.
  bool hostCalls() const;
  engine::HostKit::Result callHost(const std::string& method, const std::vector<std::string>& args = {});
  // The host's answer when it has the expected type; otherwise a log line and the field's last value.
  int hostInt(const std::string& method, int fallback);
  bool hostBool(const std::string& method, bool fallback);
  std::string hostString(const std::string& method, const std::string& fallback);
};

}  // namespace services
