/*
 * Starts one endless relative turn and keeps its handle in `tween`. `direction` and `time` are
 * read once here, so later changes do not reach the running spin.
 */
#include "frontend/UIRotate.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/Tween.h"

namespace frontend {

void UIRotate::start() {
  const float degrees = direction == DirectionEnum::left ? 359.999f : -359.999f;
  tween = engine::Tween::rotateAroundLocal(transform(), engine::Vec3(0.0f, 1.0f, 0.0f), degrees, time)
              .setEase(engine::Ease::Linear)
              .setLoops(-1, engine::LoopType::Incremental)
              .setPauseWhileInactive(true);
}

}  // namespace frontend
