/*
 * Formats a double by a display format of up to three ';' sections. Each section is parsed into
 * literal prefix and suffix and counts of required and optional digits. The value is rounded on
 * its decimal text to the section's optional places, then trimmed and padded to the required ones.
 * The first section's rounding decides whether the zero or negative section is used instead.
 */
#include "platform/db/NumberFormat.h"

#include "platform/core/Format.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace nuv {

namespace {

// One parsed section: literal text before the first digit placeholder or point goes to prefix, and
// all later literal text goes to suffix.
struct Section {
    QString prefix;
    QString suffix;
    bool hasDigits = false;
    int intMin = 0;  // '0's before the point
    int fracMin = 0; // '0's after the point
    int fracMax = 0; // '0's and '#'s after the point
    bool thousands = false;
};

// Splits at ';' outside quotes.
QStringList splitSections(const QString& format) {
    // Starts with one empty section, so a format without ';' gives one section; quote characters
    // stay in the text for parseSection.
    QStringList sections(1);
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            // Only the quote that opened a literal closes it, and an unclosed quote runs to the
            // end of the format.
            if (c == quote) quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

Section parseSection(const QString& text) {
    Section s;
    bool afterPoint = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        QString literal;
        if (c == '\'' || c == '"') {
            // An unclosed quote takes the rest of the section as literal text, and setting i to
            // the end then stops the loop.
            int end = text.indexOf(c, i + 1);
            if (end < 0) end = int(text.size());
            literal = text.mid(i + 1, end - i - 1);
            i = end;
        } else if (c == '0' || c == '#') {
            s.hasDigits = true;
            if (afterPoint) {
                ++s.fracMax;
                // fracMin is the place of the last '0' after the point, so any '#' before it is
                // required too: "0.#0" always shows two decimals.
                if (c == '0') s.fracMin = s.fracMax;
            } else if (c == '0') {
                ++s.intMin;
            }
            continue;
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            s.hasDigits = true;
            continue;
        } else if (c == ',' && !afterPoint) {
            // Grouping is on wherever a ',' stands before the point, even before the first digit.
            s.thousands = true;
            continue;
        } else {
            literal = c;
        }
        (s.hasDigits ? s.suffix : s.prefix) += literal;
    }
    return s;
}

QString groupThousands(const QString& digits) {
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes before each digit that starts a group of three counted from the right:
        // "1234567" becomes "1,234,567".
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Rounds magnitude (>= 0) to decimals places, half away from zero, on its
// shortest decimal text: 1.005 is written 1.005 and so rounds to 1.01, as
// the user reading it expects, where the binary value would give 1.00.
void roundDecimal(double magnitude, int decimals, QString& intPart, QString& fracPart) {
    // FloatingPointShortest with 'f' gives the fewest digits that read back as the same double, in
    // plain (non-exponent) notation.
    const QString text = QString::number(magnitude, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf('.');
    intPart = point < 0 ? text : text.left(point);
    fracPart = point < 0 ? QString() : text.mid(point + 1);
    // With no more digits than places nothing rounds, and fracPart may then be shorter than
    // decimals.
    if (fracPart.size() <= decimals) return;
    const bool up = fracPart[decimals] >= '5';
    fracPart.truncate(decimals);
    if (!up) return;
    // The carry runs over the integer and kept fraction digits together: 9.995 to 2 places keeps
    // "999", which carries to "1000", giving intPart "10" and fracPart "00".
    QString digits = intPart + fracPart;
    int i = int(digits.size()) - 1;
    for (; i >= 0; --i) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            break;
        }
    }
    if (i < 0) digits.prepend('1');
    intPart = digits.left(digits.size() - decimals);
    fracPart = digits.right(decimals);
}

// The digits of magnitude (>= 0) as the section asks for them.
QString formatDigits(const Section& s, double magnitude) {
    QString intPart, fracPart;
    roundDecimal(magnitude, s.fracMax, intPart, fracPart);
    // Trailing zeros beyond the required places go: 2.50 under "0.##" shows "2.5".
    while (fracPart.size() > s.fracMin && fracPart.endsWith('0'))
        fracPart.chop(1);
    if (fracPart.size() < s.fracMin) fracPart = fracPart.leftJustified(s.fracMin, '0');
    // With no required integer digit a zero integer part is dropped: 0.5 under "#.##" gives ".5",
    // and 0 under "#" gives nothing.
    if (s.intMin == 0 && intPart == QLatin1String("0")) intPart.clear();
    if (intPart.size() < s.intMin) intPart = intPart.rightJustified(s.intMin, '0');
    if (s.thousands) intPart = groupThousands(intPart);
    return fracPart.isEmpty() ? intPart : intPart + '.' + fracPart;
}

bool isZeroText(const QString& digits) {
    // Separators are skipped, and an empty text counts as zero too.
    for (QChar c : digits)
        if (c.isDigit() && c != '0') return false;
    return true;
}

} // namespace

QString FormatFloat(const QString& format, double value) {
    if (format.isEmpty() || !std::isfinite(value)) return FloatToStr(value);
    const QStringList sections = splitSections(format);
    const Section first = parseSection(sections[0]);
    const double magnitude = std::fabs(value);
    const QString firstDigits = formatDigits(first, magnitude);
    const bool roundsToZero = isZeroText(firstDigits);

    // The choice rests on the first section's digits: -0.004 under "0.00;(0.00);Zero" rounds to
    // "0.00" and so shows "Zero".
    if (roundsToZero && sections.size() >= 3 && !sections[2].isEmpty()) {
        const Section zero = parseSection(sections[2]);
        return zero.prefix + (zero.hasDigits ? formatDigits(zero, 0.0) : QString()) + zero.suffix;
    }
    // The negative section gets the magnitude and adds no '-' of its own.
    if (value < 0 && !roundsToZero && sections.size() >= 2 && !sections[1].isEmpty()) {
        const Section negative = parseSection(sections[1]);
        return negative.prefix +
               (negative.hasDigits ? formatDigits(negative, magnitude) : QString()) +
               negative.suffix;
    }
    // A value that rounds to zero loses its '-', so -0.001 under "0.00" shows "0.00".
    const QString sign = value < 0 && !roundsToZero ? QStringLiteral("-") : QString();
    return sign + first.prefix + (first.hasDigits ? firstDigits : QString()) + first.suffix;
}

} // namespace nuv
