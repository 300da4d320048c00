/*
 * Derives a channel's rules by exact, case-sensitive comparison, assigning every field.
 */
#include "services/Channel.h"

namespace services {

Channel::Rules Channel::rules(const std::string& c) {
  Rules r;
  const bool none = c == kNone;
  const bool overseas = c == kOverseas;
  r.advisory = !(none || overseas || c == kHwEdu);
  r.lang = overseas ? "en" : "zh";
  r.moreGame = c == kOppo;
  // An unnamed channel gets true here, although the field's initializer is false.
  r.yinsi = !none && !overseas;
  r.kefu = c == kOppo || c == kVivo || c == kHwEdu;
  r.age = !overseas;
  r.langButton = c == kHw;
  return r;
}

}  // namespace services
