#pragma once

#include "bench/support/Program.h"
#include "library/Initialization.h"
#include "platform/ui/Application.h"

#include <benchmark/benchmark.h>

namespace bench {

// The main of a benchmark of the library's units, which want an application
// object (offscreen; nothing is shown): the units initialised, the
// benchmarks run, and release (freeing the benchmark's database) called
// however they end.
template <typename Release> int RunLibraryBenchmarks(int argc, char** argv, Release release) {
    if (!Initialize(argc, argv)) return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    nuv::TQtApplication app(argc, argv);
    nuv::InitializeNuvLibrary();
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (...) {
        release();
        throw;
    }
    release();
    nuv::FinalizeNuvLibrary();
    nuv::FreeApplication();
    Finish();
    return 0;
}

} // namespace bench
