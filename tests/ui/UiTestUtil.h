#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SimulatedInput.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

// Writes every pointer event it receives into a shared journal as "tag:event".
struct PointerLog : Component, IPointerDown, IPointerUp, IPointerClick, IBeginDrag, IDrag, IEndDrag {
  PointerLog(std::vector<std::string>* out, std::string name) : journal(out), tag(std::move(name)) {}
  void onPointerDown(PointerEventData& e) override { note("down", e); }
  void onPointerUp(PointerEventData& e) override { note("up", e); }
  void onPointerClick(PointerEventData& e) override { note("click", e); }
  void onBeginDrag(PointerEventData& e) override { note("beginDrag", e); }
  void onDrag(PointerEventData& e) override { note("drag", e); }
  void onEndDrag(PointerEventData& e) override { note("endDrag", e); }
  void note(const char* what, const PointerEventData& e) {
    journal->push_back(tag + ":" + what);
    last = e;
  }
  std::vector<std::string>* journal;
  std::string tag;
  PointerEventData last;
};

// A fresh engine on the reference screen, with the UI systems in place.
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    Log::setConsole(false);
    Log::clear();
    Screen::setSize(1366, 768);
    EventSystem::current();
  }

  void frame() { e.step(1.0f / 60.0f); }

  Canvas* makeCanvas(int sortOrder = 0, const std::string& name = "Canvas") {
    GameObject* g = GameObject::create(name);
    Canvas* c = g->addComponent<Canvas>();
    c->setSortOrder(sortOrder);
    return c;
  }
  static Transform* of(Canvas* c) { return c->transform(); }

  // A widget with a RectTransform laid out as given.
  static GameObject* widget(Transform* parent, Vec2 size, Vec2 pos = Vec2(0.0f), Vec2 anchorMin = Vec2(0.5f),
                            Vec2 anchorMax = Vec2(0.5f), Vec2 pivot = Vec2(0.5f),
                            const std::string& name = "Widget") {
    GameObject* g = GameObject::create(name, parent);
    RectTransform::of(g)->set(anchorMin, anchorMax, pivot, size, pos);
    return g;
  }
  // A button with its own image, centred at pos (canvas units from the centre).
  static Button* button(Transform* parent, Vec2 pos, Vec2 size = Vec2(100.0f, 50.0f),
                        const std::string& name = "Button") {
    GameObject* g = widget(parent, size, pos, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), name);
    g->addComponent<Image>();
    return g->addComponent<Button>();
  }
  // Screen pixels of a point given in canvas units from the centre, on the reference screen.
  static Vec2 px(float x, float y) { return Vec2(683.0f + x, 384.0f + y); }

  void tap(Vec2 p) {
    SimulatedInput::tap(p.x, p.y);
    frame();
  }

  Engine e;
};

}  // namespace uitest
