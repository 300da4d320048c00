#pragma once

#include <string>

namespace services {

// What the distribution channel reported by the host changes at start-up: whether the advisory screen
// shows, the language written, and which host buttons appear. One table, so the advisory and the
// buttons cannot disagree about a channel.
class Channel {
 public:
  static constexpr const char* kNone = "none";          // also every test-mode answer
  static constexpr const char* kOverseas = "overseas";  // the English build
  static constexpr const char* kHwEdu = "hwedu";
  static constexpr const char* kOppo = "oppo";
  static constexpr const char* kVivo = "vivo";
  static constexpr const char* kHw = "hw";

  struct Rules {
    bool advisory = true;     // the advisory screen shows for 3 s before the next scene
    const char* lang = "zh";  // the interface language written at start
    bool moreGame = false;
    bool yinsi = false;  // privacy policy
    bool kefu = false;   // customer service
    bool age = true;     // age badge
    bool langButton = false;
  };

  // Any channel not named above (e.g. "xiaomi") gets the default rules.
  static Rules rules(const std::string& channel);
};

}  // namespace services
