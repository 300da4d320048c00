#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace frontend {

// Swaps the picture on its object between a Chinese and an English version (sprite names). `key`
// holds the language code last applied; a code other than "zh" and "en" leaves the picture as it is.
class LocalizationImage : public engine::Component {
 public:
  std::string zh;
  std::string en;
  std::string key;

  void start() override;
  void update() override;

 private:
  void apply();
  engine::Handle<engine::ui::Image> image_;
};

}  // namespace frontend
