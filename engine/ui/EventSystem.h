#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/InputEvent.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

class Canvas;
class Graphic;
class InputField;

// Routes the frame's input to the widgets, at the start of every frame (after the InputSystem applied
// the queued events, before any start or update).
//
// Pointers (the mouse's primary button, pointer -1, and touches) go to the topmost graphic under them
// that takes the pointer: raycastTarget set, active and enabled, on an overlay canvas, not under a
// canvas group with blocksRaycasts off, inside every RectMask above it. Topmost means last in draw
// order across canvases (Canvas). From the hit graphic the event bubbles up to the nearest object with
// a handler (PointerHandlers.h). A click needs the press and the release on the same object with no
// drag in between. A drag starts once the pointer has moved dragThreshold pixels from the press, on
// the nearest object that takes drags; when that is another object than the pressed one, the pressed
// one gets its release at once (a drag through a carousel does not leave the cell under the finger
// pressed).
//
// Keys and typed text go to the focused input field (but for a game controller's confirm button, see
// confirm()); a press anywhere but on the focused field ends
// its editing.
class EventSystem : public EngineSystem {
 public:
  EventSystem();

  // The running engine's event system (created on first use), or null when none exists yet.
  static EventSystem& current();
  static EventSystem* find();

  void onFrameStart() override;
  void onRender() override { refreshOverlays(); }
  // Recomputes the overlay models (indicators, world labels). Runs in onRender; a renderer whose own
  // onRender may come first calls it before drawing (it is cheap to run twice).
  void refreshOverlays();

  // A game controller's confirm button (Key::GamepadSouth): ends the focused field's editing, else
  // clicks the first default button (Button::defaultButton) a press could reach now.
  void confirm();
  // Routes one event now; the frame start calls this for each of the frame's events in order.
  void process(const InputEvent& e);

  // Topmost graphic under a screen point (pixels, origin bottom left), or null.
  Graphic* raycast(Vec2 screen);
  // Every graphic under the point that takes the pointer, topmost first.
  std::vector<Graphic*> raycastAll(Vec2 screen);
  // Whether the pointer is over a widget that takes the pointer, so gameplay can ignore a touch that
  // lands on a button. -1 asks about the mouse; a touch id is answered while the touch is down and in
  // the frame it ends.
  bool isPointerOverUI(int pointerId = -1);
  // The state of a pointer the UI is tracking (press, drag, position), or null.
  const PointerEventData* pointer(int pointerId) const;

  float dragThreshold() const { return dragThreshold_; }
  void setDragThreshold(float pixels) { dragThreshold_ = pixels < 0.0f ? 0.0f : pixels; }

  InputField* focusedField() const;
  // Focuses a field, ending the previous one's editing (InputField::activate calls this).
  void setFocus(InputField* field);
  void clearFocus(InputField* field);

  void registerCanvas(Canvas* c);
  void unregisterCanvas(Canvas* c);
  // Enabled root canvases on active objects, in draw order.
  std::vector<Canvas*> canvasesInDrawOrder() const;

  // Overlay models (indicators, world labels) recomputed after the late updates, once the camera has
  // moved for the frame.
  class Refresher {
   public:
    virtual ~Refresher() = default;
    virtual void refresh() = 0;
    // Whether the refresh only prepares what a drawn frame shows (and nothing else reads).
    virtual bool onlyForDrawing() const { return false; }
  };
  void addRefresher(Component* owner, Refresher* r);
  void removeRefresher(Refresher* r);
  // A headless run draws nothing: refreshers that only prepare drawing are then skipped. Set for the
  // whole process (before any event system exists, so that none is made early).
  static void setViewsDrawn(bool on) { viewsDrawn_ = on; }
  static bool viewsDrawn() { return viewsDrawn_; }

 private:
  struct Pointer {
    PointerEventData data;
    bool down = false;
    bool released = false;  // ended this frame; forgotten at the next frame start
    Handle<GameObject> press;
    Handle<GameObject> drag;
    std::vector<Handle<GameObject>> hovered;
  };
  Pointer& pointerState(int id);
  void fill(Pointer& p, GameObject* hit);
  void updateHover(Pointer& p, GameObject* hit);
  void pointerMoved(Pointer& p, Vec2 position);
  void pointerDown(Pointer& p, Vec2 position);
  void pointerUp(Pointer& p, Vec2 position, bool canceled);
  GameObject* hitObject(Vec2 screen);

  std::map<int, Pointer> pointers_;
  float dragThreshold_ = 10.0f;
  Handle<Component> focus_;
  struct CanvasEntry {
    Handle<Canvas> canvas;
    std::uint64_t order;
  };
  std::vector<CanvasEntry> canvases_;
  std::uint64_t nextCanvasOrder_ = 0;
  struct RefresherEntry {
    Handle<Component> owner;
    Refresher* refresher;
    bool removed;  // removed during a walk; dropped when the walk ends
  };
  std::vector<RefresherEntry> refreshers_;
  int refreshWalks_ = 0;
  static inline bool viewsDrawn_ = true;
};

}  // namespace engine::ui
