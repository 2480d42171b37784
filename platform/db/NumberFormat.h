#pragma once

#include <QString>

namespace nuv {

// Formats value with a numeric display format of fields:
//   0   a digit, always written        #   a digit, left out when not needed
//   .   the decimal point ('.')        ,   in the integer part: groups of three
//   'x' or "x"  literal text           other characters: literal text
// Up to three sections separated by ';' give the format of positive,
// negative and zero values ("#,##0.00;(#,##0.00);-"); a negative value
// shown by the first section gets a leading '-'. Literal text stands before
// or after the digits; text between digit placeholders is moved after them.
// Exponent formats are not supported. An empty format gives the value as
// FloatToStr writes it.
QString FormatFloat(const QString& format, double value);

} // namespace nuv
