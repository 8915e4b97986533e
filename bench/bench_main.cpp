// SPDX-License-Identifier: MIT
// `make bench`: every measure, each the median of repeated runs, with the
// comparisons run side by side, and one table of the results.

#include <benchmark/benchmark.h>

#include <array>
#include <iostream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "listing_rows.h"
#include "median.h"
#include "report_table.h"
#include "terminal_measures.h"

namespace bench {

namespace {

// Runs every measure and prints the results as one table, with a verdict where a row has a goal.
// main takes the terminal measures first, collecting raw samples in TerminalSamples and turning
// them into medians only when the rows are built; then Google Benchmark runs the in-process ones,
// whose results MedianCollector keeps by name for GoalRows and InProcessRows to look up. The two
// halves fail differently: an exception while sampling, such as for a wrong start screen, ends the
// program before the table, while a failed benchmark only loses the rows that need it.
constexpr int kStartUpRounds = 31;
constexpr int kTypicalRuns = 5;
constexpr int kIdleRuns = 3;
constexpr int kEchoRuns = 5;
constexpr int kEchoDigits = 100;

double Milliseconds(std::chrono::nanoseconds time) {
  return std::chrono::duration<double, std::milli>(time).count();
}

// Why a run has no figure, or empty where it has one: Google Benchmark 1.8
// calls a run that failed skipped, with a message; before, an error.
template <typename BenchmarkRun>
std::string FailureOf(const BenchmarkRun& run) {
  // Decided at compile time: the branch naming fields the library in use lacks is never
  // instantiated, which works only because the run's type is a template parameter.
  if constexpr (requires { run.skip_message; }) {
    if (!run.skipped) return "";
    // Callers take an empty string for success, so a skipped run without a message still needs
    // some text.
    return run.skip_message.empty() ? "skipped" : run.skip_message;
  } else {
    return run.error_occurred ? run.error_message : "";
  }
}

// Medians of the Google Benchmark runs, by name.
class MedianCollector : public benchmark::BenchmarkReporter {
 public:
  struct Figure {
    double cpuMilliseconds = 0;
    double realMilliseconds = 0;
    // Once set it stays: Find turns the name down even if another repetition brought figures.
    std::string error;
  };

  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // The bare name, without the suffixes the library adds for settings: ViewLargeFile, not
      // ViewLargeFile/iterations:1/repeats:7. The names passed to Find must be of this form.
      const std::string& name = run.run_name.function_name;
      // A benchmark with repetitions brings several aggregates, of which only the median is kept.
      // One run once, as ViewEmptyLines is, brings no aggregates, so its single run is the figure.
      if (std::string failure = FailureOf(run); !failure.empty()) {
        figures[name].error = failure;
      } else if (run.aggregate_name == "median" ||
                 (run.run_type == Run::RT_Iteration && run.repetitions <= 1)) {
        Progress(name + " done");
        // Time per iteration in the unit the benchmark was registered with, so these are
        // milliseconds only for benchmarks set to kMillisecond.
        figures[name].cpuMilliseconds = run.GetAdjustedCPUTime();
        figures[name].realMilliseconds = run.GetAdjustedRealTime();
      }
    }
  }

  // The figure of `name`, or null (and a word on the progress) when it has none.
  const Figure* Find(const std::string& name) const {
    auto found = figures.find(name);
    if (found == figures.end()) {
      Progress(name + " left out: no result");
      return nullptr;
    }
    if (!found->second.error.empty()) {
      Progress(name + " left out: " + found->second.error);
      return nullptr;
    }
    return &found->second;
  }

  std::map<std::string, Figure> figures;
};

void RequireStartScreen(const StartScreen& screen, const std::string& program) {
  // Text and colours must both be right. A program that stopped at some other screen would give a
  // start-up time and byte count that mean nothing, so the whole bench ends here.
  if (!IsTheStartScreen(screen.text) || !screen.yellowOnBlue) {
    throw std::runtime_error(program + " did not show the start screen:\n" + screen.text);
  }
}

// A binary of Tirvo; the two differ only in how the C++ runtime is linked.
struct Build {
  const char* name;
  const char* path;
};
// Where the runtime's linking matters, both are measured, in turn with the reference.
const Build kBuilds[] = {{"installed build (C++ runtime linked in)", TIRVO_INSTALLED},
                         {"Debian package build (shared C++ runtime)", TIRVO_PACKAGED}};
// A reference, not a copy: SampleTypicalRuns recognises the installed build by its address.
const Build& kInstalled = kBuilds[0];
constexpr std::size_t kBuildCount = std::size(kBuilds);

