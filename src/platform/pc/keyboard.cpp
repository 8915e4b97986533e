// SPDX-License-Identifier: MIT
#include "platform/pc/keyboard.h"

#include <csignal>
#include <utility>

#include "platform/pc/unwinding.h"

namespace platform {

std::string keys::Extended(unsigned char scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

bool keys::IsExtended(const std::string& key) {
  return key.size() == 2 && key[0] == '\0';
}

bool IsBreak(const HostEvent& event) {
  if (event.kind == HostEvent::Kind::breakKey) return true;
  return event.kind == HostEvent::Kind::key && event.key.size() == 1 &&
         event.key[0] == keys::kCtrlC;
}

HostEvent Keyboard::Take(Deadline deadline) {
  if (kept_.empty()) return FromHost(deadline);
  HostEvent key = std::move(kept_.front());
  kept_.pop_front();
  return key;
}

void Keyboard::Keep(HostEvent event) {
  // With 15 keys kept, a further one is dropped and the older ones stay. An event without key
  // text, such as a passed deadline, is not queued.
  if (!event.key.empty() && kept_.size() < kKeptKeys) kept_.push_back(std::move(event));
}

void Keyboard::CheckForBreak() {
  if (host_.LookDue()) Keep(FromHost(kAtOnce));
}

WaitEnd Keyboard::WaitUntil(Deadline deadline, Watched watched) {
  for (;;) {
    HostEvent event = FromHost(deadline, watched);
    if (event.kind == HostEvent::Kind::ready) return WaitEnd::ready;
    if (event.kind == HostEvent::Kind::none) return WaitEnd::deadline;
    // A key does not end the wait, and since the deadline is absolute it does not lengthen it
    // either.
    Keep(std::move(event));
  }
}

HostEvent Keyboard::FromHost(Deadline deadline, Watched watched) {
  host_.Present(screen_, deadline != kAtOnce);
  for (;;) {
    HostEvent event = host_.NextEvent(deadline, watched);
    if (IsBreak(event)) {
      typing_.clear();
      throw BreakSignal{};
    }
    switch (event.kind) {
      case HostEvent::Kind::none:
      case HostEvent::Kind::ready:
        return event;
      case HostEvent::Kind::farewell:
        typing_.clear();
        throw FarewellRequest{};
      case HostEvent::Kind::terminate:
        throw ProgramExit{{}, event.signal};
      case HostEvent::Kind::hangUp:
        // The terminal is gone: the program ends as the line's hang-up
        // signal would end it.
        throw ProgramExit{{}, SIGHUP};
      case HostEvent::Kind::breakKey:  // taken above
      case HostEvent::Kind::key:
        if (!event.key.empty()) return event;
        break;
    }
  }
}

// Pasted text answers no single-key read: the whole paste is dropped, so that
// none of its letters acts as a choice.
HostEvent Keyboard::TakeTyped(Deadline deadline) {
  for (;;) {
    HostEvent event = Take(deadline);
    if (!event.pasted) return event;
  }
}

// Most polls of a listing find no key without asking: their answer is
// the empty text already made.
const std::string& Keyboard::Poll() {
  typing_.clear();
  if (kept_.empty() && !host_.LookDue()) {
    polled_.clear();
  } else {
    polled_ = TakeTyped(kAtOnce).key;
  }
  return polled_;
}

std::string Keyboard::Wait() {
  typing_.clear();
  return TakeTyped(kNoDeadline).key;
}

std::string Keyboard::WaitForEntry() {
  if (typing_.empty()) {
    HostEvent event = Take(kNoDeadline);
    const std::string& key = event.key;
    if (key != keys::Extended(keys::kScanF10) || softKey_.empty()) return key;
    // A copy, so F10 can be pressed again: loaded with "RUN", this call returns "R" and leaves
    // "UN" for the next two.
    typing_ = softKey_;
  }
  std::string key(1, typing_.front());
  typing_.erase(0, 1);
  return key;
}

void Keyboard::LoadSoftKey(const std::string& text) {
  softKey_ = text.substr(0, kSoftKeyLength);
}

}  // namespace platform
