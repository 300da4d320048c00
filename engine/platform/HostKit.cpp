/*
 * Plays the part of the host application: it answers named calls from a configuration and records
 * what was asked of it. call() logs and checks each request, then answer() returns a configured
 * value or changes the recorded state. A rewarded video is the one thing that lasts over time:
 * openVideo starts it, poll() counts it down once per frame, and a watched one ends in a callback
 * through the dispatcher. finishVideo() only brings that end forward, so poll() must still run
 * afterwards.
 */
#include "engine/platform/HostKit.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Signature {
  const char* name;
  std::size_t args;
};

// The gate in front of answer(). A new method needs an entry here and a branch there; with the
// entry alone it would fall through to the wuchu counter.
constexpr Signature kMethods[] = {
    {"getStatus", 0}, {"getAdProj", 0}, {"getReward", 0}, {"getChannel", 0}, {"getRuanZhu", 0},
    {"getAge", 0},    {"getPlan", 0},   {"openVideo", 0}, {"showTip", 1},    {"changeState", 1},
    {"exit", 0},      {"moreGame", 0},  {"clickYS", 0},   {"openDialog", 2}, {"wuchu", 0},
};

const Signature* find(const std::string& method) {
  for (const Signature& s : kMethods)
    if (method == s.name) return &s;
  return nullptr;
}

}  // namespace

HostKit::HostKit(HostKitConfig config) : config_(std::move(config)) {}

HostKit& HostKit::shared() {
  static HostKit host;
  return host;
}

HostKit::Result HostKit::call(const std::string& method, const std::vector<std::string>& args) {
  // Recorded before the checks, so unknown methods and wrong argument counts appear in the list
  // too.
  calls_.push_back({method, args});
  const Signature* sig = find(method);
  if (!sig) {
    Log::warning("host kit: unknown method \"" + method + "\"");
    return {};
  }
  if (args.size() != sig->args) {
    Log::warning("host kit: " + method + " takes " + std::to_string(sig->args) + " argument(s), got " +
                 std::to_string(args.size()));
    return {};
  }
  return answer(method, args);
}

// Relies on call() for a known name and the exact argument count: args is indexed without a check,
// and the last method has no test of its own.
HostKit::Result HostKit::answer(const std::string& method, const std::vector<std::string>& args) {
  if (method == "getStatus") return config_.status;
  if (method == "getAdProj") return config_.adProj;
  if (method == "getReward") return config_.reward;
  if (method == "getChannel") return config_.channel;
  if (method == "getRuanZhu") return config_.ruanZhu;
  if (method == "getAge") return config_.age;
  if (method == "getPlan") return config_.plan;
  if (method == "openVideo") {
    if (!config_.reward) {
      Log::info("host kit: no rewarded video on offer");
      return {};
    }
    if (video_) Log::info("host kit: the showing video is closed without reward for a new one");
    // End and delays are copied at the start, so finishVideo() can change this video without
    // touching the configuration. A replaced video gets no callback.
    video_ = Video{config_.videoEnd, config_.delayFrames, config_.delaySeconds};
    Log::info("host kit: rewarded video showing");
    return {};
  }
  if (method == "showTip") {
    toasts_.push_back(args[0]);
    Log::info("host kit toast: " + args[0]);
    return {};
  }
  if (method == "changeState") {
    const std::string& text = args[0];
    int code = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
    // The whole text must be one number: "12" and "-3" pass, while "12x", " 12", "+3" and values
    // too large for an int are refused.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
      Log::warning("host kit: changeState needs an integer, got \"" + text + "\"");
      return {};
    }
    states_.push_back(code);
    Log::info("host kit: state " + std::to_string(code));
    return {};
  }
  if (method == "exit") {
    // Set before the handler runs, so the handler already sees the request.
    exitRequested_ = true;
    Log::info("host kit: exit requested");
    if (exitHandler_) exitHandler_();
    return {};
  }
  if (method == "moreGame") {
    ++moreGame_;
    Log::info("host kit: more games shown");
    return {};
  }
  if (method == "clickYS") {
    ++privacy_;
    Log::info("host kit: privacy policy shown");
    return {};
  }
  if (method == "openDialog") {
    dialogs_.push_back({args[0], args[1]});
    Log::info("host kit dialog: " + args[0] + " / " + args[1]);
    return {};
  }
  // wuchu: the host's own action; nothing in the game depends on what it does.
  ++wuchu_;
  Log::info("host kit: wuchu");
  return {};
}

bool HostKit::finishVideo(HostKitConfig::VideoEnd end) {
  if (!video_) return false;
  video_->end = end;
  // poll() still counts down from these zeros and finds both used up, so the next call ends the
  // video.
  video_->framesLeft = 0;
  video_->secondsLeft = 0.0;
  return true;
}

void HostKit::poll(double realDeltaSeconds) {
  // A NaN would stay in secondsLeft and never compare as finished, and a negative time would
  // lengthen the video. The call still counts as one frame.
  if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0) {
    Log::warning("host kit: poll with an invalid frame time, counted as 0");
    realDeltaSeconds = 0;
  }
  // Collected first and delivered after, so a receiver that asks for a new video starts it cleanly.
  std::vector<Callback> due;
  if (video_) {
    --video_->framesLeft;
    video_->secondsLeft -= realDeltaSeconds;
    // Both counts must run out. With 3 frames, 0.1 seconds and polls of 0.05, the time is used up
    // on the second poll but the video ends on the third. The small margin absorbs rounding from
    // repeated subtraction.
    if (video_->framesLeft <= 0 && video_->secondsLeft <= 1e-9) {
      if (video_->end == HostKitConfig::VideoEnd::Watched) {
        Log::info("host kit: rewarded video watched");
        due.push_back({config_.receiver, "RewardSuccess", ""});
      } else {
        Log::info("host kit: rewarded video skipped, no reward");
      }
      video_.reset();
    }
  }
  for (const Callback& c : due) {
    // Without a dispatcher the callback counts as undelivered; it is logged and not tried again.
    bool delivered = dispatcher_ && dispatcher_(c.object, c.method, c.arg);
    if (!delivered) Log::warning("host kit: callback " + c.object + "." + c.method + " was not delivered");
  }
}

// Clears the records and drops a showing video without a callback. Configuration, dispatcher and
// exit handler stay in place.
void HostKit::reset() {
  video_.reset();
  calls_.clear();
  toasts_.clear();
  states_.clear();
  dialogs_.clear();
  moreGame_ = privacy_ = wuchu_ = 0;
  exitRequested_ = false;
}

}  // namespace engine
