#include "arena/LevelText.h"

#include "arena/LeaderboardManager.h"
#include "arena/SnakeStateManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldLabel.h"

namespace arena {

std::string LevelText::Format(float level, const std::string& name) {
  return "LV " + std::to_string(LeaderboardManager::truncatedLevel(level)) + "\n" + name;
}

void LevelText::start() {
  initialRotation = transform()->rotation();
  if (!snakeStateManager) snakeStateManager = gameObject()->getComponentInParent<SnakeStateManager>();
  if (!label) label = gameObject()->getComponent<engine::ui::WorldLabel>();
  if (!text) text = gameObject()->getComponent<engine::ui::Text>();
  if (!snakeStateManager) engine::Log::warning("LevelText: no SnakeStateManager above \"" + name() + "\"");
  if (!label && !text) engine::Log::warning("LevelText: \"" + name() + "\" has no label to write");
  Refresh();
}

void LevelText::write(const std::string& s) {
  if (engine::ui::WorldLabel* l = label.get()) l->setText(s);
  if (engine::ui::Text* t = text.get()) t->setText(s);
}

void LevelText::Refresh() {
  const SnakeStateManager* s = snakeStateManager.get();
  if (!s) return;
  // Rebuilt only when level or name changed: eleven labels every frame would otherwise allocate.
  const int lv = LeaderboardManager::truncatedLevel(s->getCurrentSnakeLevel());
  if (shown_ && lv == shownLevel_ && s->name == shownName_) return;
  shown_ = true;
  shownLevel_ = lv;
  shownName_ = s->name;
  write(Format(s->getCurrentSnakeLevel(), s->name));
}

void LevelText::lateUpdate() {
  Refresh();
  transform()->setRotation(initialRotation);
}

}  // namespace arena
