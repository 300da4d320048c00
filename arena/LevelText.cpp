#include "arena/LevelText.h"

#include <algorithm>

#include "arena/CameraFollow.h"
#include "arena/LeaderboardManager.h"
#include "arena/SnakeStateManager.h"
#include "arena/VisibilityManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldLabel.h"

namespace arena {

std::vector<engine::Handle<engine::ui::RectTransform>> LevelText::panels;

namespace {
// The label's screen footprint in lines of its text: two lines high, a short name wide.
constexpr float kHalfHeightLines = 1.0f;
constexpr float kHalfWidthLines = 2.5f;
}  // namespace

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
  if (engine::ui::WorldLabel* l = label.get()) {
    baseSize_ = l->size();
    baseColor_ = l->color();
  }
  Refresh();
  Place();
}

void LevelText::Place() {
  engine::ui::WorldLabel* l = label.get();
  const engine::Camera* cam = engine::Camera::main();
  if (!l || !cam || !(baseSize_ > 0.0f)) return;
  // The labels were made for the starting view; a wider view would shrink them on screen.
  float size = baseSize_;
  if (cam->orthographic() && cam->orthographicSize() > 0.0f)
    size = baseSize_ * std::max(1.0f, cam->orthographicSize() / CameraFollow::kStartSize);
  l->setSize(size);

  hidden_ = false;
  const engine::Vec3 vp = cam->worldToViewportPoint(l->position());
  if (vp.z > 0.0f && !panels.empty()) {
    const engine::Vec2 screen = engine::Screen::size();
    const engine::Vec2 at(vp.x * screen.x, vp.y * screen.y);
    // Pixels per world unit of an orthographic view: the screen height spans twice its size.
    const float line = cam->orthographic() && cam->orthographicSize() > 0.0f
                           ? size * screen.y / (2.0f * cam->orthographicSize())
                           : 0.0f;
    const engine::Vec2 half(line * kHalfWidthLines, line * kHalfHeightLines);
    const engine::ui::Rect mine = engine::ui::Rect::fromMinMax(at - half, at + half);
    for (const auto& h : panels) {
      engine::ui::RectTransform* p = h.get();
      if (!p || !p->gameObject()->activeInHierarchy()) continue;
      const engine::ui::Rect r = p->screenRect().intersect(mine);
      if (r.width > 0.0f && r.height > 0.0f) {
        hidden_ = true;
        break;
      }
    }
  }
  engine::Color c = baseColor_;
  if (hidden_) c.a = 0.0f;
  l->setColor(c);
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
  // Upright against the turning head, size and panel cover only matter to a drawn frame; measuring
  // the panels is most of the cost.
  if (!VisibilityManager::ViewsDrawn()) return;
  transform()->setRotation(initialRotation);
  Place();
}

}  // namespace arena
