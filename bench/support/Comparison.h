#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// One run of one side of a comparison. It returns how many items it handled
// (rows read, records found); our case and its anchors must agree, so that a
// comparison never sets fast wrong work beside slow right work. run numbers
// the runs, the same for our case and its anchors, to seed what they draw
// (below zero for the runs that only measure).
using Run = std::function<long long(int run)>;

struct Anchor {
    std::string name;
    Run run;
};

// Rounds per comparison: enough for a median that one disturbed round does
// not move.
constexpr int kRounds = 5;
// The least time our side of a round takes: a stall of the shared machine
// must be a small part of every round.
constexpr double kRoundSeconds = 0.25;

// Registration of a comparison: kRounds iterations (a round each), wall-clock
// time, milliseconds. Use as BENCHMARK(BM_x)->Apply(bench::Anchored).
void Anchored(benchmark::internal::Benchmark* b);

// Runs our case and its anchors in alternation, one round of each per
// iteration of state (ours, anchors, ours, anchors ...), so that both meet
// the same load of the shared machine. First runs of our case, outside the
// timing, warm the caches and set how many runs make a round (enough for
// kRoundSeconds); both sides make the same runs. The benchmark's own time is
// our case alone (the anchors run with its timer paused); its counters give
// each anchor's median time and the median of our per-round ratios to it.
// Every round goes to the table PrintComparisons prints. A side that throws,
// or disagrees on the item count, ends the benchmark with an error.
void Compare(benchmark::State& state, const std::string& title, const Run& ours,
             const std::vector<Anchor>& anchors);

// Runs a benchmark's body (setting up, then Compare), reporting an exception
// from setting up as the benchmark's error instead of ending the run.
template <typename Body> void Guarded(benchmark::State& state, Body body) {
    try {
        body();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// The name an anchor's counters start with: "<name>_ms" (its median round)
// and "x_<name>" (the median of our ratios to it), beside "ours_ms".
std::string CounterName(const std::string& anchor);

// A Markdown table of every comparison run so far: per anchor the median
// times, our ratio per round and its median, both rates, and the resident
// memory before, at each side's peak and after.
void PrintComparisons(std::FILE* out);

} // namespace bench
