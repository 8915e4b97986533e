// SPDX-License-Identifier: MIT
#include "platform/terminal/key_stream.h"

#include <utility>

#include "platform/pc/keyboard.h"
#include "platform/terminal/terminal_keys.h"

namespace platform {

namespace {

// A pasted key as a line entry may type it; none for what it drops.
std::optional<HostEvent> Pasted(const HostEvent& event) {
  if (event.kind != HostEvent::Kind::key || event.key.size() != 1) return std::nullopt;
  char character = event.key[0];
  if (character == keys::kEnter || character == '\t') character = ' ';
  const auto code = static_cast<unsigned char>(character);
  if (code < ' ' || code == 127) return std::nullopt;
  return HostEvent{HostEvent::Kind::key, std::string(1, character), 0, true};
}

}  // namespace

KeyStream::KeyStream(std::string mouseKey, bool c1Controls)
    : mouseKey_(std::move(mouseKey)), c1Controls_(c1Controls) {}

// What get_wch answered, then the time: in the order of the read itself.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
void KeyStream::Take(int status, wint_t key, long long now) {
  if (inPaste_ && quietSince_ && now - *quietSince_ >= kPasteGap) inPaste_ = false;
  quietSince_.reset();
  if (sequence_) {
    const bool taken = sequence_->Take(status, key);
    if (!taken || sequence_->Whole()) EndSequence();
    if (taken) return;
  }
  if (status != KEY_CODE_YES && key == static_cast<wint_t>(keys::kEscape)) {
    Begin(KeySequence());
  } else if (c1Controls_ && IsC1Control(status, key)) {
    Begin(KeySequence::OfC1Control(key));
  } else if (status == KEY_CODE_YES && key == KEY_MOUSE) {
    Begin(KeySequence(mouseKey_));
  } else if (!inPaste_ && IsSuspendKey(status, key)) {
    suspension_ = true;
  } else {
    Deliver(DecodeKey(status, key));
  }
}

void KeyStream::Quiet(long long now) {
  if (sequence_) EndSequence();
  if (!quietSince_) quietSince_ = now;
}

// A control whose 7-bit form is Esc and one key is whole as it begins.
void KeyStream::Begin(KeySequence sequence) {
  sequence_ = std::move(sequence);
  if (sequence_->Whole()) EndSequence();
}

void KeyStream::EndSequence() {
  KeySequence::Meaning meaning = sequence_->Means();
  const std::optional<HostEvent> afterEscape = sequence_->KeyAfterEscape();
  sequence_.reset();
  // Pasted, a control sequence is a control function like any other and is
  // dropped, and so is an Esc; only the paste's end means something.
  if (inPaste_) {
    if (meaning.kind == KeySequence::Meaning::Kind::pasteEnd) inPaste_ = false;
    Deliver(afterEscape);
    return;
  }
  switch (meaning.kind) {
    case KeySequence::Meaning::Kind::pasteStart:
      inPaste_ = true;
      break;
    case KeySequence::Meaning::Kind::pasteEnd:
      inPaste_ = false;
      break;
    case KeySequence::Meaning::Kind::keys:
      for (const HostEvent& event : meaning.keys) Deliver(event);
      break;
  }
}

void KeyStream::Deliver(const std::optional<HostEvent>& event) {
  if (!event) return;
  if (!inPaste_) {
    events_.push_back(*event);
  } else if (std::optional<HostEvent> pasted = Pasted(*event)) {
    events_.push_back(std::move(*pasted));
  }
}

bool KeyStream::TakeSuspension() {
  return std::exchange(suspension_, false);
}

std::optional<HostEvent> KeyStream::Next() {
  if (events_.empty()) return std::nullopt;
  HostEvent event = std::move(events_.front());
  events_.pop_front();
  return event;
}

}  // namespace platform
