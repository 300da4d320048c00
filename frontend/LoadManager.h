#pragma once

#include <string>

#include "engine/core/Component.h"

namespace frontend {

// A button-facing front for the scene loader: buttons call "LoadScene" with the scene's name.
class LoadManager : public engine::Component {
 public:
  LoadManager();
  // LoadingManager::Load(name) on the single loader; logged when the run has none.
  void LoadScene(const std::string& name);
};

}  // namespace frontend
