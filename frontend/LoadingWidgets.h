#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Types.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace frontend {

class GameLoader;
class LoadingAnimation;
class LoadingManager;
class LoadingShow;

// Builders of the loading screens' widgets, for the scenes assembled in content/. Sizes and positions
// are canvas units on the 1366 x 768 reference screen, relative to the parent's centre.

// A horizontal bar from 0 to 1: a dark track with a fill rectangle that spans the value.
engine::ui::Slider* buildProgressBar(engine::Transform* parent, engine::Vec2 size, engine::Vec2 position,
                                     const std::string& name = "Slider");
// A centred white label.
engine::ui::Text* buildLabel(engine::Transform* parent, const std::string& text, int fontSize,
                             engine::Vec2 size, engine::Vec2 position, const std::string& name = "Text");
// A label that runs the "正在进入场景..." animation.
LoadingAnimation* buildLoadingLabel(engine::Transform* parent, engine::Vec2 position);

// The loader's panel under a canvas: a full-screen backdrop, the progress bar and the animated label.
// Built hidden; the loader shows it.
struct LoadingPanel {
  engine::GameObject* panel = nullptr;
  engine::ui::Slider* slider = nullptr;
  LoadingAnimation* label = nullptr;
};
LoadingPanel buildLoadingPanel(engine::Transform* canvas);

// The curtain under a canvas: a full-screen picture with a bar near the bottom. Built hidden.
struct LoadingCurtain {
  engine::GameObject* curtain = nullptr;
  engine::ui::Image* picture = nullptr;
  engine::ui::Slider* bar = nullptr;
};
LoadingCurtain buildLoadingCurtain(engine::Transform* canvas);

// The surviving scene loader on its own root canvas "LoadingManager", with its panel wired. Put it in
// the first scene that needs it; later scenes may hold another copy, which removes itself.
LoadingManager* buildLoadingManager(int sortOrder = 1000);
// The surviving curtain on its own root canvas "LoadingShow", wired, choosing among the sprite names.
LoadingShow* buildLoadingShow(std::vector<std::string> sprites, int sortOrder = 900);
// The boot scene's loader with its bar, under a canvas.
GameLoader* buildGameLoader(engine::Transform* canvas);

}  // namespace frontend
