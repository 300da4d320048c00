/*
 * Starts one endless punch on the object's scale and keeps its handle in `tween`.
 */
#include "frontend/UIScale.h"

#include "engine/tween/LoopType.h"
#include "engine/tween/Tween.h"

namespace frontend {

void UIScale::start() {
  tween = engine::Tween::punchScale(transform(), engine::Vec3(0.02f), 1.3f, 2.0f, 1.0f)
              .setLoops(-1, engine::LoopType::Restart);
}

}  // namespace frontend
