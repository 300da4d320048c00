/*
 * Applies the picture once at start, then compares the manager's language code with `key` on each
 * update and sets a sprite only when they differ, so an unchanged language costs one string
 * comparison.
 */
#include "frontend/LocalizationImage.h"

#include "engine/core/GameObject.h"
#include "frontend/LocalizationManager.h"

namespace frontend {

void LocalizationImage::start() {
  image_ = gameObject()->getComponent<engine::ui::Image>();
  apply();
}

void LocalizationImage::update() {
  if (key != LocalizationManager::GetInstance().language()) apply();
}

void LocalizationImage::apply() {
  key = LocalizationManager::GetInstance().language();
  engine::ui::Image* image = image_.get();
  if (!image) return;
  if (key == LocalizationManager::kChinese)
    image->setSprite(zh);
  else if (key == LocalizationManager::kEnglish)
    image->setSprite(en);
}

}  // namespace frontend
