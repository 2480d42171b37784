#include "platform/core/ExtendedFloat.h"

#include <bit>
#include <cmath>

namespace nuv {

namespace {

constexpr int kDoubleBias = 1023;
constexpr int kExtendedBias = 16383;
constexpr std::uint64_t kIntegerBit = std::uint64_t(1) << 63;

} // namespace

TExtendedBytes DoubleToExtended(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = bits >> 63;
    const int exponent = int((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);

    std::uint64_t significand = 0;
    int extendedExponent = 0;
    if (exponent == 0x7FF) {
        // Infinity keeps a bare integer bit; a NaN keeps its payload and
        // stays quiet.
        extendedExponent = 0x7FFF;
        significand = kIntegerBit | (fraction << 11);
        if (fraction != 0) significand |= std::uint64_t(1) << 62;
    } else if (exponent != 0) {
        extendedExponent = exponent - kDoubleBias + kExtendedBias;
        significand = kIntegerBit | (fraction << 11);
    } else if (fraction != 0) {
        // Subnormal double: normal in the wider exponent range.
        const int top = 63 - std::countl_zero(fraction);
        significand = fraction << (63 - top);
        extendedExponent = top - 1074 + kExtendedBias;
    }

    TExtendedBytes out{};
    for (int i = 0; i < 8; ++i)
        out[i] = std::uint8_t(significand >> (8 * i));
    const unsigned top = unsigned(extendedExponent) | (negative ? 0x8000u : 0u);
    out[8] = std::uint8_t(top);
    out[9] = std::uint8_t(top >> 8);
    return out;
}

double ExtendedToDouble(const TExtendedBytes& bytes) {
    std::uint64_t significand = 0;
    for (int i = 0; i < 8; ++i)
        significand |= std::uint64_t(bytes[i]) << (8 * i);
    const unsigned top = unsigned(bytes[8]) | (unsigned(bytes[9]) << 8);
    const bool negative = top & 0x8000u;
    const int exponent = int(top & 0x7FFF);

    double magnitude = 0;
    if (exponent == 0x7FFF) {
        magnitude = (significand << 1) == 0 ? HUGE_VAL : std::nan("");
    } else {
        // The significand is an integer scaled by 2^(exponent - bias - 63);
        // converting it rounds to 53 bits, ldexp then scales exactly (or to
        // infinity / a subnormal).
        const int scale = (exponent == 0 ? 1 : exponent) - kExtendedBias - 63;
        magnitude = std::ldexp(double(significand), scale);
    }
    return negative ? -magnitude : magnitude;
}

} // namespace nuv
