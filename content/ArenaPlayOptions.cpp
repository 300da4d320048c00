/*
 * Keeps one mutable set of options, created on first use.
 */
#include "content/ArenaPlayOptions.h"

namespace content {

ArenaPlayOptions& ArenaPlayOptions::current() {
  static ArenaPlayOptions options;
  return options;
}

}  // namespace content
