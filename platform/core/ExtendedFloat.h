#pragma once

#include <array>
#include <cstdint>

namespace nuv {

// The 10-byte x87 extended format of component streams, little-endian:
// 64-bit significand with an explicit integer bit, then 15-bit exponent
// (bias 16383) and the sign bit. Converted by hand so that streams read the
// same on every processor.
using TExtendedBytes = std::array<std::uint8_t, 10>;

// Exact: every double has an extended twin.
TExtendedBytes DoubleToExtended(double value);
// Rounds to the nearest double; too large gives infinity, too small zero.
double ExtendedToDouble(const TExtendedBytes& bytes);

} // namespace nuv