// The samples of the measures taken of each build and of the reference.
struct ComparedSamples {
  // One vector for each measure, so that AddPerBuild can pick the same measure from a build and
  // from the reference by a pointer to member. Start-up and bytes get 31 samples each, echo and
  // keyProcessor 5; peakKib gets 5 for a build and 31 for the reference.
  std::vector<double> startUp, bytes, peakKib, echo, keyProcessor;
};

// Every sample of the runs on the pseudo-terminal; those without a build are
// of the installed build.
struct TerminalSamples {
  std::array<ComparedSamples, kBuildCount> builds;
  ComparedSamples reference;
  std::vector<double> typicalBytes, hundredListingBytes;
  std::vector<double> idleMenu, idleLowestNumber, idleDevice, idlePause, idlePrinter;
};

double Number(std::size_t value) {
  return static_cast<double>(value);
}

void AddStartScreen(ComparedSamples& samples, const StartScreen& screen) {
  samples.startUp.push_back(Milliseconds(screen.startUp));
  samples.bytes.push_back(Number(screen.bytes));
}

void AddKeyEcho(ComparedSamples& samples, const KeyEcho& echo) {
  samples.echo.push_back(echo.latencyMilliseconds);
  samples.keyProcessor.push_back(echo.processorMicrosecondsPerKey);
}

void SampleStartScreens(TerminalSamples& samples) {
  Progress("start-up, both builds and the reference in turn");
  // Every round measures all three programs, so a machine that slows down or speeds up meanwhile
  // affects them alike instead of favouring one.
  for (int i = 0; i < kStartUpRounds; ++i) {
    for (std::size_t b = 0; b < kBuildCount; ++b) {
      const StartScreen tirvo = MeasureStartScreen(kBuilds[b].path, "e");
      RequireStartScreen(tirvo, std::string("Tirvo, ") + kBuilds[b].name + ",");
      AddStartScreen(samples.builds[b], tirvo);
    }
    const StartScreen reference = MeasureStartScreen(TIRVO_REFERENCE, "q");
    RequireStartScreen(reference, "the reference");
    AddStartScreen(samples.reference, reference);
    // The reference has no typical run here; its peak at the start screen is what the builds'
    // typical runs are set against.
    samples.reference.peakKib.push_back(static_cast<double>(reference.peakKib));
  }
}

void SampleTypicalRuns(TerminalSamples& samples) {
  Progress("the typical run of both builds and the 100-game listing");
  for (int i = 0; i < kTypicalRuns; ++i) {
    for (std::size_t b = 0; b < kBuildCount; ++b) {
      const TypicalRun typical = RunTypicalRun(kBuilds[b].path, 10);
      samples.builds[b].peakKib.push_back(static_cast<double>(typical.peakKib));
      // Peak memory is kept for both builds, bytes to the terminal for the installed one only, so
      // typicalBytes ends with 5 samples, not 10.
      if (&kBuilds[b] == &kInstalled) samples.typicalBytes.push_back(Number(typical.bytes));
    }
    const TypicalRun hundred = RunTypicalRun(kInstalled.path, 100);
    samples.hundredListingBytes.push_back(Number(hundred.listingBytes));
  }
}

void SampleIdleTime(TerminalSamples& samples) {
  Progress("idle processor time, 5 s at each of five places");
  for (int i = 0; i < kIdleRuns; ++i) {
    // One call covers four places and the wait for lp needs its own. At 5 s a place, three rounds
    // come to 75 s of waiting.
    const Idle idle = MeasureIdle(kInstalled.path);
    samples.idleMenu.push_back(idle.menu);
    samples.idleLowestNumber.push_back(idle.lowestNumber);
    samples.idleDevice.push_back(idle.device);
    samples.idlePause.push_back(idle.pause);
    samples.idlePrinter.push_back(MeasureIdleWhileLpWorks(kInstalled.path));
  }
}

void SampleKeyEcho(TerminalSamples& samples) {
  Progress("key to echo at a line entry, both builds and the bare echo program in turn");
  for (int i = 0; i < kEchoRuns; ++i) {
    for (std::size_t b = 0; b < kBuildCount; ++b) {
      AddKeyEcho(samples.builds[b], MeasureKeyEcho(kBuilds[b].path, kEchoDigits));
    }
    AddKeyEcho(samples.reference, MeasureReferenceKeyEcho(TIRVO_REFERENCE_ECHO, kEchoDigits));
  }
}

TableRow IdleRow(const std::string& place, const std::vector<double>& samples) {
  // The verdict goes by the median itself, not the three decimals shown, and exactly 1 ms/s misses
  // the goal.
  const double value = Median(samples);
  return {"Idle processor time: " + place,
          Fixed(value, 3) + " ms/s",
          "",
          "",
          "< 1 ms/s",
          Verdict(value < 1)};
}

