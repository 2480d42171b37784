#pragma once

#include "platform/db/DataCursor.h"
#include "platform/engine/FilterSql.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace nuv {

class TDatabase;
class TSqlDialect;
class TSqliteReader;
struct TTableSchema;

// A cursor over one table of the database, reading on demand: records are
// walked in the order of the sort columns (plus the row identity, so the
// order is total) by key ranges ("keyset paging"), a page at a time, so no
// operation reads every row unless it must (a filter with OnFilterRecord,
// RecNo and RecordCount under such a filter).
//
// Writing goes through prepared statements with bound values. An update or
// delete names the record by its identity and by every value it had when it
// was read, so a record another connection changed or deleted meanwhile is
// refused ("Record changed by another user", "Record deleted by another
// user") instead of overwritten.
class TTableCursor : public TDataCursor {
public:
    // schema: the table's catalogue, as the database keeps it.
    TTableCursor(TDatabase* database, std::shared_ptr<const TTableSchema> schema, bool readOnly);
    ~TTableCursor() override;

    void DescribeColumns(TFieldDefs& defs) override;
    void Open(const TRecordLayout& layout) override;
    void Close() override;

    void SetToBegin() override;
    void SetToEnd() override;
    TGetResult Fetch(TGetMode mode, TRecordBuffer& buffer) override;
    bool SetToId(TRecordId id) override;
    bool IdValid(TRecordId id) override;
    int CompareIds(TRecordId a, TRecordId b) override;

    qint64 RecordCount() override;
    qint64 RecNo() override;
    void SetRecNo(qint64 recNo) override;

    bool CanModify() const override { return !readOnly_; }
    void InsertRecord(TRecordBuffer& buffer, TRecordId before) override;
    void ModifyRecord(TRecordBuffer& buffer, const TRecordBuffer& original) override;
    void DeleteRecord(const TRecordBuffer& record) override;
    void Refresh() override;

    void SetOrder(const QList<int>& columns, bool caseInsensitive, bool descending) override;
    void SetRange(const QList<int>& columns, const QVariantList& values) override;
    void SetFilter(TRecordPredicate accept) override;
    void FilterChanged() override;
    bool SetFilterText(const QString& text, TFilterOptions options) override;
    // The SQL condition of the filter text the engine evaluates (empty when
    // it evaluates none) and the values it binds.
    const QString& FilterCondition() const { return filterSql_; }
    const QVariantList& FilterValues() const { return filterValues_; }
    TRecordId FindRecord(const QList<int>& columns, const QVariantList& values,
                         TLocateOptions options) override;

private:
    struct Row {
        TRecordId id = -1;
        QVariantList identity; // the identity's values, when it is not a number
        std::vector<char> data;
        QList<QByteArray> blobs;
        QList<TStoredValue> stored; // see TRecordBuffer::Stored
        bool accepted = true;

        const QVariant* StoredValue(int column) const { return FindStoredValue(stored, column); }
    };
    enum class Pos { Bof, Eof, OnRow };
    struct Where {
        QString sql;
        QVariantList values;
        // FirstIdentity on SQLite: read the table itself, in row-id order,
        // using no index for the conditions.
        bool withoutIndexes = false;
        void And(const QString& condition, const QVariantList& bound = {});
    };

