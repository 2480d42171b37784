/*
 * Keeps the --quick flag that Initialize reads and that Quick and Scaled report. Initialize must
 * run before any benchmark. Finish prints the collected comparison and figure tables, then shuts
 * Google Benchmark down.
 */
#include "bench/support/Program.h"

#include "bench/support/Comparison.h"
#include "bench/support/Figures.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

namespace bench {

namespace {

bool quick = false;

void PrintLoad(const char* when) {
    char load[128] = "unknown\n";
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        // A failed read puts the default text back.
        if (!std::fgets(load, sizeof load, f)) std::strcpy(load, "unknown\n");
        std::fclose(f);
    }
    std::printf("load average %s: %s", when, load);
    std::fflush(stdout);
}

} // namespace

bool Quick() {
    return quick;
}

int Scaled(int full, int quickValue) {
    return quick ? quickValue : full;
}

bool Initialize(int& argc, char** argv) {
    // Compacts argv in place: --quick is dropped, argv[0] and the order of the rest are kept.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    // The shortened list is ended again with a null pointer.
    argv[argc] = nullptr;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    std::printf("%s run, %d rounds per comparison\n", quick ? "quick" : "full", kRounds);
    PrintLoad("at start");
    return true;
}

void Finish() {
    PrintComparisons(stdout);
    PrintFigures(stdout);
    PrintLoad("at end");
    benchmark::Shutdown();
}

} // namespace bench
