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

TimeOfDay ReadClock() {
  Pc& pc = ThePc();
  pc.keyboard.CheckForBreak();
  return pc.host.Now();
}

long long ReadSteadyClock() {
  Pc& pc = ThePc();
  pc.keyboard.CheckForBreak();
  return pc.host.SteadyHundredths();
}

void StepBoundary() {
  if (current != nullptr) current->keyboard.CheckForBreak();
}

void Delay(int milliseconds) {
  Pc& pc = ThePc();
  pc.host.Present(pc.screen, true);
  pc.host.Sleep(milliseconds);
  pc.keyboard.CheckForBreak();
}

PcInUse::PcInUse(Pc& pc) {
  current = &pc;
}

PcInUse::~PcInUse() {
  current = nullptr;
}

}  // namespace platform
