#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/HostKitConfig.h"

namespace engine {

// Stand-in for the host application of the android profile. The game calls host methods by name with
// string arguments and gets what the host would return; the host answers rewarded videos later by
// calling a receiver object's method by name, delivered from poll() on the frame loop.
//
// Methods (arguments → result):
//   getStatus() → int        getAdProj() → bool      getReward() → bool     getChannel() → string
//   getRuanZhu() → string    getAge() → int          getPlan() → int
//   openVideo()              plays one rewarded video; a watched video calls <receiver>.RewardSuccess("")
//                            once it ends, a skipped one calls nothing. A new request closes the video
//                            still showing, which then never pays. Refused when rewards are not offered.
//   showTip(text)            shows a toast        changeState(code)   code as decimal text
//   exit()  moreGame()  clickYS()  wuchu()       openDialog(title, text)
// Unknown names and wrong argument counts are logged and return an empty result.
class HostKit {
 public:
  using Result = std::variant<std::monostate, bool, int, std::string>;
  // Delivers a callback to a scene object; false when nothing received it.
  using Dispatcher =
      std::function<bool(const std::string& object, const std::string& method, const std::string& arg)>;

  struct Call {
    std::string method;
    std::vector<std::string> args;
  };
  struct Dialog {
    std::string title;
    std::string text;
  };

  explicit HostKit(HostKitConfig config = {});

  // The host the game talks to.
  static HostKit& shared();

  // One method call, answered at once; never calls back from inside.
  Result call(const std::string& method, const std::vector<std::string>& args = {});

  // Once per frame with the frame's real (unscaled) seconds: advances a showing video and delivers the
  // callbacks that are due, in the order they became due. Callbacks that call the host again (a new
  // video) are answered on a later poll.
  void poll(double realDeltaSeconds);

  void setDispatcher(Dispatcher dispatcher) { dispatcher_ = std::move(dispatcher); }
  const HostKitConfig& config() const { return config_; }
  // Takes effect for later calls; a video already showing keeps the ending it was started with.
  void setConfig(HostKitConfig config) { config_ = std::move(config); }

  // What the host received and showed, oldest first.
  const std::vector<Call>& calls() const { return calls_; }
  const std::vector<std::string>& toasts() const { return toasts_; }
  const std::vector<int>& states() const { return states_; }
  const std::vector<Dialog>& dialogs() const { return dialogs_; }
  int moreGameShown() const { return moreGame_; }
  int privacyShown() const { return privacy_; }
  int wuchuRuns() const { return wuchu_; }
  bool exitRequested() const { return exitRequested_; }
  // Called when the game asks the host to end the app (the app wires its quit here).
  void setExitHandler(std::function<void()> handler) { exitHandler_ = std::move(handler); }
  bool videoShowing() const { return video_.has_value(); }
  // The player ends the showing video now: Watched delivers the reward callback at the next poll,
  // Skipped closes it without one. False when no video shows.
  bool finishVideo(HostKitConfig::VideoEnd end);
  // Real seconds until the showing video ends by itself; 0 when none shows.
  double videoSecondsLeft() const { return video_ ? std::max(0.0, video_->secondsLeft) : 0.0; }
  // Forgets the records above and any showing video; the config stays.
  void reset();

 private:
  struct Video {
    HostKitConfig::VideoEnd end;
    int framesLeft;
    double secondsLeft;
  };
  struct Callback {
    std::string object;
    std::string method;
    std::string arg;
  };

  Result answer(const std::string& method, const std::vector<std::string>& args);

  HostKitConfig config_;
  Dispatcher dispatcher_;
  std::function<void()> exitHandler_;
  std::optional<Video> video_;
  std::vector<Call> calls_;
  std::vector<std::string> toasts_;
  std::vector<int> states_;
  std::vector<Dialog> dialogs_;
  int moreGame_ = 0;
  int privacy_ = 0;
  int wuchu_ = 0;
  bool exitRequested_ = false;
};

}  // namespace engine
