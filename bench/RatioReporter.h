#pragma once
// Speed goals are ratios against a baseline measured in the same run: a
// benchmark names its baselines in its label ("vs BM_Copy/24" or
// "vs BM_Copy/24, BM_Fill/24"), or times its
// baseline itself and reports the ratio as the counter "x_memcpy" (a memcpy of
// the bytes it writes). After the usual console table this reporter prints one
// table of these ratios, which scripts/bench.sh gathers from every program.

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // With --benchmark_repetitions the median of the repetitions counts, which
  // a busy machine disturbs less than any single one.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == kMedian;
      if (!(median || run.run_type == Run::RT_Iteration) || run.iterations == 0) continue;
      const std::string name = run.run_name.str();
      times_[name] = run.GetAdjustedRealTime();
      if (run.report_label.rfind(kPrefix, 0) == 0) ratios_[name] = Baselines(run.report_label.substr(kPrefix.size()));
      if (const auto memcpy = run.counters.find(kMemcpyCounter); memcpy != run.counters.end())
        memcpy_ratios_[name] = memcpy->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    if (ratios_.empty() && memcpy_ratios_.empty()) return;
    std::printf("\n%-48s %-32s %10s\n", "benchmark", "baseline", "ratio");
    for (const auto& [name, ratio] : memcpy_ratios_)
      std::printf("%-48s %-32s %10.2f\n", name.c_str(), "memcpy of the same bytes", ratio);
    for (const auto& [name, baselines] : ratios_)
      for (const std::string& baseline : baselines) {
        const auto found = times_.find(baseline);
        if (found == times_.end() || found->second <= 0) {
          std::printf("%-48s %-32s %10s\n", name.c_str(), baseline.c_str(), "n/a");
          continue;
        }
        std::printf("%-48s %-32s %10.2f\n", name.c_str(), baseline.c_str(), times_[name] / found->second);
      }
  }

 private:
  static std::vector<std::string> Baselines(const std::string& list) {
    std::vector<std::string> names;
    for (size_t start = 0; start <= list.size();) {
      const size_t end = std::min(list.find(kSeparator, start), list.size());
      names.push_back(list.substr(start, end - start));
      start = end + kSeparator.size();
    }
    return names;
  }

  inline static const std::string kSeparator = ", ";
  inline static const std::string kPrefix = "vs ";
  inline static const std::string kMemcpyCounter = "x_memcpy";
  inline static const std::string kMedian = "median";
  std::map<std::string, double> times_;
  std::map<std::string, std::vector<std::string>> ratios_;
  std::map<std::string, double> memcpy_ratios_;
};

// The main of a benchmark program that reports ratios, with a headless
// application object for fonts and palettes.
#define RATIO_BENCHMARK_MAIN()                              \
  int main(int argc, char** argv) {                         \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))     \
      qputenv("QT_QPA_PLATFORM", "offscreen");              \
    QApplication app(argc, argv);                           \
    benchmark::Initialize(&argc, argv);                     \
    RatioReporter reporter;                                 \
    benchmark::RunSpecifiedBenchmarks(&reporter);           \
    benchmark::Shutdown();                                  \
    return 0;                                               \
  }
