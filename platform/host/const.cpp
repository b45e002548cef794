/*
 * Builds the one Const on first use and shares it read-only.
 */
#include "platform/host/const.h"

namespace AndroidInvoke {

const Const& Const::Instance() {
  static const Const instance;
  return instance;
}

}  // namespace AndroidInvoke
