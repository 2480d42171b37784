#pragma once

#include "bench/support/Comparison.h"

namespace bench {

// A record of fifty fields (texts, integers, dates and numbers) on a shown
// offscreen window, and the work the benchmarks time on it. Each maker sets
// its side up outside the timing and returns one run, which handles one
// editor per field.
constexpr int kRecordFields = 50;

// Our side: the fields' record form built anew and painted.
Run MakeNuvRecordForm();
// Our side: a data grid switched to a record form in its place, painted,
// and back to the grid, painted (a new form each time, as the grid's menu
// makes it).
Run MakeNuvGridSwitch();
// Anchor: a QFormLayout of labels and line edits in a QScrollArea, filled
// with the same values, built anew and painted.
Run MakeQtRecordForm();
// Anchor: a QTableView hidden for that form and shown again.
Run MakeQtGridSwitch();

} // namespace bench