// One row for each build, each against the same reference.
void AddPerBuild(std::vector<TableRow>& rows, const TerminalSamples& s, const std::string& measure,
                 std::vector<double> ComparedSamples::*samples, int decimals,
                 const std::string& unit, double goal) {
  const double reference = Median(s.reference.*samples);
  for (std::size_t b = 0; b < kBuildCount; ++b) {
    rows.push_back(Compared(measure + ", " + kBuilds[b].name,
                            {Median(s.builds[b].*samples), reference}, decimals, unit, goal));
  }
}

// The installed build against the reference; the package's build loads the
// shared C++ runtime at every start, which no ratio to a plain C program
// can take in.
void AddStartUp(std::vector<TableRow>& rows, const TerminalSamples& s) {
  const std::string measure = "Start-up to the complete start screen, ";
  const double reference = Median(s.reference.startUp);
  // s.builds follows kBuilds: the installed build, then the package's.
  rows.push_back(Compared(measure + kInstalled.name, {Median(s.builds[0].startUp), reference}, 2,
                          " ms", 1.15));
  const Comparison packaged{Median(s.builds[1].startUp), reference};
  // Written out by hand because Compared takes a goal to judge by and this row has none: it shows
  // the ratio, and a dash for the verdict.
  rows.push_back({measure + kBuilds[1].name, Fixed(packaged.tirvo, 2) + " ms",
                  Fixed(reference, 2) + " ms", Fixed(packaged.Ratio(), 2),
                  "bounded by loading the shared C++ runtime", "—"});
}

std::vector<TableRow> TerminalRows() {
  // All sampling comes before the first row, as each median needs its vector filled. The samplers
  // write to different vectors, so none depends on another's results.
  TerminalSamples s;
  SampleStartScreens(s);
  SampleTypicalRuns(s);
  SampleIdleTime(s);
  SampleKeyEcho(s);
  std::vector<TableRow> rows;
  AddStartUp(rows, s);
  AddPerBuild(rows, s, "Bytes to the terminal: start screen", &ComparedSamples::bytes, 0, " B",
              1.1);
  rows.push_back(
      Alone("Bytes to the terminal: typical run", Fixed(Median(s.typicalBytes), 0) + " B"));
  rows.push_back(Alone("Bytes to the terminal: 100-game listing",
                       Fixed(Median(s.hundredListingBytes), 0) + " B"));
  rows.push_back(IdleRow("main menu", s.idleMenu));
  rows.push_back(IdleRow("lowest-number question", s.idleLowestNumber));
  rows.push_back(IdleRow("device question", s.idleDevice));
  rows.push_back(IdleRow("pause", s.idlePause));
  rows.push_back(IdleRow("waiting for lp", s.idlePrinter));
  AddPerBuild(rows, s, "Peak resident memory: typical run", &ComparedSamples::peakKib, 0, " KiB",
              1.15);
  AddPerBuild(rows, s, "Key to echo at a line entry, median latency", &ComparedSamples::echo, 3,
              " ms", 1.25);
  AddPerBuild(rows, s, "Key to echo at a line entry, processor time per key",
              &ComparedSamples::keyProcessor, 1, " µs", 1.5);
  const std::vector<TableRow> listings = ListingRows(kInstalled.path, TIRVO_FLOOR_LISTING);
  rows.insert(rows.end(), listings.begin(), listings.end());
  return rows;
}

std::vector<TableRow> InProcessRows(const MedianCollector& collector) {
  struct Figure {
    const char* name;
    const char* measure;
    // True shows elapsed time, sleeps included; false shows processor time, which leaves them out.
    bool wallTime;
  };
  const Figure figures[] = {
      {"GenerateHundredGames/6_of_49_stepped", "100 games of 6 of 49, processor time", false},
      {"GenerateHundredGames/10_of_80_stepped", "100 games of 10 of 80, processor time", false},
      {"GenerateHundredGames/1_of_100_stepped", "100 games of pick 1 of 100, processor time",
       false},
      {"GenerateHundredGames/6_of_49_real", "100 games of 6 of 49, wall time, real clock", true},
      {"GenerateHundredGames/10_of_80_real", "100 games of 10 of 80, wall time, real clock", true},
      {"GenerateHundredGames/1_of_100_real", "100 games of pick 1 of 100, wall time, real clock",
       true},
      {"CheckHundredGames", "Check in process: 100 games of 10 against 20 numbers, processor time",
       false},
  };
  std::vector<TableRow> rows;
  for (const Figure& figure : figures) {
    const MedianCollector::Figure* f = collector.Find(figure.name);
    // A benchmark filtered out on the command line, or failed, costs its own row only; Find has
    // already said so.
    if (f == nullptr) continue;
    const double value = figure.wallTime ? f->realMilliseconds : f->cpuMilliseconds;
    rows.push_back(Alone(figure.measure, Fixed(value, 3) + " ms"));
  }
  return rows;
}

