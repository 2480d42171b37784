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
    return QString::fromUtf8(text).startsWith(QString::fromUtf8(prefix), Qt::CaseInsensitive);
}

} // namespace nuv
