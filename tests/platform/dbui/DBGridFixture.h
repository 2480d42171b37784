#pragma once

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DBGrid.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRecorder.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "platform/ui/InplaceEdit.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <optional>

namespace nuv::test {

// A data grid that lets the tests reach its protected parts.
class TestDBGrid : public TDBGrid {
public:
    using TDBGrid::GetClientRect;
    using TDBGrid::RowsThatFit;
    using TDBGrid::SetDataLink;
    using TDBGrid::TDBGrid;
};

// A shown, active form with a data grid over an in-memory table of items
// (Id, Name (20), Price): "Item01", "Item02"... with prices of 1.5 times
// the id, and an edit after the grid in the Tab order.
struct DBGridForm {
    TMemTable table;
    TDataSource source;
    TForm form;
    TestDBGrid* grid = nullptr;
    TEdit* after = nullptr;

    explicit DBGridForm(int records = 30, QSize gridSize = {300, 150}) {
        table.SetName("Items");
        table.FieldDefs()->Add("Id", ftInteger);
        table.FieldDefs()->Add("Name", ftString, 20);
        table.FieldDefs()->Add("Price", ftFloat);
        table.Open();
        for (int i = 1; i <= records; ++i)
            table.AppendRecord({i, ItemName(i), i * 1.5});
        table.First();
        source.SetDataSet(&table);

        form.resize(gridSize.width() + 40, gridSize.height() + 80);
        grid = new TestDBGrid(nullptr, &form);
        grid->SetName("Grid");
        grid->SetBounds(10, 10, gridSize.width(), gridSize.height());
        grid->SetDataSource(&source);
        after = new TEdit(nullptr, &form);
        after->SetName("After");
        after->SetBounds(10, gridSize.height() + 20, 100, 21);
        form.Show();
        QApplication::setActiveWindow(&form);
        grid->SetFocus();
        QCoreApplication::processEvents();
    }

    static QString ItemName(int i) { return QString("Item%1").arg(i, 2, 10, QChar('0')); }
    TField* Field(const QString& name) { return table.FieldByName(name); }
    QString Name() { return Field("Name")->AsString(); }
    // The grid row of the current record, counted from the first data row.
    int DataRow() const { return grid->Row() - grid->TitleOffset(); }

    // What one paint of the grid drew.
    QList<TCanvasRecord> Paint() {
        TCanvasRecorder recorder;
        grid->Canvas()->SetRecorder(&recorder);
        grid->grab();
        grid->Canvas()->SetRecorder(nullptr);
        return recorder.Records();
    }
    // The grid as painted.
    QImage Picture() { return grid->grab().toImage(); }

    // Keys go where the focus is: the grid or its editor.
    void Key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : grid, Qt::Key(qtKey), modifiers);
    }
    void Type(const QString& text) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClicks(target ? target : grid, text);
    }
    QPoint CellCenter(int col, int row) const { return grid->CellRect(col, row).center(); }
    void Click(QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(grid, Qt::LeftButton, modifiers, pos);
    }
    TInplaceEdit* Editor() const { return grid->InplaceEditor(); }
    bool EditorShown() const { return grid->EditorMode() && Editor() && Editor()->isVisible(); }
};

// The texts drawn inside a rectangle, in drawing order.
inline QStringList TextsIn(const QList<TCanvasRecord>& records, const QRect& rect) {
    QStringList texts;
    for (const TCanvasRecord& r : records)
        if ((r.operation == TCanvasOperation::TextRect ||
             r.operation == TCanvasOperation::TextOut) &&
            rect.contains(r.rect.topLeft()))
            texts << r.text;
    return texts;
}

// The last text record drawn inside a rectangle, if any.
inline std::optional<TCanvasRecord> LastTextIn(const QList<TCanvasRecord>& records,
                                               const QRect& rect) {
    std::optional<TCanvasRecord> found;
    for (const TCanvasRecord& r : records)
        if ((r.operation == TCanvasOperation::TextRect ||
             r.operation == TCanvasOperation::TextOut) &&
            rect.contains(r.rect.topLeft()))
            found = r;
    return found;
}

} // namespace nuv::test
