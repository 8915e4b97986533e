// `make bench`: every measure, each the median of repeated runs, with the
// comparisons run side by side, and one table of the results.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <stdexcept>
#include <vector>

#include "report_table.h"
#include "terminal_measures.h"

namespace bench {

namespace {

constexpr int kStartUpPairs = 31;
constexpr int kTypicalRuns = 5;
constexpr int kIdleRuns = 3;
constexpr int kEchoRuns = 3;
constexpr int kEchoDigits = 100;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Milliseconds(std::chrono::nanoseconds time) {
  return std::chrono::duration<double, std::milli>(time).count();
}

void Progress(const std::string& text) {
  std::cerr << "bench: " << text << std::endl;
}

// Medians of the Google Benchmark runs, by name.
class MedianCollector : public benchmark::BenchmarkReporter {
 public:
  struct Figure {
    double cpuMilliseconds = 0;
    double realMilliseconds = 0;
    std::string error;
  };

  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      if (run.error_occurred) {
        figures[name].error = run.error_message;
      } else if (run.aggregate_name == "median" ||
                 (run.run_type == Run::RT_Iteration && run.repetitions <= 1)) {
        Progress(name + " done");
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

struct Comparison {
  double tirvo;
  double reference;
  double Ratio() const { return tirvo / reference; }
};

TableRow Compared(const std::string& measure, const Comparison& c, int decimals,
                  const std::string& unit, double goal) {
  return {measure,
          Fixed(c.tirvo, decimals) + unit,
          Fixed(c.reference, decimals) + unit,
          Fixed(c.Ratio(), 2),
          "≤ " + Fixed(goal, 2) + " × reference",
          Verdict(c.Ratio() <= goal)};
}

TableRow Alone(const std::string& measure, const std::string& value) {
  return {measure, value, "", "", "", ""};
}

void RequireStartScreen(const StartScreen& screen, const std::string& program) {
  if (!IsTheStartScreen(screen.text) || !screen.yellowOnBlue) {
    throw std::runtime_error(program + " did not show the start screen:\n" + screen.text);
  }
}

// Every sample of the runs on the pseudo-terminal.
struct TerminalSamples {
  std::vector<double> tirvoStartUp, referenceStartUp, tirvoBytes, referenceBytes, referencePeaks;
  std::vector<double> typicalBytes, typicalPeaks, hundredListingBytes;
  std::vector<double> idleMenu, idleLowestNumber, idleDevice, idlePause;
  std::vector<double> tirvoEcho, referenceEcho, tirvoKeyProcessor, referenceKeyProcessor;
};

double Number(std::size_t value) {
  return static_cast<double>(value);
}

void SampleStartScreens(TerminalSamples& samples) {
  Progress("start-up, Tirvo and the reference in turn");
  for (int i = 0; i < kStartUpPairs; ++i) {
    const StartScreen tirvo = MeasureStartScreen(TIRVO_BINARY, "e");
    const StartScreen reference = MeasureStartScreen(TIRVO_REFERENCE, "q");
    RequireStartScreen(tirvo, "Tirvo");
    RequireStartScreen(reference, "the reference");
    samples.tirvoStartUp.push_back(Milliseconds(tirvo.startUp));
    samples.referenceStartUp.push_back(Milliseconds(reference.startUp));
    samples.tirvoBytes.push_back(Number(tirvo.bytes));
    samples.referenceBytes.push_back(Number(reference.bytes));
    samples.referencePeaks.push_back(static_cast<double>(reference.peakKib));
  }
}

void SampleTypicalRuns(TerminalSamples& samples) {
  Progress("the typical run and the 100-game listing");
  for (int i = 0; i < kTypicalRuns; ++i) {
    const TypicalRun typical = RunTypicalRun(TIRVO_BINARY, 10);
    const TypicalRun hundred = RunTypicalRun(TIRVO_BINARY, 100);
    samples.typicalBytes.push_back(Number(typical.bytes));
    samples.typicalPeaks.push_back(static_cast<double>(typical.peakKib));
    samples.hundredListingBytes.push_back(Number(hundred.listingBytes));
  }
}

void SampleIdleTime(TerminalSamples& samples) {
  Progress("idle processor time, 5 s at each of four places");
  for (int i = 0; i < kIdleRuns; ++i) {
    const Idle idle = MeasureIdle(TIRVO_BINARY);
    samples.idleMenu.push_back(idle.menu);
    samples.idleLowestNumber.push_back(idle.lowestNumber);
    samples.idleDevice.push_back(idle.device);
    samples.idlePause.push_back(idle.pause);
  }
}

void SampleKeyEcho(TerminalSamples& samples) {
  Progress("key to echo at a line entry, Tirvo and the bare echo program in turn");
  for (int i = 0; i < kEchoRuns; ++i) {
    const KeyEcho tirvo = MeasureKeyEcho(TIRVO_BINARY, kEchoDigits);
    const KeyEcho reference = MeasureReferenceKeyEcho(TIRVO_REFERENCE_ECHO, kEchoDigits);
    samples.tirvoEcho.push_back(tirvo.latencyMilliseconds);
    samples.referenceEcho.push_back(reference.latencyMilliseconds);
    samples.tirvoKeyProcessor.push_back(tirvo.processorMicrosecondsPerKey);
    samples.referenceKeyProcessor.push_back(reference.processorMicrosecondsPerKey);
  }
}

TableRow IdleRow(const std::string& place, const std::vector<double>& samples) {
  const double value = Median(samples);
  return {"Idle processor time: " + place,
          Fixed(value, 3) + " ms/s",
          "",
          "",
          "< 1 ms/s",
          Verdict(value < 1)};
}

std::vector<TableRow> TerminalRows() {
  TerminalSamples s;
  SampleStartScreens(s);
  SampleTypicalRuns(s);
  SampleIdleTime(s);
  SampleKeyEcho(s);
  return {
      Compared("Start-up to the complete start screen",
               {Median(s.tirvoStartUp), Median(s.referenceStartUp)}, 2, " ms", 1.25),
      Compared("Bytes to the terminal: start screen",
               {Median(s.tirvoBytes), Median(s.referenceBytes)}, 0, " B", 1.1),
      Alone("Bytes to the terminal: typical run", Fixed(Median(s.typicalBytes), 0) + " B"),
      Alone("Bytes to the terminal: 100-game listing",
            Fixed(Median(s.hundredListingBytes), 0) + " B"),
      IdleRow("main menu", s.idleMenu),
      IdleRow("lowest-number question", s.idleLowestNumber),
      IdleRow("device question", s.idleDevice),
      IdleRow("pause", s.idlePause),
      Compared("Peak resident memory: typical run",
               {Median(s.typicalPeaks), Median(s.referencePeaks)}, 0, " KiB", 1.15),
      Compared("Key to echo at a line entry, median latency",
               {Median(s.tirvoEcho), Median(s.referenceEcho)}, 3, " ms", 1.25),
      Compared("Key to echo at a line entry, processor time per key",
               {Median(s.tirvoKeyProcessor), Median(s.referenceKeyProcessor)}, 1, " µs", 2),
  };
}

std::vector<TableRow> InProcessRows(const MedianCollector& collector) {
  struct Figure {
    const char* name;
    const char* measure;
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
      {"CheckHundredGames", "Check: 100 games of 10 against 20 numbers, processor time", false},
  };
  std::vector<TableRow> rows;
  for (const Figure& figure : figures) {
    const MedianCollector::Figure* f = collector.Find(figure.name);
    if (f == nullptr) continue;
    const double value = figure.wallTime ? f->realMilliseconds : f->cpuMilliseconds;
    rows.push_back(Alone(figure.measure, Fixed(value, 3) + " ms"));
  }
  return rows;
}

// Processor time of one benchmark against another's, side by side.
void AddCompared(std::vector<TableRow>& rows, const MedianCollector& collector,
                 const std::string& measure, const char* name, const char* reference, double goal) {
  const MedianCollector::Figure* f = collector.Find(name);
  const MedianCollector::Figure* r = collector.Find(reference);
  if (f == nullptr || r == nullptr) return;
  rows.push_back(Compared(measure, {f->cpuMilliseconds, r->cpuMilliseconds}, 3, " ms", goal));
}

std::vector<TableRow> GoalRows(const MedianCollector& collector) {
  std::vector<TableRow> rows;
  AddCompared(rows, collector, "Real clock: 100 games of 6 of 49 against 10, processor time",
              "GenerateOnRealClock/100_games", "GenerateOnRealClock/10_games", 15);
  if (const MedianCollector::Figure* f = collector.Find("ExhaustedSearch")) {
    const double share = f->cpuMilliseconds / f->realMilliseconds;
    rows.push_back(
        {"Search that finds no further game (1 to 2, two numbers, repeats): "
         "processor time / wall time",
         Fixed(100 * share, 1) + " % of a core", Fixed(f->realMilliseconds / 1000, 2) + " s wall",
         "", "≤ 5 % of a core", Verdict(share <= 0.05)});
  }
  AddCompared(rows, collector, "View: 100,000 games of 10, processor time against a plain loop",
              "ViewLargeFile", "PlainLoopLargeFile", 4);
  AddCompared(rows, collector,
              "Check: 100,000 games of 10 against 20 numbers, processor time against a plain loop",
              "CheckLargeFile", "PlainLoopLargeFile", 5);
  if (const MedianCollector::Figure* f = collector.Find("ViewEmptyLines")) {
    const double seconds = f->realMilliseconds / 1000;
    rows.push_back({"View: 100 MB of empty lines, wall time", Fixed(seconds, 2) + " s", "", "",
                    "≤ 2 s", Verdict(seconds <= 2)});
  }
  return rows;
}

void PrintMemoryBreakdown(const MemoryBreakdown& memory) {
  std::cout << "\nResident memory of " << memory.binary << " at the main menu, " << memory.totalKib
            << " KiB, by mapping (C++ runtime "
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
    benchmark::RunSpecifiedBenchmarks(&collector);
    for (const auto& more : {bench::GoalRows(collector), bench::InProcessRows(collector)}) {
      rows.insert(rows.end(), more.begin(), more.end());
    }
    std::cout << "Measured on: " << bench::MachineDescription() << "\n\n";
    bench::PrintTable(rows);
    bench::PrintMemoryBreakdown(bench::MeasureMenuMemory(TIRVO_BINARY));
  } catch (const std::exception& error) {
    std::cerr << "bench: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
