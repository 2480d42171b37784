#pragma once

namespace bench {

// Whether the run was started with --quick: the same cases on smaller data.
bool Quick();
// full in a normal run, quick in a quick one.
int Scaled(int full, int quick);

// Takes --quick out of the arguments, hands the rest to Google Benchmark and
// prints the machine's load; false (after naming it) on an argument neither
// knows.
bool Initialize(int& argc, char** argv);
// Prints the tables of comparisons and figures and the machine's load, and
// shuts Google Benchmark down.
void Finish();

} // namespace bench
