/*
 * Times our case against its anchors and keeps every comparison for one final table. Compare first
 * sizes a round with RunsPerRound. Then, in each benchmark iteration, it runs one round of ours
 * and one of each anchor through RunRound, which stores the round's wall time and peak resident
 * set in a SideResult. Results are a process-wide vector that Compare appends to and
 * PrintComparisons reads. Ratios are taken round by round, then reduced with Median.
 */
#include "bench/support/Comparison.h"

#include "bench/support/Memory.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <exception>
#include <malloc.h>
#include <stdexcept>

namespace bench {

namespace {

// seconds gets one entry per round, in round order, so entry r of ours and entry r of an anchor
// come from the same iteration.
struct SideResult {
    std::string name;
    std::vector<double> seconds; // per round
    // In MiB; the largest of the per-round peaks.
    double peakResident = 0;
};

struct ComparisonResult {
    std::string title;
    long long items = 0;
    SideResult ours;
    std::vector<SideResult> anchors;
    MemoryUse before;
    MemoryUse after;
    // Set when a side threw or the item counts disagreed; a nonempty error turns the printed row
    // into a failure row.
    std::string error;
};

std::vector<ComparisonResult>& Results() {
    static std::vector<ComparisonResult> results;
    return results;
}

// Takes its argument by value, so sorting leaves the caller's rounds in order. An even count
// averages the two middle values: {3,1,4,2} sorts to {1,2,3,4} and gives 2.5; an empty list gives
// 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs one round of a side (runs runs from firstRun on), timing it on the
// wall clock and keeping its peak resident set; returns its item count.
long long RunRound(const Run& run, int firstRun, int runs, SideResult& side) {
    // The reset comes before the clock starts, so the peak belongs to this round; if the reset
    // fails, the peak covers the process so far.
    ResetPeakResident();
    const auto start = std::chrono::steady_clock::now();
    long long items = 0;
    for (int r = 0; r < runs; ++r)
        items += run(firstRun + r);
    side.seconds.push_back(SecondsSince(start));
    side.peakResident = std::max(side.peakResident, PeakResident());
    // What one side freed must not cost the next one: a side that let go of
    // a large heap would leave the allocator consolidating it on the other's
    // time.
    malloc_trim(0);
    return items;
}

// How many runs of our case take kRoundSeconds: batches of 1, 4, 16 ...
// runs (numbered below zero, apart from the rounds' runs) until they have
// taken half that time, then their mean, since runs that draw their keys
// differ in cost.
int RunsPerRound(const Run& ours) {
    // Example: if the batches of 1, 4 and 16 runs (21 runs) have passed half of kRoundSeconds
    // after 0.13 s, the mean is about 0.0062 s, and a round gets ceil(0.25 / 0.0062) = 41 runs.
    const auto start = std::chrono::steady_clock::now();
    int run = 0;
    for (int batch = 1; SecondsSince(start) < kRoundSeconds / 2; batch *= 4)
        for (int r = 0; r < batch; ++r)
            ours(--run);
    // run counts down from 0, so -run is the number of runs made.
    const double mean = SecondsSince(start) / -run;
    return std::max(1, int(std::ceil(kRoundSeconds / mean)));
}

// Items per second with a k or M suffix: 5000 items in 0.2 s give 25.0k. A zero time prints a
// dash.
std::string Rate(double items, double seconds) {
    if (seconds <= 0) return "-";
    const double rate = items / seconds;
    char text[32];
    if (rate >= 1e6)
        std::snprintf(text, sizeof text, "%.2fM", rate / 1e6);
    else if (rate >= 1e3)
        std::snprintf(text, sizeof text, "%.1fk", rate / 1e3);
    else
        std::snprintf(text, sizeof text, "%.1f", rate);
    return text;
}

} // namespace

// Each byte that is not a letter or digit becomes an underscore, so "my anchor" gives "my_anchor",
// and each byte of a non-ASCII character becomes one underscore.
std::string CounterName(const std::string& anchor) {
    std::string name;
    for (char c : anchor)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

void Anchored(benchmark::internal::Benchmark* b) {
    b->Iterations(kRounds)->UseRealTime()->Unit(benchmark::kMillisecond);
}

void Compare(benchmark::State& state, const std::string& title, const Run& ours,
             const std::vector<Anchor>& anchors) {
    // Anchor results are made in the order of anchors, so index i means the same anchor in both.
    ComparisonResult result;
    result.title = title;
    result.ours.name = "ours";
    for (const Anchor& anchor : anchors)
        result.anchors.push_back({anchor.name, {}, 0});
    result.before = MemoryUse::Now();
    long long oursItems = 0;
    try {
        // The sizing runs come before the state loop, so they warm the caches outside the timed
        // iterations.
        const int runs = RunsPerRound(ours);
        // Run numbers start at 1 and advance by runs each round, so both sides see the same
        // numbers in a round and never reuse the negative numbers of the sizing runs.
        int firstRun = 1;
        for (auto _ : state) {
            result.items = RunRound(ours, firstRun, runs, result.ours);
            oursItems += result.items;
            state.PauseTiming();
            for (size_t i = 0; i < anchors.size(); ++i) {
                const long long items = RunRound(anchors[i].run, firstRun, runs, result.anchors[i]);
                if (items != result.items)
                    throw std::runtime_error(anchors[i].name + " handled " + std::to_string(items) +
                                             " items, ours " + std::to_string(result.items));
            }
            firstRun += runs;
            state.ResumeTiming();
        }
    } catch (const std::exception& e) {
        result.error = e.what();
        // After an error no counters are set, but the result is still stored, so the table shows
        // the failure.
        state.SkipWithError(result.error.c_str());
    }
    result.after = MemoryUse::Now();
    if (result.error.empty()) {
        // The items counter holds one round's count, while items processed is the total over all
        // rounds of ours.
        state.SetItemsProcessed(oursItems);
        state.counters["items"] = double(result.items);
        const double oursMedian = Median(result.ours.seconds);
        for (const SideResult& anchor : result.anchors) {
            std::vector<double> ratios;
            // Rounds are paired by index; a ratio above 1 means ours was slower in that round.
            for (size_t r = 0; r < anchor.seconds.size(); ++r)
                ratios.push_back(result.ours.seconds[r] / anchor.seconds[r]);
            const std::string name = CounterName(anchor.name);
            state.counters[name + "_ms"] = Median(anchor.seconds) * 1000;
            state.counters["x_" + name] = Median(ratios);
        }
        state.counters["ours_ms"] = oursMedian * 1000;
        state.counters["rss_before_MiB"] = result.before.resident;
        state.counters["rss_after_MiB"] = result.after.resident;
    }
    Results().push_back(std::move(result));
}

void PrintComparisons(std::FILE* out) {
    if (Results().empty()) return;
    std::fprintf(out,
                 "\n| case | anchor | items | ours ms | anchor ms | ours/anchor per round | median "
                 "| ours /s | anchor /s | RSS MiB before | peak ours | peak anchor | after |\n"
                 "|---|---|--:|--:|--:|---|--:|--:|--:|--:|--:|--:|--:|\n");
    for (const ComparisonResult& c : Results()) {
        if (!c.error.empty()) {
            std::fprintf(out, "| %s | failed: %s | | | | | | | | | | | |\n", c.title.c_str(),
                         c.error.c_str());
            continue;
        }
        const double ours = Median(c.ours.seconds);
        for (const SideResult& a : c.anchors) {
            std::string rounds;
            std::vector<double> ratios;
            for (size_t r = 0; r < a.seconds.size(); ++r) {
                ratios.push_back(c.ours.seconds[r] / a.seconds[r]);
                char text[16];
                // The per-round ratios are joined with single spaces, as in "0.91 1.02 0.95".
                std::snprintf(text, sizeof text, "%s%.2f", r ? " " : "", ratios.back());
                rounds += text;
            }
            const double anchor = Median(a.seconds);
            std::fprintf(out,
                         "| %s | %s | %lld | %.1f | %.1f | %s | **%.2f** | %s | %s | %.0f | %.0f | "
                         "%.0f | %.0f |\n",
                         c.title.c_str(), a.name.c_str(), c.items, ours * 1000, anchor * 1000,
                         rounds.c_str(), Median(ratios), Rate(double(c.items), ours).c_str(),
                         Rate(double(c.items), anchor).c_str(), c.before.resident,
                         c.ours.peakResident, a.peakResident, c.after.resident);
        }
        // With no anchors the loop above prints nothing, so this row alone carries our time, rate
        // and memory.
        if (c.anchors.empty())
            std::fprintf(out, "| %s | - | %lld | %.1f | | | | %s | | %.0f | %.0f | | %.0f |\n",
                         c.title.c_str(), c.items, ours * 1000, Rate(double(c.items), ours).c_str(),
                         c.before.resident, c.ours.peakResident, c.after.resident);
    }
    std::fflush(out);
}

} // namespace bench
