// Compiles text as a dataset filter against a small set of typed fields and
// evaluates it on records of those types. A bad text must raise the
// platform's error; a compiled filter must evaluate without failing, and its
// negation must select the other records.
#include "platform/core/Exceptions.h"
#include "platform/db/FilterExpression.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstdint>
#include <cstdlib>
#include <limits>

using namespace nuv;

namespace {

struct Column {
    const char* name;
    QMetaType::Type type;
};

// One field of each kind the filter converts literals for, and one it does not.
const Column columns[] = {
    {"Id", QMetaType::Int},          {"Name", QMetaType::QString},
    {"Price", QMetaType::Double},    {"Active", QMetaType::Bool},
    {"Born", QMetaType::QDate},      {"Start", QMetaType::QTime},
    {"Stamp", QMetaType::QDateTime}, {"Big", QMetaType::LongLong},
    {"Raw", QMetaType::QByteArray},  {"First name", QMetaType::QString},
};

TFilterFieldInfo resolve(const QString& name) {
    for (int i = 0; i < int(std::size(columns)); ++i)
        if (name.compare(QLatin1StringView(columns[i].name), Qt::CaseInsensitive) == 0)
            return {i, columns[i].type};
    return {};
}

const QList<QVariantList>& records() {
    static const QList<QVariantList> all = {
        {1, "Anna", 10.5, true, QDate(2020, 1, 15), QTime(9, 30),
         QDateTime(QDate(2020, 1, 15), QTime(12, 0), Qt::UTC), 3LL, QByteArray("\0\1", 2), "Grüße"},
        {std::numeric_limits<int>::min(), "", -0.0, false, QDate(1, 1, 1), QTime(0, 0),
         QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC),
         std::numeric_limits<qint64>::max(), QByteArray(), "*"},
        QVariantList(std::size(columns)), // every field Null
    };
    return all;
}

} // namespace

// The first byte chooses the options, the rest is the text in UTF-8.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const TFilterOptions options = TFilterOptions::fromInt(data[0] & 3);
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    TFilterExpression filter;
    try {
        filter = TFilterExpression::Compile(text, resolve, options);
    } catch (const Exception&) {
        return 0;
    }
    for (int index : filter.FieldIndexes())
        if (index < 0 || index >= int(std::size(columns))) std::abort();
    // "not" is plain negation: the negated text selects exactly the others.
    TFilterExpression negated;
    try {
        negated =
            TFilterExpression::Compile(QStringLiteral("not (%1)").arg(text), resolve, options);
    } catch (const Exception&) {
        // Only the two more levels of nesting can be too many.
        return 0;
    }
    for (const QVariantList& record : records()) {
        auto valueOf = [&](int index) { return record.at(index); };
        if (negated.Matches(valueOf) == filter.Matches(valueOf)) std::abort();
    }
    return 0;
}
