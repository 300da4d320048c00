#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "engine/platform/PngFile.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Screen.h"

namespace gltest {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The process's one hidden window, opened on first use; null (with the reason) without a display.
inline engine::Window* sharedWindow(std::string* whyNot = nullptr) {
  static std::string reason;
  static engine::Window* window = [] {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
      reason = "no DISPLAY; run under a virtual display (tools/test starts one)";
      return static_cast<engine::Window*>(nullptr);
    }
    auto* w = new engine::Window();  // kept for the whole process: one window per process
    if (!w->open("gl-test", kWidth, kHeight, reason, false)) {
      delete w;
      return static_cast<engine::Window*>(nullptr);
    }
    return w;
  }();
  if (whyNot) *whyNot = reason;
  return window;
}

struct Pixel {
  int r = 0, g = 0, b = 0;
};

inline ::testing::AssertionResult near(const Pixel& p, const Pixel& want, int tolerance = 3) {
  if (std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
      std::abs(p.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << p.r << ", " << p.g << ", " << p.b << ") is not (" << want.r << ", " << want.g << ", "
         << want.b << ") within " << tolerance;
}

inline bool reddish(const Pixel& p) {
  return p.r > 60 && p.r > 2 * p.g + 20 && p.r > 2 * p.b + 20;
}
inline int brightness(const Pixel& p) {
  return p.r + p.g + p.b;
}

// A fresh engine with an initialised renderer drawing into the hidden 320 x 240 window.
class GLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setConsole(false);
    engine::Log::clear();
    std::string why;
    window_ = sharedWindow(&why);
    if (!window_) GTEST_SKIP() << "no OpenGL window: " << why;
    engine_ = std::make_unique<engine::Engine>();
    engine::Screen::setSize(kWidth, kHeight);
    renderer_ = &engine_->system<engine::GLRenderer>();
    ASSERT_TRUE(renderer_->init());
    renderer_->setViewport(kWidth, kHeight);
  }
  void TearDown() override { engine_.reset(); }

  // A camera at pos with the given Euler angles (degrees), unlit scenes by default: clear black.
  engine::Camera* camera(const engine::Vec3& pos, const engine::Vec3& euler = engine::Vec3(0.0f),
                         const engine::Color& background = engine::Color::black) {
    engine::GameObject* g = engine::GameObject::create("camera");
    g->transform()->setPosition(pos);
    g->transform()->setEulerAngles(euler);
    engine::Camera* c = g->addComponent<engine::Camera>();
    c->setBackgroundColor(background);
    return c;
  }

  engine::MeshRenderer* shape(engine::MeshKind kind, const engine::Vec3& pos, const engine::Color& color,
                              bool lit = false, const engine::Vec3& scale = engine::Vec3(1.0f)) {
    engine::GameObject* g = engine::GameObject::create("shape");
    g->transform()->setPosition(pos);
    g->transform()->setLocalScale(scale);
    auto* r = g->addComponent<engine::MeshRenderer>(kind);
    r->setSharedMaterial(engine::Material::create("m", color, lit));
    return r;
  }

  // Steps one frame and reads the picture back.
  void frame() {
    engine_->step(1.0f / 60.0f);
    pixels_ = window_->readPixels();
    ASSERT_EQ(pixels_.size(), static_cast<std::size_t>(kWidth) * kHeight * 4);
    // GLTEST_PICTURES=DIR keeps every frame as a picture, to look at what a failing test saw.
    if (const char* dir = std::getenv("GLTEST_PICTURES"); dir && *dir) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      std::string name = std::string(dir) + "/" + info->test_suite_name() + "." + info->name() + "-" +
                         std::to_string(frames_++) + ".png";
      engine::writePng(name, kWidth, kHeight, pixels_);
    }
  }

  // x from the left, y from the top, as in the picture.
  Pixel at(int x, int y) const {
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * kWidth + x) * 4];
    return {p[0], p[1], p[2]};
  }
  Pixel centre() const { return at(kWidth / 2, kHeight / 2); }

  engine::Window* window_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  engine::GLRenderer* renderer_ = nullptr;
  std::vector<std::uint8_t> pixels_;
  int frames_ = 0;
};

}  // namespace gltest
