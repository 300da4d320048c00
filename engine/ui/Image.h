#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// A picture stretched over the object's rectangle, tinted by its colour: a sprite by resource name, or
// a texture the renderer already holds (an icon downloaded at run time) by its id. With neither, a
// plain rectangle of the colour. A Filled image shows only a part of itself (a progress bar, a radial
// cool-down) given by fillAmount.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Where filling starts, by fill method.
  static constexpr int kOriginLeft = 0, kOriginRight = 1;  // Horizontal
  static constexpr int kOriginBottom = 0, kOriginTop = 1;  // Vertical
  static constexpr int kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3;

  const std::string& sprite() const { return sprite_; }
  void setSprite(std::string name) { sprite_ = std::move(name); }
  // 0 means no texture; a non-zero id wins over the sprite name.
  std::uint32_t textureId() const { return textureId_; }
  void setTextureId(std::uint32_t id) { textureId_ = id; }

  Type type() const { return type_; }
  void setType(Type t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m) { fillMethod_ = m; }
  int fillOrigin() const { return fillOrigin_; }
  // Out-of-range origins are logged and left unchanged.
  void setFillOrigin(int origin);
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool on) { fillClockwise_ = on; }
  float fillAmount() const { return fillAmount_; }
  // Clamped to [0, 1].
  void setFillAmount(float amount);
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool on) { preserveAspect_ = on; }

  // The visible part as a triangle fan in the rectangle's unit square ((0, 0) bottom left, (1, 1) top
  // right; the same numbers serve as texture coordinates). Empty when nothing shows. Simple and Sliced
  // images, and Filled ones at any amount, all come out as one fan: a quad, or the centre followed by
  // the swept outline for a radial fill.
  std::vector<Vec2> fillPolygon() const;

 private:
  std::string sprite_;
  std::uint32_t textureId_ = 0;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1.0f;
  bool preserveAspect_ = false;
};

}  // namespace engine::ui
