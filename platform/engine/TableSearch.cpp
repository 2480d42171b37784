// Finding the first match of a search in the order of the row identity,
// the table's order without sort columns.
//
// An index on the searched column finds every match at once, but the first
// of them by identity is known only after all were read and sorted: a
// thousandth of the cost per match, yet a million rows may hold fifty
// thousand that begin with one letter. Many matches are usually spread over
// the table, so reading it in identity order meets one soon. So the matches
// are counted through the index up to a few hundred: fewer are sorted,
// more send a scan through the table in bounded chunks, which gives up (to
// the sorted select) when they crowd elsewhere, as in a table filled in
// name order.
#include "platform/engine/Database.h"
#include "platform/engine/SchemaCache.h"
#include "platform/engine/SqlDialect.h"
#include "platform/engine/TableCursor.h"

namespace nuv {

namespace {

// Matches that count as many: scanning meets one in every
// rows / kManyMatches rows on average.
constexpr qint64 kManyMatches = 512;
// Rows of identity the first chunk of a scan covers; later chunks double up
// to the largest.
constexpr qint64 kFirstChunk = 1024;
constexpr qint64 kLargestChunk = 65536;
// A scan stops after this many times the rows that would hold one match
// were the matches spread evenly.
constexpr qint64 kScanPatience = 8;

} // namespace

std::optional<TRecordId> TTableCursor::FirstMatchById(const Where& match, int searchedColumn) {
    // Without an index the engine reads the table in identity order anyway,
    // up to the first match.
    const bool indexed = searchedColumn >= 0 && schema_->Indexes.FindIndexForFields(
                                                    defs_.Items(searchedColumn).Name) != nullptr;
    if (indexed && CountUpTo(match, kManyMatches) >= kManyMatches)
        if (std::optional<TRecordId> id = ScanForFirstIdentity(match)) return id;
    return FirstIdentity(match);
}

qint64 TTableCursor::CountUpTo(const Where& where, qint64 limit) {
    QSqlQuery& q = Run("SELECT COUNT(*) FROM (SELECT 1 FROM " + dialect_.QuoteIdentifier(table_) +
                           where.sql + " LIMIT " + QString::number(limit) + ") AS found",
                       where.values);
    const qint64 count = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    return count;
}

// Only the identity is read, so an index holding the searched column
// answers without reading the table's rows.
std::optional<TRecordId> TTableCursor::FirstIdentity(const Where& where) {
    const QString& id = identity_.first();
    const bool withoutIndexes = where.withoutIndexes && db_->Driver() == TDriverKind::SQLite;
    QSqlQuery& q =
        Run("SELECT " + id + " FROM " + dialect_.QuoteIdentifier(table_) +
                (withoutIndexes ? " NOT INDEXED" : "") + where.sql + " ORDER BY " + id + " LIMIT 1",
            where.values);
    std::optional<TRecordId> found;
    if (q.next()) found = q.value(0).toLongLong();
    q.finish();
    return found;
}

// nullopt when the chunks scanned found nothing.
std::optional<TRecordId> TTableCursor::ScanForFirstIdentity(const Where& where) {
    const QString& id = identity_.first();
    const auto bounds = IdentityBounds();
    if (!bounds) return std::nullopt;
    qint64 low = bounds->first;
    const qint64 high = bounds->second;
    const qint64 patience = std::max(kFirstChunk, (high - low) / kManyMatches * kScanPatience);
    qint64 chunk = kFirstChunk, scanned = 0;
    while (low <= high && scanned < patience) {
        Where part = where;
        part.withoutIndexes = true;
        part.And(id + " >= ? AND " + id + " < ?", {low, low + chunk});
        if (std::optional<TRecordId> found = FirstIdentity(part)) return found;
        low += chunk;
        scanned += chunk;
        chunk = std::min(chunk * 2, kLargestChunk);
    }
    return std::nullopt;
}

} // namespace nuv
