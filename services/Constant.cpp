/*
 * Answers the game's questions about its build and passes its actions to the Android host by
 * method name. A getter starts from a test value or its field, asks the host only when hostCalls()
 * allows it and, getRuanZhu() apart, stores the answer so that the field is the fallback next
 * time. openVideo() parks its action in rewardEvent, and runReward() drains it, either within the
 * same call or when RewardNode reports success. awake() must have set the instance before
 * openVideoFor() can reach a bridge.
 */
#include "services/Constant.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace services {

using engine::HostKit;
using engine::Log;

Constant* Constant::instance = nullptr;

namespace {

// A function-local static is built on first use, so setQuitHandler() works before a Constant
// exists and the handler outlives any one scene's copy.
std::function<void()>& quitHandler() {
  static std::function<void()> handler;
  return handler;
}

std::string boolText(bool b) {
  return b ? "True" : "False";
}

}  // namespace

void Constant::setQuitHandler(std::function<void()> quit) {
  quitHandler() = std::move(quit);
}

void Constant::awake() {
  Log::info("Constant Start");
  if (!instance) instance = this;
}

void Constant::onDestroy() {
  // The comparison matters: a second copy going away must not clear the pointer to the one still
  // in use.
  if (instance == this) instance = nullptr;
}

bool Constant::hostCalls() const {
  return !isTest && engine::Platform::isAndroid();
}

HostKit::Result Constant::callHost(const std::string& method, const std::vector<std::string>& args) {
  return HostKit::shared().call(method, args);
}

int Constant::hostInt(const std::string& method, int fallback) {
  HostKit::Result r = callHost(method);
  // get_if matches the exact held type and yields null otherwise, so a bool or text answer is not
  // converted and the fallback is returned.
  if (const int* v = std::get_if<int>(&r)) return *v;
  Log::warning("host answered " + method + " without a whole number; keeping " + std::to_string(fallback));
  return fallback;
}

bool Constant::hostBool(const std::string& method, bool fallback) {
  HostKit::Result r = callHost(method);
  if (const bool* v = std::get_if<bool>(&r)) return *v;
  Log::warning("host answered " + method + " without true or false; keeping " + boolText(fallback));
  return fallback;
}

std::string Constant::hostString(const std::string& method, const std::string& fallback) {
  HostKit::Result r = callHost(method);
  if (const std::string* v = std::get_if<std::string>(&r)) return *v;
  Log::warning("host answered " + method + " without a text; keeping \"" + fallback + "\"");
  return fallback;
}

int Constant::getStatus() {
  int v = isTest ? 0 : nStatus;
  // The field is its own fallback: with nStatus at 2 and a host answer that is not an int,
  // hostInt() returns 2 and nStatus stays 2.
  if (hostCalls()) v = nStatus = hostInt("getStatus", nStatus);
  Log::info("getStatus" + std::to_string(v));
  return v;
}

bool Constant::getAdProj() {
  bool v = isTest ? false : bAdProj;
  if (hostCalls()) v = bAdProj = hostBool("getAdProj", bAdProj);
  Log::info("getAdProj" + boolText(v));
  return v;
}

bool Constant::getReward() {
  bool v = isTest ? false : bReward;
  if (hostCalls()) v = bReward = hostBool("getReward", bReward);
  Log::info("getReward：" + boolText(v));
  return v;
}

std::string Constant::getChannel() {
  std::string v = isTest ? "none" : sChannel;
  if (hostCalls()) v = sChannel = hostString("getChannel", sChannel);
  Log::info("getChannel：" + v);
  return v;
}

std::string Constant::getRuanZhu() {
  Log::info("getRuanZhu");
  if (isTest) return "";
  // The answer is returned without being stored, so ruanZhu keeps its configured value as the
  // fallback for later calls.
  if (hostCalls()) return hostString("getRuanZhu", ruanZhu);
  return ruanZhu;
}

int Constant::getAge() {
  int v = isTest ? 18 : nAge;
  if (hostCalls()) v = nAge = hostInt("getAge", nAge);
  Log::info("getAge：" + std::to_string(v));
  return v;
}

int Constant::getPlan() {
  int v = isTest ? 0 : nPlan;
  if (hostCalls()) v = nPlan = hostInt("getPlan", nPlan);
  Log::info("getPlan" + std::to_string(v));
  return v;
}

void Constant::openVideoFor(const std::string& who, std::function<void()> callback) {
  if (!instance) {
    Log::warning(who + ": no host bridge (Constant) is live; no video to watch");
    return;
  }
  instance->openVideo(std::move(callback));
}

void Constant::openVideo(std::function<void()> callback) {
  Log::info("openVideo");
  // A request replaces any older one still waiting, so a late success pays the newest action only.
  rewardEvent.clear();
  // Stored before the branch below, because off the host runReward() takes it from rewardEvent and
  // runs it before this function returns.
  rewardEvent.add(std::move(callback));
  if (hostCalls())
    callHost("openVideo");
  else
    runReward();
}

void Constant::runReward() {
  // Taken out first: the action may itself request the next video.
  engine::ui::UIEvent<> pending = std::move(rewardEvent);
  // Emptying comes before invoke(); done afterwards, it would wipe a request the action has just
  // made.
  rewardEvent.clear();
  pending.invoke();
}

void Constant::showTip(const std::string& text) {
  if (isTest) return;
  Log::info("showTip：" + text);
  if (hostCalls()) callHost("showTip", {text});
}

void Constant::changeState(int code) {
  Log::info("changeState" + std::to_string(code));
  if (hostCalls()) callHost("changeState", {std::to_string(code)});
}

void Constant::exit() {
  Log::info("exit");
  if (hostCalls()) {
    callHost("exit");
  } else if (isTest) {
    // Calling an empty std::function throws std::bad_function_call, so it is tested first.
    if (quitHandler())
      quitHandler()();
    else
      Log::warning("exit: this build has no quit handler; the application keeps running");
  }
}

void Constant::moreGame() {
  Log::info("moreGame");
  if (hostCalls()) callHost("moreGame");
}

void Constant::clickYS() {
  if (isTest) return;
  Log::info("clickYS");
  if (hostCalls()) callHost("clickYS");
}

void Constant::clickKF() {
  if (isTest) return;
  Log::info("clickKF");
  if (hostCalls()) callHost("openDialog", {"客服邮箱", kefuEmail});
}

void Constant::wuchu() {
  if (isTest) return;
  Log::info("wuchu");
  if (hostCalls()) callHost("wuchu");
}

}  // namespace services
