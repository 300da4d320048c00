#pragma once

#include "engine/core/Component.h"

namespace frontend {

// Overrides the nickname: stores "我" under "nick" and flushes when it starts.
class ChangeName : public engine::Component {
 public:
  static constexpr const char* kName = "我";
  void start() override;
};

}  // namespace frontend
