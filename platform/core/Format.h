#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace nuv {

// Formats a message the way the system's texts are written: %s (any value as
// text), %d (integer), %g (general number), %f/%e/%n (fixed, exponent,
// thousands), %x (hex), %% (a percent sign), with optional "-", width and
// ".precision" ("%-10s", "%.2f"), and an optional argument index ("%1:s").
// A directive that does not match its argument, or a missing argument,
// raises EConvertError naming the format.
QString Format(const QString& format, const QVariantList& args);

namespace detail {
template <typename T> QVariant toFormatArg(T&& value) {
    if constexpr (std::is_constructible_v<QVariant, T&&>)
        return QVariant(std::forward<T>(value));
    else
        return QVariant::fromValue(std::forward<T>(value));
}
} // namespace detail

template <typename... Args> QString FormatArgs(const QString& format, Args&&... args) {
    return Format(format, QVariantList{detail::toFormatArg(std::forward<Args>(args))...});
}

// Text of a floating-point value as %g writes it: up to 15 significant digits,
// no trailing zeros, an exponent only for very large or small magnitudes.
QString FloatToStr(double value);

} // namespace nuv
