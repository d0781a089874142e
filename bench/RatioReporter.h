// The console reporter of the benchmarks that compare two implementations in one run:
// it keeps each run's time per iteration by name (with repetitions, their median), to
// print the ratios after the table.
#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      if (r.run_type == Run::RT_Aggregate) {
        // With repetitions the median stands for the benchmark, under its own name.
        if (r.aggregate_name == "median") times[r.run_name.str()] = r.GetAdjustedRealTime();
        continue;
      }
      times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
  }
  std::map<std::string, double> times;
  // The time of `a` over that of `b`; 0 when either did not run.
  double Ratio(const std::string& a, const std::string& b) const {
    const auto x = times.find(a), y = times.find(b);
    return x == times.end() || y == times.end() || y->second <= 0 ? 0 : x->second / y->second;
  }
};
