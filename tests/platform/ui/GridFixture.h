/*
 * Test fixture for TCustomGrid. TextGrid shows "col,row" in every unedited cell, stores edited
 * texts, and logs what the grid asks of it. It records each drawn cell, and lets tests steer cell
 * selection, accepted keys, modifiability, mask and limit. GridForm puts one such grid and a
 * following edit on a shown, active form. It offers helpers that send keys and characters to
 * whatever has the focus, click or drag on the grid, and capture one paint through a canvas
 * recorder.
 */
#pragma once

// A grid that paints "col,row" into its cells and keeps edited texts, on a
// shown, active form; what the grid asked of it is logged.
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRecorder.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/InplaceEdit.h"

#include <QApplication>
#include <QHash>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <ostream>

namespace nuv {

// Lets gtest print grid coordinates and rectangles in failure messages.
inline void PrintTo(const TGridCoord& c, std::ostream* os) {
    *os << "(" << c.X << "," << c.Y << ")";
}
inline void PrintTo(const TGridRect& r, std::ostream* os) {
    *os << "(" << r.Left << "," << r.Top << " - " << r.Right << "," << r.Bottom << ")";
}

} // namespace nuv

namespace nuv::test {

class TextGrid : public TCustomGrid {
public:
    using TCustomGrid::DeleteColumn;
    using TCustomGrid::DeleteRow;
    using TCustomGrid::FocusCell;
    using TCustomGrid::GetClientRect;
    using TCustomGrid::MoveColRow;
    using TCustomGrid::MoveColumn;
    using TCustomGrid::SetFixedEdges;
    using TCustomGrid::SetFocusFrame;
    using TCustomGrid::TCustomGrid;

    // Only edited cells have entries. CellText falls back to the "col,row" key.
    QHash<QString, QString> texts; // "col,row" -> edited text
    QStringList log;
    // When unset, every cell can be selected. The same holds for acceptKey and keys.
    std::function<bool(int, int)> selectCell;
    std::function<bool(QChar)> acceptKey;
    // Each CanEditModify query is logged as "modify?", whatever this returns.
    bool canModify = true;
    QString mask;
    // Returned from GetEditLimit as the editor's maximum length.
    int limit = 0;
    struct Drawn {
        int col, row;
        QRect rect;
        TGridDrawState state;
        TColor brush;
    };
    // Each DrawCell call appends one entry. Paint clears the list first.
    QList<Drawn> drawn;

    static QString Key(int col, int row) { return QString("%1,%2").arg(col).arg(row); }
    // The default is the key itself, so cell (2,1) reads "2,1" until SetEditText stores a text.
    QString CellText(int col, int row) const { return texts.value(Key(col, row), Key(col, row)); }

protected:
    void DrawCell(int col, int row, const QRect& rect, TGridDrawState state) override {
        // The brush colour is captured before the text is drawn, which shows what the grid chose
        // for this state.
        drawn.append({col, row, rect, state, Canvas()->Brush()->Color()});
        // The text is inset 2 pixels from the cell's top-left corner.
        Canvas()->TextRect(rect, rect.left() + 2, rect.top() + 2, CellText(col, row));
    }
    bool SelectCell(int col, int row) override { return selectCell ? selectCell(col, row) : true; }
    bool CanEditAcceptKey(QChar key) override { return acceptKey ? acceptKey(key) : true; }
    bool CanEditModify() override {
        log << "modify?";
        return canModify;
    }
    QString GetEditText(int col, int row) override { return CellText(col, row); }
    void SetEditText(int col, int row, const QString& text) override {
        // Logged as "set col,row text" before storing, so the tests can see every write-back.
        log << QString("set %1 %2").arg(Key(col, row), text);
        texts[Key(col, row)] = text;
    }
    QString GetEditMask(int, int) override { return mask; }
    int GetEditLimit() override { return limit; }
    void ColumnMoved(int from, int to) override {
        log << QString("column %1->%2").arg(from).arg(to);
    }
    void RowMoved(int from, int to) override { log << QString("row %1->%2").arg(from).arg(to); }
    void ColWidthsChanged() override { log << "widths"; }
    void RowHeightsChanged() override { log << "heights"; }
    // Logs the new corner after scrolling, as LeftCol then TopRow.
    void TopLeftChanged() override { log << QString("topleft %1,%2").arg(LeftCol()).arg(TopRow()); }
};

// A shown, active form with a grid and an edit after it in the Tab order.
struct GridForm {
    TForm form;
    TextGrid* grid;
    TEdit* after;

    // The form is 40 wider and 80 taller than the grid. The grid sits at (10, 10), with the edit
    // 20 pixels below it, so the edit comes after the grid in the Tab order.
    explicit GridForm(QSize gridSize = {300, 150}) {
        form.resize(gridSize.width() + 40, gridSize.height() + 80);
        // No owner, parented to the form.
        grid = new TextGrid(nullptr, &form);
        grid->SetName("Grid");
        grid->SetBounds(10, 10, gridSize.width(), gridSize.height());
        after = new TEdit(nullptr, &form);
        after->SetName("After");
        after->SetBounds(10, gridSize.height() + 20, 100, 21);
        form.Show();
        QApplication::setActiveWindow(&form);
        grid->SetFocus();
        // Focus and activation events are processed before the log is cleared, so tests start from
        // an empty log.
        QCoreApplication::processEvents();
        grid->log.clear();
    }

    // What one paint of the grid drew.
    QList<TCanvasRecord> Paint() {
        TCanvasRecorder recorder;
        grid->drawn.clear();
        // The recorder is attached only around grab(), which paints the grid, so only that paint
        // is recorded.
        grid->Canvas()->SetRecorder(&recorder);
        grid->grab();
        grid->Canvas()->SetRecorder(nullptr);
        return recorder.Records();
    }

    void Key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The focused widget gets the key, so keys reach the in-place editor while it has the
        // focus. The grid is the fallback.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : grid, Qt::Key(qtKey), modifiers);
    }
    // Each character to whatever has the focus by then.
    void Type(const QString& text) {
        // The target is looked up again for each character, because the first one can open the
        // editor and move the focus to it.
        for (QChar ch : text) {
            QWidget* target = QApplication::focusWidget();
            QTest::keyClicks(target ? target : grid, QString(ch));
        }
    }
    QPoint CellCenter(int col, int row) const { return grid->CellRect(col, row).center(); }
    void Click(QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(grid, Qt::LeftButton, modifiers, pos);
    }
    // A press, moves through the points, and a release at the last one.
    void Drag(QPoint from, QList<QPoint> through) {
        QTest::mousePress(grid, Qt::LeftButton, {}, from);
        for (const QPoint& p : through)
            QTest::mouseMove(grid, p);
        // The release happens at the last point passed through.
        QTest::mouseRelease(grid, Qt::LeftButton, {}, through.last());
    }
};

} // namespace nuv::test
