// The grid as the user meets it, over a SQLite table of a million people
// whose language, profession and country are shown as names, in a window of
// 1280x1024: the first frame after opening, the last row reached from the
// top, a page down, and the memory held after paging through every row.
// Each case is a function of the side it drives (bench/grid/PeopleGrid.h);
// the sides are listed in Sides().
#include "bench/grid/GridDatabase.h"
#include "bench/grid/NuvPeopleGrid.h"
#include "bench/grid/PeopleGrid.h"
#include "bench/grid/QtPeopleGrid.h"
#include "bench/support/Comparison.h"
#include "bench/support/Figures.h"
#include "bench/support/LibraryMain.h"
#include "bench/support/Memory.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace bench;

namespace {

struct Side {
    std::string name;
    MakePeopleGrid make;
};

// The first side is the one measured, the others are its anchors.
const std::vector<Side>& Sides() {
    static const std::vector<Side> sides{
        {"TNuvDbGrid", NuvPeopleGrid::Make},
        {"QSqlRelationalTableModel + QTableView", QtPeopleGrid::Make},
    };
    return sides;
}

// A case makes its side's window (outside the timing) and returns one run.
using Case = std::function<Run(const MakePeopleGrid&)>;

void CompareSides(benchmark::State& state, const std::string& title, const Case& makeCase) {
    Guarded(state, [&] {
        GridDatabase::Get();
        const std::vector<Side>& sides = Sides();
        const Run measured = makeCase(sides.front().make);
        std::vector<Anchor> anchors;
        for (size_t i = 1; i < sides.size(); ++i)
            anchors.push_back({sides[i].name, makeCase(sides[i].make)});
        Compare(state, title + ", " + sides.front().name, measured, anchors);
    });
}

std::string PeopleText() {
    return std::to_string(GridDatabase::People()) + " people";
}

// Every step ends with the turn of the event loop that paints its frame,
// as the user sees it; a step that painted nothing would be timed short.
void RequireFrame(const PeopleGrid& grid, int framesBefore, const std::string& step) {
    if (grid.Frames() == framesBefore) throw std::runtime_error(step + " painted no frame");
}

// Opening: the table read anew from its first row and the first frame
// painted.
Run FirstFrame(const MakePeopleGrid& make) {
    std::shared_ptr<PeopleGrid> grid = make();
    return [grid](int) {
        const int frames = grid->Frames();
        grid->Open();
        RequireFrame(*grid, frames, "Opening");
        return 1LL;
    };
}

void BM_FirstFrame(benchmark::State& state) {
    CompareSides(state, "open and paint the first frame, " + PeopleText(), FirstFrame);
}
BENCHMARK(BM_FirstFrame)->Apply(Anchored);

// From the first row, opened anew, to the last, painted.
Run LastRow(const MakePeopleGrid& make) {
    std::shared_ptr<PeopleGrid> grid = make();
    return [grid](int) {
        grid->Open();
        const int frames = grid->Frames();
        grid->GoToLastRow();
        RequireFrame(*grid, frames, "Going to the last row");
        return grid->CurrentRow();
    };
}

void BM_LastRow(benchmark::State& state) {
    CompareSides(state, "open, go to the last row and paint, " + PeopleText(), LastRow);
}
BENCHMARK(BM_LastRow)->Apply(Anchored);

// One Page Down from where the run before left, painted.
Run PageDown(const MakePeopleGrid& make) {
    std::shared_ptr<PeopleGrid> grid = make();
    grid->Open();
    return [grid](int) {
        if (grid->AtLastRow()) grid->Open();
        const int frames = grid->Frames();
        grid->PageDown();
        RequireFrame(*grid, frames, "Page Down");
        return 1LL;
    };
}

void BM_PageDown(benchmark::State& state) {
    CompareSides(state, "Page Down and paint, " + PeopleText(), PageDown);
}
BENCHMARK(BM_PageDown)->Apply(Anchored);

// Pages down from the first row to the last on a new window of each side
// and reports what the process holds then beyond what it held before: the
// resident set and the allocator's count. The window paints only at the
// end: painting holds no memory, and a paint per page would make a million
// rows take minutes. Once per side; memory needs no rounds.
void BM_MemoryAfterPagingThroughEveryRow(benchmark::State& state) {
    Guarded(state, [&] {
        GridDatabase::Get();
        for (auto _ : state) {
            for (const Side& side : Sides()) {
                malloc_trim(0);
                const MemoryUse before = MemoryUse::Now();
                std::unique_ptr<PeopleGrid> grid = side.make();
                grid->Open();
                grid->Window()->setUpdatesEnabled(false);
                long long pages = 0;
                for (int stalled = 0; !grid->AtLastRow();) {
                    const long long row = grid->CurrentRow();
                    grid->PageDown();
                    ++pages;
                    // A page down at the end of what was read may only read
                    // more; one that never moves would loop for ever.
                    stalled = grid->CurrentRow() == row ? stalled + 1 : 0;
                    if (stalled > 3)
                        throw std::runtime_error(side.name + ": Page Down stays on row " +
                                                 std::to_string(row));
                }
                grid->Window()->setUpdatesEnabled(true);
                grid->Paint();
                const MemoryUse after = MemoryUse::Now();
                const std::string title =
                    "paged through " + std::to_string(grid->CurrentRow()) + " rows, " + side.name;
                const std::string prefix = CounterName(side.name) + "_";
                ReportFigure(state, title, prefix + "pages", double(pages));
                ReportFigure(state, title, prefix + "rss_growth_MiB",
                             after.resident - before.resident);
                ReportFigure(state, title, prefix + "heap_growth_MiB", after.heap - before.heap);
                ReportFigure(state, title, prefix + "rss_after_MiB", after.resident);
            }
        }
    });
}
BENCHMARK(BM_MemoryAfterPagingThroughEveryRow)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunLibraryBenchmarks(argc, argv, GridDatabase::Release);
}
