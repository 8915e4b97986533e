/*
 * Keeps the one Pc that the free functions work on, set for the lifetime of a PcInUse. Reading a
 * clock or delaying also checks for a break, which may throw.
 */
#include "platform/pc.h"

#include <cassert>
#include <chrono>
#include <thread>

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
  if (current == nullptr) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return;
  }
  current->host.Present(current->screen, true);
  current->host.Sleep(milliseconds);
  current->keyboard.CheckForBreak();
}

PcInUse::PcInUse(Pc& pc) {
  current = &pc;
}

PcInUse::~PcInUse() {
  // Cleared, not set back to an earlier Pc, so these scopes must not nest.
  current = nullptr;
}

}  // namespace platform
