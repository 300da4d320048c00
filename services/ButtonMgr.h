#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace services {

class Constant;

// A host-dependent button: at start it shows or hides itself by its kind and the host's answers
// (channel, reward offer, age rating), and its click runs the kind's host action.
//
// Clicks: MOREGAME -> moreGame, YINSI -> clickYS (privacy), KEFU -> clickKF (customer service),
// EXIT -> exit, REWARD -> clickReward, LANG -> changeLang; AGE, INSTALL and NATIVEICON do nothing.
// The bound operations are also callable by name ("clickReward", "changeLang", "OnClick").
class ButtonMgr : public engine::Component {
 public:
  enum class BTN : int {
    REWARD = 0,
    MOREGAME = 2,
    YINSI = 3,
    KEFU = 4,
    EXIT = 5,
    AGE = 6,
    LANG = 7,
    INSTALL = 8,
    NATIVEICON = 9,
  };

  static constexpr const char* kAgeBadgeFolder = "My/Textrues/";

  BTN name = BTN::REWARD;
  // The button on the same object, looked up when the component wakes.
  engine::Handle<engine::ui::Button> btn;

  // The click action of this kind.
  void OnClick();
  // A rewarded video whose completion only logs "激励回调成功".
  void clickReward();
  // Switches the stored language ("zh" -> "en", anything else -> "zh") and hands it to the
  // localization through the language handler.
  void changeLang();

  // The localization's language setter; the front end installs it. Without one the stored value still
  // changes and localized labels follow when the localization next reads it.
  static void setLanguageHandler(std::function<void(const std::string&)> handler);
  // Hands a newly stored language to the localization, when a handler is installed.
  static void notifyLanguage(const std::string& lang);

  void awake() override;
  void start() override;

 private:
  bool shownFor(Constant& bridge);
  void showAgeBadge(int age);
};

}  // namespace services
