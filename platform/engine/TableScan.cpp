// Pages in the order of the row identity under a filter many rows pass.
//
// SQLite reads such a filter through an index on its column when it can,
// which finds every row that passes, sorts them by identity and keeps a
// page: a prefix of one letter over a million names costs tens of
// milliseconds a page. Reading the table itself in identity order meets a
// page of them after a few thousand rows when they are many and spread. So
// the rows that pass are counted through the index up to the point where
// the two cost the same; a filter that reaches it is read by scanning, in
// chunks of identity, and a scan that meets too few (rows that pass crowded
// elsewhere, as in a table filled in name order) hands the rest of the page
// back to the index.
#include "platform/core/Variants.h"
#include "platform/engine/Database.h"
#include "platform/engine/SqlDialect.h"
#include "platform/engine/TableCursor.h"

#include <cmath>

namespace nuv {

namespace {

// Rows of identity the first chunk of a scan covers; later chunks double up
// to the largest.
constexpr qint64 kFirstChunk = 1024;
constexpr qint64 kLargestChunk = 65536;
// A scan hands over after this many times the rows it is expected to read.
constexpr qint64 kScanPatience = 4;

} // namespace

std::optional<std::pair<qint64, qint64>> TTableCursor::IdentityBounds() {
    const QString& id = identity_.first();
    // Each in its own select: the engines read a lone MIN or MAX at one end
    // of the identity, both together by scanning.
    const QString table = dialect_.QuoteIdentifier(table_);
    QSqlQuery& q = Run("SELECT (SELECT MIN(" + id + ") FROM " + table + "), (SELECT MAX(" + id +
                           ") FROM " + table + ")",
                       {});
    std::optional<std::pair<qint64, qint64>> bounds;
    if (q.next() && !q.value(0).isNull())
        bounds = std::pair{q.value(0).toLongLong(), q.value(1).toLongLong()};
    q.finish();
    return bounds;
}

bool TTableCursor::PlanUsesIndex(const Where& where) {
    QSqlQuery& q = Run("EXPLAIN QUERY PLAN SELECT " + identity_.first() + " FROM " +
                           dialect_.QuoteIdentifier(table_) + where.sql,
                       where.values);
    bool indexed = false;
    while (q.next())
        indexed = indexed || q.value(3).toString().contains("INDEX");
    q.finish();
    return indexed;
}

// The rows that pass are counted to the point where reading them all costs
// what a scan for a page is expected to: sqrt(rows of the page x rows of
// identity), as a scan meets a passing row in every rows / passing.
std::optional<qint64> TTableCursor::ScanningRowsFor(int pageRows) {
    if (db_->Driver() != TDriverKind::SQLite || !numericIdentity_ || !orderColumns_.empty() ||
        filterSql_.isEmpty())
        return std::nullopt;
    // Only a guide to the cheaper reading, so it is kept for the filter
    // while rows come and go.
    const Where base = BaseWhere();
    QString filterKey = base.sql;
    for (const QVariant& v : base.values)
        filterKey += '\n' + QString::number(v.typeId()) + ':' + VarToStr(v);
    if (!passing_ || passing_->filter != filterKey) {
        const auto bounds = IdentityBounds();
        passing_ = PassingRows{filterKey, bounds ? bounds->second - bounds->first + 1 : 0,
                               bounds && PlanUsesIndex(base)};
    }
    if (!passing_->indexed) return std::nullopt;
    const qint64 balance = qint64(std::sqrt(double(pageRows) * double(passing_->identitySpan)));
    if (passing_->countedTo == 0 ||
        (passing_->count == passing_->countedTo && passing_->countedTo < balance)) {
        passing_->count = CountUpTo(base, balance);
        passing_->countedTo = balance;
    }
    if (passing_->count < std::min(balance, passing_->countedTo)) return std::nullopt;
    return balance * kScanPatience;
}

void TTableCursor::ScanPageInto(std::vector<Row>& rows, const Where& where,
                                const QVariantList* fromKey, bool forward, int limit,
                                qint64 patience) {
    const auto bounds = IdentityBounds();
    rows.clear();
    if (!bounds) return;
    const QString& id = identity_.first();
    qint64 at = fromKey ? fromKey->value(0).toLongLong() + (forward ? 1 : -1)
                        : (forward ? bounds->first : bounds->second);
    qint64 chunk = kFirstChunk, scanned = 0;
    std::vector<Row> part;
    auto take = [&] {
        if (forward)
            rows.insert(rows.end(), std::make_move_iterator(part.begin()),
                        std::make_move_iterator(part.end()));
        else
            rows.insert(rows.begin(), std::make_move_iterator(part.begin()),
                        std::make_move_iterator(part.end()));
    };
    auto inside = [&] { return forward ? at <= bounds->second : at >= bounds->first; };
    while (int(rows.size()) < limit && inside() && scanned < patience) {
        Where chunkWhere = where;
        chunkWhere.withoutIndexes = true;
        const qint64 low = forward ? at : at - chunk + 1;
        chunkWhere.And(id + " >= ? AND " + id + " <= ?", {low, low + chunk - 1});
        SelectInto(part, chunkWhere, forward, limit - int(rows.size()));
        take();
        at += forward ? chunk : -chunk;
        scanned += chunk;
        chunk = std::min(chunk * 2, kLargestChunk);
    }
    if (int(rows.size()) < limit && inside()) {
        Where rest = where;
        rest.And(id + (forward ? " >= ?" : " <= ?"), {at});
        SelectInto(part, rest, forward, limit - int(rows.size()));
        take();
    }
}

} // namespace nuv
