#pragma once

namespace bench {

// Memory of this process in MiB. The allocator's counter alone misses what
// the C library maps outside its pool and what it keeps after a free; the
// resident set shows what the machine actually gives the process.
struct MemoryUse {
    double resident = 0; // resident set size, from /proc/self/statm
    double heap = 0;     // bytes the allocator has handed out, mapped blocks included

    static MemoryUse Now();
};

// The largest resident set since the last ResetPeakResident, in MiB.
double PeakResident();
// Starts a new peak at the current resident set (false where the kernel
// does not allow it; the peak then covers the whole run).
bool ResetPeakResident();

} // namespace bench