    QSqlQuery& Prepare(const QString& sql);
    QSqlQuery& Run(const QString& sql, const QVariantList& values);
    QString SelectList() const;
    QString OrderBy(bool ascending) const;
    Where BaseWhere() const;
    QStringList KeyColumns() const;
    void AddKeyCondition(Where& where, const QVariantList& key, bool after) const;
    std::vector<Row> Select(const Where& where, bool ascending, int limit, int offset = 0);
    // The rows read go from rows[start] on; those before are kept.
    void SelectInto(std::vector<Row>& rows, const Where& where, bool ascending, int limit,
                    int offset = 0, size_t start = 0);
    // Empties row for reading into, keeping its storage.
    void ClearRow(Row& row) const;
    std::vector<Where> KeyAlternatives(const QVariantList& key, bool after) const;
    void ReadRow(QSqlQuery& q, Row& row);
    QVariantList KeyOf(const Row& row) const;
    QVariantList SqlKeyOf(const Row& row) const;
    bool Accept(Row& row);
    void LoadPage(const QVariantList* fromKey, bool forward);
    TGetResult Step(int direction);
    void CopyOut(const Row& row, TRecordBuffer& buffer) const;
    std::optional<Row> RowById(TRecordId id);
    // Searching in the order of the identity (FindRecord without sort
    // columns; TableSearch.cpp).
    std::optional<TRecordId> FirstMatchById(const Where& match, int searchedColumn);
    qint64 CountUpTo(const Where& where, qint64 limit);
    std::optional<TRecordId> FirstIdentity(const Where& where);
    std::optional<TRecordId> ScanForFirstIdentity(const Where& where);
    // Pages in identity order under a filter many rows pass (TableScan.cpp).
    std::optional<std::pair<qint64, qint64>> IdentityBounds();
    bool PlanUsesIndex(const Where& where);
    // The rows a scan for a page may read, or nullopt to read it through
    // the engine's own choice.
    std::optional<qint64> ScanningRowsFor(int pageRows);
    void ScanPageInto(std::vector<Row>& rows, const Where& where, const QVariantList* fromKey,
                      bool forward, int limit, qint64 patience);
    // The column as filter translation names it; a blob column's is empty.
    TFilterColumn FilterColumn(int c) const;
    // The text of a string column of row.
    QString TextOf(const Row& row, int c) const;
    TRecordId IdOf(const QVariantList& identity);
    void WhereIdentity(Where& where, TRecordId id) const;
    void WhereOriginal(Where& where, const TRecordBuffer& original) const;
    // The value to bind for a column of buffer; raises EDatabaseError for a
    // text of more characters than the column's size.
    QVariant ValueToWrite(int column, const TRecordBuffer& buffer) const;
    [[noreturn]] void Fail(const QSqlQuery& q) const;
    void ExplainNoRowsAffected(TRecordId id);
    void Invalidate();
    bool IsCurrentCached() const;
    QString Column(int index) const;

    TDatabase* db_;
    const TSqlDialect& dialect_;
    std::shared_ptr<const TTableSchema> schema_;
    QString table_;
    bool readOnly_;
    TFieldDefs defs_;
    TRecordLayout layout_;
    TRecordBuffer scratch_;
    QStringList identity_; // rowid, or the primary key columns (quoted)
    bool numericIdentity_ = false;
    QList<int> orderColumns_;
    bool orderCaseInsensitive_ = false;
    QList<int> rangeColumns_;
    QVariantList rangeValues_;
    TRecordPredicate filter_;
    QString filterSql_; // a filter text the engine evaluates
    QVariantList filterValues_;
    std::vector<Row> page_;
    qint64 index_ = -1;
    Pos pos_ = Pos::Bof;
    int pageSize_ = 64;
    int lastDirection_ = 0;
    std::optional<qint64> countCache_;
    // What ScanningRowsFor learnt of the engine's filter.
    struct PassingRows {
        QString filter;          // the condition and its values
        qint64 identitySpan = 0; // highest identity - lowest + 1
        bool indexed = false;    // read through an index
        qint64 count = 0;        // rows passing, counted up to countedTo
        qint64 countedTo = 0;
    };
    std::optional<PassingRows> passing_;
    QHash<QString, QSqlQuery*> statements_;
    std::unique_ptr<TSqliteReader> reader_; // SQLite: rows read through the raw handle
    // Identity of records of a table without a numeric identity.
    QHash<QString, TRecordId> idByKey_;
    QList<QVariantList> keyById_;
};

} // namespace nuv
