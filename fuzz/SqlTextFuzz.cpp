// Runs the order-by routines on any text: positions stay inside the text and
// point at the clause, and removing the clause leaves none behind.
#include "library/data/SqlText.h"

#include <cstdint>
#include <cstdlib>

using namespace nuv;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

// The text up to the first zero byte is the SQL, the rest a field list.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QString sql = QString::fromUtf8(split < 0 ? bytes : bytes.left(split));
    const QString fields = split < 0 ? QString() : QString::fromUtf8(bytes.mid(split + 1));

    const int start = FindOrderBy(sql, true);
    const int afterBy = FindOrderBy(sql, false);
    check((start == 0) == (afterBy == 0));
    if (start > 0) {
        check(start < afterBy && afterBy <= sql.size() + 1);
        check(sql.mid(start - 1, 5).compare(QLatin1StringView("order"), Qt::CaseInsensitive) == 0);
        check(sql.mid(afterBy - 3, 2).compare(QLatin1StringView("by"), Qt::CaseInsensitive) == 0);
    }
    GetOrderByFields(sql);
    for (bool quote : {false, true}) {
        ReplaceOrderBy(sql, fields, quote);
        check(FindOrderBy(ReplaceOrderBy(sql, QString(), quote), true) == 0);
    }
    QuoteSqlName(fields);
    return 0;
}
