#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/net/Image.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class Transform;
}
namespace engine::ui {
struct Placement;
}

namespace services {

// The promotion widget: the shown app's icon and name. Its icon pulses while the widget is enabled;
// disabling the widget pauses the pulse and stops the list's rotation for the rest of the scene.
class AppListUI : public engine::Component {
 public:
  static AppListUI* Instance;
  // The texture the icon shows, replaced by each new icon.
  static constexpr const char* kIconTexture = "AppListUI/icon";

  engine::Handle<engine::ui::Text> appNameText;
  engine::Handle<engine::ui::Image> iconImage;
  engine::TweenHandle tweener;

  // Empties the name, drops the texture and hides the icon.
  void clear();
  void setTexture(const engine::Image& image);
  bool hasTexture() const { return hasTexture_; }
  void showEntry(const std::string& name);
  // The widget's button.
  void onClick();

  // The widget under parent at p: the icon (which takes the press) with the app's name under it.
  static AppListUI* build(engine::Transform* parent, const engine::ui::Placement& p);

  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  bool hasTexture_ = false;
};

}  // namespace services
