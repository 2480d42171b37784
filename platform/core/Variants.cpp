/*
 * Classifies QVariants into null, number, date, text and array kinds and defines the ordering and
 * equality that dataset keys use. VarCompare chooses a comparison from the pair of kinds: nulls
 * first, integers exactly as 64-bit values, other numbers as doubles, dates on a millisecond
 * scale, arrays element by element, and text when nothing else applies. VarToStr supplies the text
 * forms for that last case and for display.
 */
#include "platform/core/Variants.h"

#include "platform/core/Format.h"

#include <QDateTime>

namespace nuv {

namespace {

enum class Kind { Null, Number, Date, Text, Array };

// Bool counts as a number, and every type not listed, QString included, falls into Text.
Kind kindOf(const QVariant& v) {
    if (VarIsNull(v)) return Kind::Null;
    const int t = v.typeId();
    if (t == QMetaType::Bool || IsIntegerType(t) || IsFloatType(t)) return Kind::Number;
    switch (t) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return Kind::Date;
    case QMetaType::QVariantList:
        return Kind::Array;
    default:
        return Kind::Text;
    }
}

bool isIntegral(const QVariant& v) {
    // Integral means a number that is neither double nor float; booleans count as integral here.
    return kindOf(v) == Kind::Number && !IsFloatType(v.typeId());
}

// Milliseconds on one scale for dates, times and date-times.
qint64 timeValue(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDate:
        // A date is taken as midnight UTC, so its value is milliseconds since the epoch.
        return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    case QMetaType::QTime:
        // A time alone becomes milliseconds since midnight.
        return v.toTime().msecsSinceStartOfDay();
    default:
        return QDateTime(v.toDateTime().date(), v.toDateTime().time(), Qt::UTC).toMSecsSinceEpoch();
    }
}

template <typename T> int sign(T a, T b) {
    // Uses only operator<, and gives -1, 0 or 1: sign(3, 5) is -1.
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

bool IsIntegerType(int typeId) {
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool IsFloatType(int typeId) {
    return typeId == QMetaType::Double || typeId == QMetaType::Float;
}

bool VarIsNull(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

bool VarIsArray(const QVariant& value) {
    return value.typeId() == QMetaType::QVariantList;
}

int VarArrayHighBound(const QVariant& value) {
    // An empty list gives -1, the same as a value that is not an array.
    return VarIsArray(value) ? int(value.toList().size()) - 1 : -1;
}

int VarCompare(const QVariant& a, const QVariant& b, bool caseInsensitive) {
    Kind ka = kindOf(a), kb = kindOf(b);
    // The bools compare as 0 < 1: two Nulls give 0, Null against a value gives -1, a value against
    // Null gives 1.
    if (ka == Kind::Null || kb == Kind::Null) return sign(ka != Kind::Null, kb != Kind::Null);
    if (ka == Kind::Array && kb == Kind::Array) {
        const QVariantList la = a.toList(), lb = b.toList();
        for (qsizetype i = 0; i < qMin(la.size(), lb.size()); ++i)
            if (int c = VarCompare(la[i], lb[i], caseInsensitive)) return c;
        return sign(la.size(), lb.size());
    }
    if (ka == Kind::Number && kb == Kind::Number) {
        // Two integral values compare as 64-bit integers, which keeps large values exact where
        // conversion to double could merge them.
        if (isIntegral(a) && isIntegral(b)) return sign(a.toLongLong(), b.toLongLong());
        return sign(a.toDouble(), b.toDouble());
    }
    if (ka == Kind::Date && kb == Kind::Date) return sign(timeValue(a), timeValue(b));
    if (ka == Kind::Number && kb == Kind::Text) {
        bool ok = false;
        // Text that reads as a number after trimming compares numerically: 10 against " 9 " gives
        // 1; otherwise comparison falls through to text.
        double d = b.toString().trimmed().toDouble(&ok);
        if (ok) return sign(a.toDouble(), d);
    }
    // Swapping and negating keeps the number-against-text rule symmetric.
    if (ka == Kind::Text && kb == Kind::Number) return -VarCompare(b, a, caseInsensitive);
    int c =
        VarToStr(a).compare(VarToStr(b), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    // QString::compare may return any magnitude; it is folded to -1, 0 or 1.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool VarEquals(const QVariant& a, const QVariant& b, bool caseInsensitive) {
    return VarCompare(a, b, caseInsensitive) == 0;
}

bool VarStartsWith(const QVariant& value, const QVariant& prefix, bool caseInsensitive) {
    // Two Nulls match, and Null never matches a non-null value on either side.
    if (VarIsNull(value) || VarIsNull(prefix)) return VarIsNull(value) && VarIsNull(prefix);
    return VarToStr(value).startsWith(VarToStr(prefix),
                                      caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

QString VarToStr(const QVariant& value) {
    if (VarIsNull(value)) return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant& v : value.toList())
            parts << VarToStr(v);
        // Arrays print element by element joined by ";", so [1, "a"] gives "1;a".
        return parts.join(';');
    }
    default:
        return value.toString();
    }
}

} // namespace nuv
