/*
 * Helpers for engine tests: a component that writes each lifecycle hook it gets to a list the test
 * owns, and a guard object that quiets and empties the log when it is constructed.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace enginetest {

// Records every hook it receives into a shared journal as "name:hook".
class Recorder : public engine::Component {
 public:
  // The journal is borrowed, not owned. It must outlive the component, because onDestroy still
  // writes to it during teardown.
  Recorder(std::vector<std::string>* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixedUpdate"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("lateUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  void note(const std::string& hook) { journal_->push_back(tag_ + ":" + hook); }

 private:
  std::vector<std::string>* journal_;
  std::string tag_;
};

// Clearing the log keeps lines from an earlier test from satisfying a later Log::contains check.
struct QuietLog {
  QuietLog() {
    engine::Log::setConsole(false);
    engine::Log::clear();
  }
};

}  // namespace enginetest
