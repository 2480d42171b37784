#include "platform/db/TextOrder.h"

#include <QChar>

namespace nuv {

namespace {

// A UTF-16 code unit moved so that units compare as the code points they
// belong to: surrogates (U+D800-U+DFFF) above U+E000-U+FFFF. Units that
// differ at the first difference of two well-formed texts then order the
// texts by code point.
char32_t orderOfUnit(char16_t unit) {
    if (unit < 0xD800) return unit;
    return unit >= 0xE000 ? unit - 0x800 : unit + 0x2000;
}

// The code point at i, moving i past it; an unpaired surrogate stands for itself.
char32_t nextCodePoint(QStringView text, qsizetype& i) {
    const char16_t unit = text[i++].unicode();
    if (QChar::isHighSurrogate(unit) && i < text.size() && text[i].isLowSurrogate())
        return QChar::surrogateToUcs4(unit, text[i++].unicode());
    return unit;
}

int sign(qint64 difference) {
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

int compareFolded(QStringView a, QStringView b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = nextCodePoint(a, i), y = nextCodePoint(b, j);
        if (x == y) continue;
        const char32_t fx = QChar::toCaseFolded(x), fy = QChar::toCaseFolded(y);
        if (fx != fy) return fx < fy ? -1 : 1;
    }
    return sign(qint64(a.size() - i) - qint64(b.size() - j));
}

} // namespace

int CompareTextByCodePoint(QStringView a, QStringView b, Qt::CaseSensitivity sensitivity) {
    if (sensitivity == Qt::CaseInsensitive) return compareFolded(a, b);
    const qsizetype common = std::min(a.size(), b.size());
    const QChar* x = a.data();
    const QChar* y = b.data();
    for (qsizetype i = 0; i < common; ++i)
        if (x[i] != y[i]) return orderOfUnit(x[i].unicode()) < orderOfUnit(y[i].unicode()) ? -1 : 1;
    return sign(qint64(a.size()) - qint64(b.size()));
}

QString HighestTextCharacter() {
    return QString(QChar(QChar::highSurrogate(0x10FFFF))) + QChar(QChar::lowSurrogate(0x10FFFF));
}

} // namespace nuv
