#include "platform/pc.h"

#include <cassert>

namespace platform {

namespace {
Pc* current = nullptr;
}

Pc& ThePc() {
  assert(current != nullptr);
  return *current;
}

PcInUse::PcInUse(Pc& pc) { current = &pc; }

PcInUse::~PcInUse() { current = nullptr; }

}  // namespace platform
