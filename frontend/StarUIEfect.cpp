/*
 * Publishes the star that started last through Instance, withdraws it on destruction, and punches
 * its own transform on request.
 */
#include "frontend/StarUIEfect.h"

#include "engine/tween/Tween.h"

namespace frontend {

StarUIEfect* StarUIEfect::Instance = nullptr;

void StarUIEfect::start() {
  Instance = this;
}

void StarUIEfect::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void StarUIEfect::starAnim() {
  engine::Tween::punchScale(transform(), engine::Vec3(0.07f), 0.55f, 10.0f, 1.0f);
}

}  // namespace frontend
