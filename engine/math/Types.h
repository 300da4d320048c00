#pragma once

// The engine's value types. Everything is GLM underneath; the aliases keep game code independent of the
// library's spelling. Coordinates are left-handed (+x right, +y up, +z forward); see MathUtil.h.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/Color.h"

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

}  // namespace engine
