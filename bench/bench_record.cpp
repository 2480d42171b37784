// The record form of a fifty-field record on an offscreen window: built and
// painted, and put in a grid's place and taken back. Each side is made
// outside the timing; the anchors are the same work done with Qt's form
// layout (bench/record/RecordForms.h).
#include "bench/record/RecordForms.h"
#include "bench/support/LibraryMain.h"

#include <benchmark/benchmark.h>

using namespace bench;

namespace {

void BM_RecordFormOfFiftyFields(benchmark::State& state) {
    Guarded(state, [&] {
        Compare(state, "record form of 50 fields, built and painted", MakeNuvRecordForm(),
                {{"QFormLayout", MakeQtRecordForm()}});
    });
}
BENCHMARK(BM_RecordFormOfFiftyFields)->Apply(Anchored);

void BM_GridToOneRecordAndBack(benchmark::State& state) {
    Guarded(state, [&] {
        Compare(state, "grid of 50 fields to one-record mode and back", MakeNuvGridSwitch(),
                {{"QTableView + QFormLayout", MakeQtGridSwitch()}});
    });
}
BENCHMARK(BM_GridToOneRecordAndBack)->Apply(Anchored);

} // namespace

int main(int argc, char** argv) {
    return RunLibraryBenchmarks(argc, argv, [] {});
}
