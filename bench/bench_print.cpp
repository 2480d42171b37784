// Printing a table of 10,000 people from a TNuvDbGrid: into a text file in
// file mode and into a PDF file in graphics mode, each beside the same
// table read with the SQLite C API and written with plain Qt.
#include "bench/print/DirectPrinting.h"
#include "bench/print/GridPrinting.h"
#include "bench/print/PrintDatabase.h"
#include "bench/support/Comparison.h"
#include "bench/support/LibraryMain.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace bench;

namespace {

std::string PeopleText() {
    return std::to_string(PrintDatabase::People()) + " people";
}

void BM_TableToFile(benchmark::State& state) {
    Guarded(state, [&] {
        QTemporaryDir dir;
        auto grid = std::make_shared<GridPrinting>();
        const QString ours = dir.filePath("grid.txt"), anchor = dir.filePath("direct.txt");
        Compare(state, "grid table to a text file (file mode), " + PeopleText(),
                [grid, ours](int) { return grid->ToFile(ours); },
                {{"SQLite C API + QFile", [anchor](int) { return DirectToFile(anchor); }}});
    });
}
BENCHMARK(BM_TableToFile)->Apply(Anchored);

void BM_TableToPdf(benchmark::State& state) {
    Guarded(state, [&] {
        QTemporaryDir dir;
        auto grid = std::make_shared<GridPrinting>();
        const QString ours = dir.filePath("grid.pdf"), anchor = dir.filePath("direct.pdf");
        Compare(state, "grid table to PDF (graphics mode), " + PeopleText(),
                [grid, ours](int) { return grid->ToPdf(ours); },
                {{"SQLite C API + QPdfWriter", [anchor](int) { return DirectToPdf(anchor); }}});
    });
}
BENCHMARK(BM_TableToPdf)->Apply(Anchored);

} // namespace

int main(int argc, char** argv) {
    return RunLibraryBenchmarks(argc, argv, PrintDatabase::Release);
}
