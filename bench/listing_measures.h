// SPDX-License-Identifier: MIT
#pragma once
// The view and the check of a saved numbers file as a player meets them:
// the program on a pseudo-terminal, listing to the screen, and the processor
// time it spends from the key that starts the listing to the listing's last
// screen. The floor program is measured the same way on the same terminal.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// A saved file and what to do with it: with no winning numbers, the view;
// with them, the check against them, as typed.
struct ListingJob {
  std::filesystem::path file;
  std::vector<std::string> winning;
};

struct Listing {
  std::chrono::nanoseconds processorTime;
  long peakKib;            // peak resident memory at the listing's end
  std::string lastScreen;  // rows as UTF-8 lines, once the listing stands
};

// Tirvo, from its main menu: "v" or "c", the file's name, the winning
// numbers and "y" for the check, then "s" for the screen.
Listing MeasureTirvoListing(const std::string& tirvo, const ListingJob& job);
// How the floor program writes to its terminal: what the terminal can still
// show, every 100 ms (the floor of a listing on a terminal), every line
// through a 64 KiB buffer, or each line as it is made.
enum class FloorWrites { buffered, shownLines, everyLine };
// The floor program (bench/floor_listing.cpp), started on the file and the
// winning numbers, then Enter.
Listing MeasureFloorListing(const std::string& floor, const ListingJob& job,
                            FloorWrites writes = FloorWrites::shownLines);

// The processor time of `arguments` run with standard output into a pipe
// that is read and thrown away, and no terminal: a listing from a script;
// and the wall time from its start to its end, which exceeds the processor
// time by what the command waited for its reader.
struct CommandTimes {
  std::chrono::nanoseconds processor;
  std::chrono::nanoseconds wall;
};
CommandTimes TimesOfCommand(const std::vector<std::string>& arguments);

// The listing's rows of a last screen: from the row of "Pick" to the last
// row that holds anything, each without its trailing blanks.
std::vector<std::string> ListedRows(const std::string& screen);

}  // namespace bench
