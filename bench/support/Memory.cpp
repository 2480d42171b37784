/*
 * Reads this process's memory and converts it to MiB: the resident set from statm, the heap from
 * mallinfo2, and the peak from the VmHWM line of status. ResetPeakResident starts a new peak for
 * PeakResident.
 */
#include "bench/support/Memory.h"

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <unistd.h>

namespace bench {

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

} // namespace

MemoryUse MemoryUse::Now() {
    MemoryUse use;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        unsigned long size = 0, resident = 0;
        // statm counts pages: 25600 resident pages of 4096 bytes give 100 MiB. A failed read
        // leaves 0.
        if (std::fscanf(statm, "%lu %lu", &size, &resident) == 2)
            use.resident = double(resident) * double(sysconf(_SC_PAGESIZE)) / kMiB;
        std::fclose(statm);
    }
    const struct mallinfo2 info = mallinfo2();
    use.heap = double(info.uordblks + info.hblkhd) / kMiB;
    return use;
}

double PeakResident() {
    double peak = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            unsigned long kib = 0;
            if (std::sscanf(line, "VmHWM: %lu kB", &kib) == 1) {
                // VmHWM is in kB, so 204800 kB give 200 MiB; without such a line the peak stays 0.
                peak = double(kib) / 1024.0;
                break;
            }
        }
        std::fclose(status);
    }
    return peak;
}

bool ResetPeakResident() {
    // Writing 5 to clear_refs restarts the high-water mark of the resident set.
    FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs) return false;
    const bool ok = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && ok;
}

} // namespace bench
