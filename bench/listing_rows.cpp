// SPDX-License-Identifier: MIT
#include "listing_rows.h"

#include <chrono>
#include <filesystem>

#include "listing_measures.h"
#include "median.h"
#include "saved_file_maker.h"
#include "support/temporary_directory.h"

namespace bench {

using testing_support::TemporaryDirectory;

namespace {

// An odd number, so that Median returns a sample that was measured, the fourth of seven in order,
// and not the mean of two.
constexpr int kRounds = 7;
// The goals are upper bounds on a ratio to the floor: 2.0 lets the view spend twice the floor's
// processor time.
constexpr double kViewGoal = 2.0;
constexpr double kCheckGoal = 1.5;
constexpr double kScriptedCheckGoal = 1.3;
// A listing into a pipe whose reader keeps up hardly waits for it.
constexpr double kWallOverProcessorGoal = 1.1;
// Peak memory stays flat however many games a file holds.
constexpr double kFlatMemoryGoal = 1.05;

// One listing of one file and the samples of every program that lists it.
struct Measured {
  std::string name;
  // The job holds only the path, so the file must stay in place until the last round has run.
  ListingJob job;
  double goal = 0;
  // The floor writing every line through a buffer, and each line as it is
  // made, are measured as well.
  bool otherFloorsToo = false;
  // One sample a round, in milliseconds except for the peak in KiB. The buffered and every-line
  // samples stay empty unless otherFloorsToo is set, and Median needs at least one sample, so
  // check the flag before using them.
  std::vector<double> tirvo, floor, floorBuffered, floorEveryLine, tirvoPeakKib;
};

// The result keeps its fraction: 1,234,567 ns become 1.234567 ms, where a cast to whole
// milliseconds would leave 1.
double Milliseconds(std::chrono::nanoseconds time) {
  return std::chrono::duration<double, std::milli>(time).count();
}

// The view and the check of a file of `games` games, written into `directory`.
std::vector<Measured> ListingsOf(const std::filesystem::path& directory, int games,
                                 const std::string& count, bool otherFloorsToo) {
  // Each size has a directory of its own because both files bear the same name.
  std::filesystem::create_directory(directory);
  const std::filesystem::path file = directory / "CHECK.DTA";
  WriteTenNumberGames(file, games);
  // The view stands at 0 and the check at 1; ListingRows picks them by these places for the
  // scripted check and the memory rows.
  std::vector<Measured> listings(2);
  listings[0].name = "View on the terminal, " + count + " games of 10";
  // No winning numbers: this is what makes the job a view. Both jobs read the same file.
  listings[0].job = {file, {}};
  listings[0].goal = kViewGoal;
  listings[1].name = "Check on the terminal, " + count + " games of 10, 20 winning numbers";
  listings[1].job = {file, TwentyWinningNumbers()};
  listings[1].goal = kCheckGoal;
  for (Measured& m : listings) m.otherFloorsToo = otherFloorsToo;
  return listings;
}

// Takes one sample from each program, back to back, so that a slow spell of the machine tends to
// strike them alike. The floor with its default way of writing, the shown lines, is the reference
// for the goals.
void SampleRound(Measured& m, const std::string& tirvo, const std::string& floor) {
  const Listing ours = MeasureTirvoListing(tirvo, m.job);
  m.tirvo.push_back(Milliseconds(ours.processorTime));
  m.tirvoPeakKib.push_back(static_cast<double>(ours.peakKib));
  m.floor.push_back(Milliseconds(MeasureFloorListing(floor, m.job).processorTime));
  if (m.otherFloorsToo) {
    m.floorBuffered.push_back(
        Milliseconds(MeasureFloorListing(floor, m.job, FloorWrites::buffered).processorTime));
    m.floorEveryLine.push_back(
        Milliseconds(MeasureFloorListing(floor, m.job, FloorWrites::everyLine).processorTime));
  }
}

TableRow FlatMemoryRow(const std::string& kind, const Measured& small, const Measured& large) {
  // Both figures are Tirvo's own: the large file takes the place of the measured value, the small
  // file that of the reference. Swapping the two would let growing memory pass as flat.
  const Comparison peak{Median(large.tirvoPeakKib), Median(small.tirvoPeakKib)};
  return {"Peak resident memory after the " + kind +
              " on the terminal, 1,000,000 games (reference: 100,000)",
          Fixed(peak.tirvo, 0) + " KiB",
          Fixed(peak.reference, 0) + " KiB",
          Fixed(peak.Ratio(), 2),
          "≤ " + Fixed(kFlatMemoryGoal, 2) + " × reference (flat)",
          Verdict(peak.Ratio() <= kFlatMemoryGoal)};
}

// A command's wall time over its processor time.
double WallOverProcessor(const CommandTimes& times) {
  // One side is turned into a floating-point duration first, since dividing two whole-number
  // durations would cut 1.1 down to 1.
  return std::chrono::duration<double>(times.wall) / times.processor;
}

// The check from a script: `tirvo --check=FILE NUMBER...` into a pipe,
// against the floor listing the same file to the same pipe; the processor
// time, and the wall time over it, each program's own.
std::vector<TableRow> ScriptedCheckRows(const std::filesystem::path& file, const std::string& tirvo,
                                        const std::string& floor) {
  // Element 0 of each list is the program to run. Both get the same file and the same numbers in
  // the same order, so only the option differs.
  std::vector<std::string> ours{tirvo, "--check=" + file.string()};
  std::vector<std::string> theirs{floor, file.string()};
  for (const std::string& number : TwentyWinningNumbers()) {
    ours.push_back(number);
    theirs.push_back(number);
  }
  std::vector<double> tirvoSamples, floorSamples, tirvoWaits, floorWaits;
  for (int round = 1; round <= kRounds; ++round) {
    Progress("the check from a script, Tirvo and the floor in turn, round " +
             std::to_string(round) + " of " + std::to_string(kRounds));
    // The two commands take turns within a round instead of running in two blocks, which spreads
    // any drift of the machine over both.
    const CommandTimes ourTimes = TimesOfCommand(ours);
    const CommandTimes theirTimes = TimesOfCommand(theirs);
    tirvoSamples.push_back(Milliseconds(ourTimes.processor));
    floorSamples.push_back(Milliseconds(theirTimes.processor));
    // The ratio is taken within each run and its median later, so wall and processor time always
    // come from the same run.
    tirvoWaits.push_back(WallOverProcessor(ourTimes));
    floorWaits.push_back(WallOverProcessor(theirTimes));
  }
  const std::string measure =
      "Check from a script (--check into a pipe), 1,000,000 games of 10, 20 winning numbers: ";
  const double wait = Median(tirvoWaits);
  // The first row is judged against the floor. In the second, the floor's own ratio is shown
  // beside Tirvo's but the verdict rests on Tirvo's alone, so the ratio column stays empty.
  return {Compared(measure + "processor time against the floor",
                   {Median(tirvoSamples), Median(floorSamples)}, 2, " ms", kScriptedCheckGoal),
          {measure + "wall time over processor time, each program's own", Fixed(wait, 2),
           Fixed(Median(floorWaits), 2), "", "≤ " + Fixed(kWallOverProcessorGoal, 2),
           Verdict(wait <= kWallOverProcessorGoal)}};
}

}  // namespace

std::vector<TableRow> ListingRows(const std::string& tirvo, const std::string& floor) {
  Progress("the view and the check on the terminal: writing files of 100,000 and 1,000,000 games");
  // The files are read until the scripted check at the end, so the directory has to live as long
  // as this function.
  TemporaryDirectory directory;
  // Only the small files are also measured with the other two ways of writing.
  std::vector<Measured> small = ListingsOf(directory.Path() / "small", 100'000, "100,000", true);
  std::vector<Measured> large =
      ListingsOf(directory.Path() / "large", 1'000'000, "1,000,000", false);
  // The rounds are the outer loop: every listing is sampled once before any is sampled again, so
  // the seven samples of one listing lie spread over the whole run.
  for (int round = 1; round <= kRounds; ++round) {
    Progress("the view and the check on the terminal, Tirvo and the floor in turn, round " +
             std::to_string(round) + " of " + std::to_string(kRounds));
    // Pointers, because the samples must land in the two vectors themselves and not in copies of
    // them.
    for (std::vector<Measured>* listings : {&small, &large}) {
      for (Measured& m : *listings) SampleRound(m, tirvo, floor);
    }
  }
  std::vector<TableRow> rows;
  for (const std::vector<Measured>* listings : {&small, &large}) {
    for (const Measured& m : *listings) {
      rows.push_back(Compared(m.name + ": processor time against the floor",
                              {Median(m.tirvo), Median(m.floor)}, 2, " ms", m.goal));
    }
  }
  // Only `small` has samples of these floors; going over `large` here would hand Median empty
  // sets.
  for (const Measured& m : small) {
    const auto against = [&](const std::string& floorName, const std::vector<double>& samples) {
      const Comparison c{Median(m.tirvo), Median(samples)};
      // These rows inform only: goal and verdict stay empty.
      rows.push_back({m.name + ": against the floor " + floorName, Fixed(c.tirvo, 2) + " ms",
                      Fixed(c.reference, 2) + " ms", Fixed(c.Ratio(), 2), "", ""});
    };
    against("writing every line through a 64 KiB buffer", m.floorBuffered);
    against("writing each line as it is made", m.floorEveryLine);
  }
  const std::vector<TableRow> scripted = ScriptedCheckRows(large[1].job.file, tirvo, floor);
  rows.insert(rows.end(), scripted.begin(), scripted.end());
  // Views are paired with views and checks with checks, so that the number of games is the only
  // difference between the two peaks.
  rows.push_back(FlatMemoryRow("view", small[0], large[0]));
  rows.push_back(FlatMemoryRow("check", small[1], large[1]));
  return rows;
}

}  // namespace bench
