/*
 * Helpers shared by the dataset tests. DefinePeople sets out the fields before the table is
 * opened, and FillPeople appends rows to an already open table, so the order is Define, Open,
 * Fill. ColumnValues reads one column from first to last row, then returns to where it was.
 * DataLinkSpy logs each notification a data link receives as one text line, for tests to compare.
 */
#pragma once

#include "platform/core/Variants.h"
#include "platform/db/DataLink.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"

#include <QStringList>

namespace nuv::test {

// A small table of people: Id, Name (20), Lang, Born; rows 1..n named
// "P1".."Pn" unless given.
inline void DefinePeople(TMemTable& t) {
    t.SetName("People");
    t.FieldDefs()->Add("Id", ftInteger, 0, true);
    t.FieldDefs()->Add("Name", ftString, 20);
    t.FieldDefs()->Add("Lang", ftInteger);
    t.FieldDefs()->Add("Born", ftDate);
}

inline void FillPeople(TMemTable& t, const QStringList& names) {
    for (int i = 0; i < names.size(); ++i)
        t.AppendRecord({i + 1, names[i], (i % 3) + 1, QVariant()});
}

inline QStringList ColumnValues(TDataSet& t, const QString& field) {
    QStringList values;
    // Stops attached controls from being told about every Next. EnableControls at the end turns
    // them back on.
    t.DisableControls();
    TBookmark mark = t.GetBookmark();
    t.First();
    while (!t.Eof()) {
        values << t.FieldByName(field)->AsString();
        t.Next();
    }
    // An empty bookmark means there was no current record to go back to.
    if (!mark.isEmpty()) t.GotoBookmark(mark);
    t.EnableControls();
    return values;
}

// Records what a data link is told, one line per call.
class DataLinkSpy : public TDataLink {
public:
    QStringList log;
    QString fieldOfInterest = "Name";

    // Values of fieldOfInterest in the rows the link shows, the current row marked with '*'.
    QStringList Rows() {
        QStringList rows;
        // Moves through the link's buffered rows, which may be fewer than the table holds, then
        // restores the active row so the caller sees no change.
        int saved = ActiveRecord();
        for (int i = 0; i < RecordCount(); ++i) {
            SetActiveRecord(i);
            rows << (i == saved ? "*" : "") + DataSet()->FieldByName(fieldOfInterest)->AsString();
        }
        SetActiveRecord(saved);
        return rows;
    }

protected:
    // Each override adds exactly one line, so the log's length equals the number of notifications.
    void ActiveChanged() override { log << QString("active %1").arg(Active()); }
    void DataSetChanged() override { log << "changed"; }
    void DataSetScrolled(int distance) override { log << QString("scrolled %1").arg(distance); }
    void EditingChanged() override { log << QString("editing %1").arg(Editing()); }
    void LayoutChanged() override { log << "layout"; }
    void RecordChanged(TField* field) override {
        log << "record " + (field ? field->FieldName() : QString("-"));
    }
    void CheckBrowseMode() override { log << "check"; }
    void UpdateData() override { log << "update"; }
};

} // namespace nuv::test
