#include "platform/db/NativeCompare.h"

#include <QString>
#include <cstring>

namespace nuv {

namespace {

template <typename T> int compareAs(const char* a, const char* b) {
    T x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x < y ? -1 : (y < x ? 1 : 0);
}

// The code point UTF-8 text starts with, moving past it; a byte that
// starts no complete sequence stands for itself.
char32_t nextCodePoint(const unsigned char*& p) {
    const unsigned char lead = *p++;
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t point = more == 3 ? lead & 0x07 : more == 2 ? lead & 0x0F : lead & 0x1F;
    if (more == 0) return lead;
    for (int i = 0; i < more; ++i)
        if ((p[i] & 0xC0) != 0x80) return lead;
    for (int i = 0; i < more; ++i)
        point = (point << 6) | (*p++ & 0x3F);
    return point;
}

int sign(int v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

int CompareNativeSlots(TFieldType type, const char* a, const char* b, bool caseInsensitive) {
    bool nullA = a[0] == 0, nullB = b[0] == 0;
    if (nullA || nullB) return nullA == nullB ? 0 : (nullA ? -1 : 1);
    ++a;
    ++b;
    switch (type) {
    case ftString:
        if (!caseInsensitive) return sign(std::strcmp(a, b));
        return sign(QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive));
    case ftSmallint:
    case ftBoolean:
        return compareAs<qint16>(a, b);
    case ftWord:
        return compareAs<quint16>(a, b);
    case ftInteger:
    case ftAutoInc:
    case ftDate:
    case ftTime:
        return compareAs<qint32>(a, b);
    case ftLargeint:
        return compareAs<qint64>(a, b);
    case ftFloat:
    case ftCurrency:
    case ftDateTime:
        return compareAs<double>(a, b);
    default:
        return 0;
    }
}

bool NativeTextStartsWith(const char* slot, const char* prefixSlot, bool caseInsensitive) {
    if (slot[0] == 0 || prefixSlot[0] == 0) return slot[0] == prefixSlot[0];
    const char* text = slot + 1;
    const char* prefix = prefixSlot + 1;
    if (!caseInsensitive) return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
    // Character by character, folded as QString folds them without case,
    // straight from UTF-8: a search compares many records, most of them in
    // their first characters only.
    auto text8 = reinterpret_cast<const unsigned char*>(text);
    auto prefix8 = reinterpret_cast<const unsigned char*>(prefix);
    while (*prefix8 != 0) {
        if (*text8 == 0) return false;
        const char32_t a = nextCodePoint(text8), b = nextCodePoint(prefix8);
        if (a != b && QChar::toCaseFolded(a) != QChar::toCaseFolded(b)) return false;
    }
    return true;
}

} // namespace nuv
