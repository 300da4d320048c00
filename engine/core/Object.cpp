/*
 * Gives objects increasing ids and a life token that destruction nulls.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
std::uint64_t nextId = 1;
}

Object::Object() : token_(std::make_shared<Object*>(this)), id_(nextId++) {}

Object::~Object() {
  if (token_) *token_ = nullptr;
}

}  // namespace engine
