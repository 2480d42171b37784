#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace bench {

// A figure besides the timings: a count that proves something (reads of a
// dataset that must not happen) or a cost worked out from a comparison's
// medians. It becomes the benchmark's counter name and a line of the table
// PrintFigures prints.
void ReportFigure(benchmark::State& state, const std::string& title, const std::string& name,
                  double value);

// A Markdown table of every figure reported so far.
void PrintFigures(std::FILE* out);

} // namespace bench
