/*
 * Each reported figure goes both to the benchmark's counters and to a process-wide list, which
 * PrintFigures prints as one Markdown row per figure, in the order they were reported.
 */
#include "bench/support/Figures.h"

#include <vector>

namespace bench {

namespace {

struct Figure {
    std::string title;
    std::string name;
    double value;
};

std::vector<Figure>& Figures() {
    static std::vector<Figure> figures;
    return figures;
}

} // namespace

void ReportFigure(benchmark::State& state, const std::string& title, const std::string& name,
                  double value) {
    state.counters[name] = value;
    Figures().push_back({title, name, value});
}

void PrintFigures(std::FILE* out) {
    if (Figures().empty()) return;
    std::fprintf(out, "\n| case | figure | value |\n|---|---|--:|\n");
    // %.6g keeps six significant digits, so 0.000123456789 prints as 0.000123457.
    for (const Figure& f : Figures())
        std::fprintf(out, "| %s | %s | %.6g |\n", f.title.c_str(), f.name.c_str(), f.value);
    std::fflush(out);
}

} // namespace bench
