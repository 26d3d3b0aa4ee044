// A console reporter that keeps every run's figures, so a benchmark program
// can state its goals as ratios of one run after the table.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, Run> runs;
    void ReportRuns(const std::vector<Run>& report) override {
        for (const Run& run : report) runs[run.benchmark_name()] = run;
        ConsoleReporter::ReportRuns(report);
    }
};
