#pragma once

#include <string>

#include "engine/core/Component.h"

namespace frontend {

// The open/close contract every panel of the city front end shares (FadePanel and ScalePanel supply
// the animation). OpenMenu shows the panel now; CloseMenu hides it with its animation, deactivating the
// object when that ends. The delayed forms schedule the same operation by name on the panel's own
// timer; a later direct call does not cancel a scheduled one, and scheduled calls stack.
//
// Both operations are also callable by name ("OpenMenu", "CloseMenu") so scene-bound buttons, the back
// key and delayed calls reach them; a numeric argument makes the call the delayed form.
class MenuPanel : public engine::Component {
 public:
  MenuPanel();

  void OpenMenu();
  void CloseMenu();
  void OpenMenu(float waitTime);
  void CloseMenu(float waitTime);

 protected:
  // Cancels the running animation and starts the opening one; the object is activated after onOpen.
  virtual void animateOpen() = 0;
  // Cancels the running animation and starts the closing one, which calls finishClose() at its end.
  virtual void animateClose() = 0;
  // The panel's own steps on every open, run before the object is activated.
  virtual void onOpen() {}
  // Deactivates the object; the closing animation's completion.
  void finishClose();
  // Sends a screen-state code through the host bridge; logged when the scene has no bridge.
  void reportHostState(int code) const;

 private:
  void callByName(const std::string& arg, bool open);
};

}  // namespace frontend