// Processor time of one benchmark against another's, side by side.
void AddCompared(std::vector<TableRow>& rows, const MedianCollector& collector,
                 const std::string& measure, const char* name, const char* reference, double goal) {
  // Both are looked up before either is tested, so the progress names each one that is missing.
  const MedianCollector::Figure* f = collector.Find(name);
  const MedianCollector::Figure* r = collector.Find(reference);
  if (f == nullptr || r == nullptr) return;
  rows.push_back(Compared(measure, {f->cpuMilliseconds, r->cpuMilliseconds}, 3, " ms", goal));
}

std::vector<TableRow> GoalRows(const MedianCollector& collector) {
  std::vector<TableRow> rows;
  // Ten times the games would take ten times the processor time if the cost were purely
  // proportional; the goal of 15 leaves room for half as much again.
  AddCompared(rows, collector, "Real clock: 100 games of 6 of 49 against 10, processor time",
              "GenerateOnRealClock/100_games", "GenerateOnRealClock/10_games", 15);
  if (const MedianCollector::Figure* f = collector.Find("ExhaustedSearch")) {
    // Both times are in the same unit, so it cancels: 50 ms of processor time in 2,000 ms of wall
    // time is 0.025, shown as 2.5 % and within the goal.
    const double share = f->cpuMilliseconds / f->realMilliseconds;
    rows.push_back(
        {"Search that finds no further game (1 to 2, two numbers, repeats): "
         "processor time / wall time",
         Fixed(100 * share, 1) + " % of a core", Fixed(f->realMilliseconds / 1000, 2) + " s wall",
         "", "≤ 5 % of a core", Verdict(share <= 0.05)});
  }
  // This row and the next share one floor, the plain loop over an equally large file; if that loop
  // fails, both are left out.
  AddCompared(rows, collector,
              "View in process: 100,000 games of 10, processor time against a plain loop",
              "ViewLargeFile", "PlainLoopLargeFile", 4);
  AddCompared(rows, collector,
              "Check in process: 100,000 games of 10 against 20 numbers, processor time against a "
              "plain loop",
              "CheckLargeFile", "PlainLoopLargeFile", 5);
  // Judged by wall time from a single run, since this benchmark is registered without repetitions.
  if (const MedianCollector::Figure* f = collector.Find("ViewEmptyLines")) {
    const double seconds = f->realMilliseconds / 1000;
    rows.push_back({"View in process: 100 MB of empty lines, wall time", Fixed(seconds, 2) + " s",
                    "", "", "≤ 2 s", Verdict(seconds <= 2)});
  }
  return rows;
}

void PrintMemoryBreakdown(const Build& build, const MemoryBreakdown& memory) {
  std::cout << "\nResident memory of the " << build.name << ", " << memory.binary
            << ", at the main menu, " << memory.totalKib << " KiB, by mapping (C++ runtime "
            << (memory.cxxRuntimeShared ? "loaded from libstdc++.so" : "linked into the binary")
            << "):";
  const char* separator = " ";
  for (const auto& [name, kib] : memory.kibByMapping) {
    std::cout << separator << name << " " << kib << " KiB";
    separator = ", ";
  }
  std::cout << ".\n";
}

}  // namespace

}  // namespace bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  try {
    std::vector<bench::TableRow> rows = bench::TerminalRows();
    bench::Progress("the generator and the check, in process");
    bench::MedianCollector collector;
    // With a reporter given, results go to the collector instead of the library's console output,
    // which would break up the report.
    benchmark::RunSpecifiedBenchmarks(&collector);
    for (const auto& more : {bench::GoalRows(collector), bench::InProcessRows(collector)}) {
      rows.insert(rows.end(), more.begin(), more.end());
    }
    std::cout << "Measured on: " << bench::MachineDescription() << "\n"
              << "Rows that name no build: on the terminal, the " << bench::kInstalled.name
              << "; in process, the code linked into the benchmark itself.\n\n";
    bench::PrintTable(rows);
    for (const bench::Build& build : bench::kBuilds) {
      // Measured only after the table is printed, so a failure here still leaves the table, though
      // the exit status is 1.
      bench::PrintMemoryBreakdown(build, bench::MeasureMenuMemory(build.path));
    }
  } catch (const std::exception& error) {
    std::cerr << "bench: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
