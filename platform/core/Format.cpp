/*
 * Implements the message formatter and the text of a floating value that %g and %s use. Format
 * walks the format string once. Plain characters are copied as they are. At each '%' it parses an
 * optional index, '-', width and precision, then the type letter. The argument cursor next starts
 * at 0, is reset by an index and advances after each directive, so "%1:s %s" takes arguments 1 and
 * 2. Each directive turns its argument into text by type letter and then pads it to the width. A
 * malformed directive, a wrong argument type or a missing argument throws the EConvertError built
 * by invalid.
 */
#include "platform/core/Format.h"

#include "platform/core/Consts.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Variants.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace nuv {

namespace {

bool isInteger(const QVariant& v) {
    return IsIntegerType(v.typeId());
}
bool isNumber(const QVariant& v) {
    return isInteger(v) || IsFloatType(v.typeId());
}

// Pads only and never truncates: a text as wide as width or wider comes back unchanged, so "%3s"
// with "abcde" gives "abcde".
QString pad(const QString& text, int width, bool leftAlign) {
    if (width <= text.size()) return text;
    return leftAlign ? text.leftJustified(width) : text.rightJustified(width);
}

// QLocale::c() omits group separators by default, and resetting the options to the defaults turns
// them on, so 1234.5 with 2 decimals gives "1,234.50".
QString withThousands(double value, int decimals) {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(value, 'f', decimals);
}

} // namespace

QString FloatToStr(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // The 'g' format with 15 significant digits drops trailing zeros, so 0.5 gives "0.5" and 100.0
    // gives "100". Upper-casing turns Qt's lower-case 'e' into 'E'.
    QString text = QString::number(value, 'g', 15).toUpper();
    // "1E+20" is written "1E20", "1E-05" is written "1E-5".
    int e = text.indexOf('E');
    if (e >= 0) {
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        bool negative = exponent.startsWith('-');
        if (exponent.startsWith('+') || negative) exponent.remove(0, 1);
        // Strips leading zeros but keeps at least one digit, so an exponent of "00" becomes "0"
        // rather than empty.
        while (exponent.size() > 1 && exponent.startsWith('0'))
            exponent.remove(0, 1);
        text = mantissa + 'E' + (negative ? "-" : "") + exponent;
    }
    return text;
}

QString Format(const QString& format, const QVariantList& args) {
    // Built lazily so that every failure path throws the same message, which quotes the whole
    // format string.
    auto invalid = [&]() -> EConvertError {
        return EConvertError(FormatArgs(SInvalidFormat, format));
    };
    QString out;
    int next = 0;
    for (int i = 0; i < format.size(); ++i) {
        QChar c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        // A lone '%' at the very end has no type letter and is rejected.
        if (++i >= format.size()) throw invalid();
        if (format[i] == '%') {
            out += '%';
            continue;
        }
        // [index:][-][width][.precision]type
        int start = i;
        while (i < format.size() && format[i].isDigit())
            ++i;
        // The digits count as an index only if a ':' follows them. Otherwise i rewinds so that the
        // same digits are read again as the width, so "%10s" means width 10 and not index 10. The
        // test i > start keeps "%:s" from being an empty index; that ':' then fails as an unknown
        // type letter.
        if (i < format.size() && format[i] == ':' && i > start) {
            next = format.mid(start, i - start).toInt();
            ++i;
        } else {
            i = start;
        }
        bool leftAlign = false;
        if (i < format.size() && format[i] == '-') {
            leftAlign = true;
            ++i;
        }
        int width = 0;
        while (i < format.size() && format[i].isDigit())
            width = width * 10 + format[i++].digitValue();
        int precision = -1;
        if (i < format.size() && format[i] == '.') {
            ++i;
            precision = 0;
            while (i < format.size() && format[i].isDigit())
                precision = precision * 10 + format[i++].digitValue();
        }
        // Reached when the directive runs off the end of the format before its type letter, as in
        // "%-5".
        if (i >= format.size()) throw invalid();
        // After an indexed directive, later plain directives continue from index+1. With "%2:s %s"
        // and three arguments, the second directive is out of range and throws.
        if (next >= args.size()) throw invalid();
        const QVariant& arg = args[next++];
        QString text;
        // The type letter is lower-cased, so "%D" and "%d" behave the same.
        switch (format[i].toLower().unicode()) {
        case 's':
            // Floating values go through FloatToStr so that %s and %g give the same text for them.
            // Precision then truncates the text, so "%.3s" of "abcdef" gives "abc".
            if (arg.typeId() == QMetaType::Double || arg.typeId() == QMetaType::Float)
                text = FloatToStr(arg.toDouble());
            else
                text = arg.toString();
            if (precision >= 0) text = text.left(precision);
            break;
        case 'd':
            if (!isInteger(arg)) throw invalid();
            text = QString::number(arg.toLongLong());
            // For %d the precision is a minimum digit count, zero-filled after the sign: -5 with
            // "%.3d" gives "-005".
            if (precision > 0) {
                bool negative = text.startsWith('-');
                if (negative) text.remove(0, 1);
                text = text.rightJustified(precision, '0');
                if (negative) text.prepend('-');
            }
            break;
        case 'x':
            if (!isInteger(arg)) throw invalid();
            text = QString::number(arg.toULongLong(), 16).toUpper();
            if (precision > 0) text = text.rightJustified(precision, '0');
            break;
        case 'g':
            if (!isNumber(arg)) throw invalid();
            text = FloatToStr(arg.toDouble());
            break;
        case 'f':
            if (!isNumber(arg)) throw invalid();
            // Precision counts decimals here, defaulting to 2, so "%f" of 3.14159 gives "3.14".
            text = QString::number(arg.toDouble(), 'f', precision < 0 ? 2 : precision);
            break;
        case 'n':
            if (!isNumber(arg)) throw invalid();
            text = withThousands(arg.toDouble(), precision < 0 ? 2 : precision);
            break;
        case 'e':
            if (!isNumber(arg)) throw invalid();
            // Precision counts significant digits while Qt's 'E' precision counts digits after the
            // point, hence precision - 1. With no precision, 14 decimals give 15 significant
            // digits. "%.3e" of 1234.5 gives a mantissa of 1.23.
            text =
                QString::number(arg.toDouble(), 'E', precision < 0 ? 14 : qMax(0, precision - 1));
            break;
        default:
            throw invalid();
        }
        out += pad(text, width, leftAlign);
    }
    return out;
}

} // namespace nuv
