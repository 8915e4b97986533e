// SPDX-License-Identifier: MIT
#pragma once
// What a player's terminal sees of a program: start-up time, bytes, idle
// processor time and peak memory, each from one run on a pseudo-terminal.

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The start screen, once the output has been quiet for kQuiet.
struct StartScreen {
  std::chrono::nanoseconds startUp;  // exec to the last bytes that changed the screen
  std::size_t bytes;                 // everything written until then and while quiet
  std::string text;                  // the screen rebuilt from the bytes, one line per row
  bool yellowOnBlue;                 // every cell blue, every glyph bright yellow
  long peakKib;                      // peak resident memory at that moment
};

// Runs `program` until its start screen stands, then types `leaveKeys`.
StartScreen MeasureStartScreen(const std::string& program, const std::string& leaveKeys);

// The typical run: "g", 49, 1, 6, n, n, n, `games` games, the screen, a key,
// "s", Enter, "q", "e", each typed once its screen stands.
struct TypicalRun {
  std::size_t bytes;         // all Tirvo wrote, from start to exit
  std::size_t listingBytes;  // from the device question to "Done. Press any key"
  long peakKib;              // peak resident memory before the last key
  std::string savedFile;     // the TIRVO.DTA it left
};
TypicalRun RunTypicalRun(const std::string& tirvo, int games);

// Processor time per second of waiting, in milliseconds, while the typical
// run waits kIdle at each place.
struct Idle {
  double menu;
  double lowestNumber;
  double device;
  double pause;
};
Idle MeasureIdle(const std::string& tirvo);
// The same while a printed listing waits for an `lp` that takes its time.
double MeasureIdleWhileLpWorks(const std::string& tirvo);

// A key typed at a line entry and its echo: single digits, each followed,
// once it shows, by a backspace that takes it back.
struct KeyEcho {
  double latencyMilliseconds;          // median, from the write of a digit to its echo
  double processorMicrosecondsPerKey;  // over the whole burst, backspaces included
};
// Tirvo at the highest-number question of "g".
KeyEcho MeasureKeyEcho(const std::string& tirvo, int digits);
// The bare echo program, from its first screen.
KeyEcho MeasureReferenceKeyEcho(const std::string& reference, int digits);

// Resident memory of Tirvo at the main menu, by the mappings of its address
// space: the binary, heap, libraries, stack, anonymous and the rest.
struct MemoryBreakdown {
  std::vector<std::pair<std::string, long>> kibByMapping;
  long totalKib = 0;
  bool cxxRuntimeShared = false;  // libstdc++.so is mapped
  std::string binary;
};
MemoryBreakdown MeasureMenuMemory(const std::string& tirvo);

// True when `text` (rows as UTF-8 lines) is the tests' golden start screen.
bool IsTheStartScreen(const std::string& text);

}  // namespace bench
