// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <string>
#include <vector>

#include "check/saved_file_fixtures.h"
#include "platform/files/system_calls.h"
#include "support/session.h"

namespace {

using check_testing::kReferenceGame;
using check_testing::SavedFile;
using check_testing::WriteFile;
using testing_support::Enter;
using testing_support::ExpectRows;
using testing_support::KeyPress;
using testing_support::Keys;
using testing_support::Session;
using testing_support::Sound;

// The first read of the file succeeds; the disk refuses every later one.
int readsLeft = 0;
// Takes the place of the system's read. The counter must be set before each use; it goes on below
// zero, so once it is used up every later read fails too.
ssize_t FailingAfterFirstRead(int fd, void* bytes, std::size_t count) {
  if (readsLeft-- > 0) return ::read(fd, bytes, count);
  errno = EIO;
  return -1;
}
// The same, memory running out at the later reads.
ssize_t OutOfMemoryAfterFirstRead(int fd, void* bytes, std::size_t count) {
  if (readsLeft-- > 0) return ::read(fd, bytes, count);
  throw std::bad_alloc();
}

// Runs both dialogues against both faults, each pair in a new session. The fault has to strike in
// the middle of the listing, after some games were shown.
TEST(UnreadableSavedFile, IsSaidAfterWhatWasListedAndTheDialogueEnds) {
  // More games than the first block read of the file holds.
  const std::string file = SavedFile(49, 6, std::vector<std::string>(5000, kReferenceGame));
  struct Case {
    const char* choice;
    Keys keys;
  };
  // The check is given one winning number, 12, and both cases end with "s" for output on the
  // screen.
  const Case cases[] = {
      {"view", {"v", "big.dta", Enter, "s"}},
      {"check", {"c", "big.dta", Enter, "12", Enter, Enter, "y", "s"}},
  };
  struct Fault {
    ssize_t (*read)(int, void*, std::size_t);
    const char* message;
  };
  const Fault faults[] = {
      {FailingAfterFirstRead, R"(
Cannot read big.dta: the disk reported an error. Press any key.                 |
)"},
      {OutOfMemoryAfterFirstRead, R"(
Cannot read big.dta: there is not enough memory. Press any key.                 |
)"},
  };
  for (const Case& c : cases) {
    for (const Fault& fault : faults) {
      SCOPED_TRACE(testing::Message() << c.choice << ": " << fault.message);
      Session session;
      WriteFile(session.Directory() / "big.dta", file);
      {
        // The fault is confined to this block: the session and its file are made before it, and
        // the steps after it run with the ordinary calls again.
        platform::ScopedSystemCalls failing;
        readsLeft = 1;
        failing.Calls().read = fault.read;
        session.Press(c.keys);
      }
      ASSERT_FALSE(session.Left());
      // Only the last sound is compared, since the listing may have made others before the
      // message.
      EXPECT_EQ(session.Host().TakeSounds().back(), (Sound{0, 0}));
      ExpectRows(session, 25, fault.message);
      // Any key must lead back to the menu, known here by its row 10, and not to the repeat
      // choices or the closing prompt.
      session.Press({"x"});
      ExpectRows(session, 10, R"(
║                            <G>enerate new numbers                            ║|
)");
    }
  }
}

// The message is a "press any key": Enter, a blank, Esc and an arrow end it
// as a letter does.
TEST(UnreadableSavedFile, TheMessageTakesAnyKey) {
  const std::string file = SavedFile(49, 6, std::vector<std::string>(5000, kReferenceGame));
  // Every key gets its own session, because the first one pressed already ends the message.
  for (const KeyPress& key : testing_support::kKeysNoLetterNorDigit) {
    SCOPED_TRACE(testing_support::Name(key));
    Session session;
    WriteFile(session.Directory() / "big.dta", file);
    {
      platform::ScopedSystemCalls failing;
      readsLeft = 1;
      failing.Calls().read = FailingAfterFirstRead;
      session.Press({"v", "big.dta", Enter, "s"});
    }
    ExpectRows(session, 25, R"(
Cannot read big.dta: the disk reported an error. Press any key.                 |
)");
    // Pressed alone and after the message was seen, so the return to the menu is the work of this
    // key.
    session.Press({key});
    ExpectRows(session, 10, R"(
║                            <G>enerate new numbers                            ║|
)");
  }
}

}  // namespace
