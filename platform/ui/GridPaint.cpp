// Painting: cells, fixed edges, lines, the empty area, focus and border.
#include "platform/ui/Canvas.h"
#include "platform/ui/Grid.h"

#include <QScrollBar>

namespace nuv {

namespace {

struct ShownItem {
    int index;
    int start; // offset from the area's start
};

// The items of an axis that show in an area of length, fixed ones first.
QList<ShownItem> ShownItems(const TGridAxis& axis, int length) {
    QList<ShownItem> items;
    int pos = 0;
    // This is the same walk as in the axis queries, so the last entry on each axis may be cut off.
    for (int i = 0; i < axis.fixed && pos < length; ++i) {
        items.append({i, pos});
        pos += axis.Extent(i);
    }
    for (int i = axis.first; i < axis.count && pos < length; ++i) {
        items.append({i, pos});
        pos += axis.Extent(i);
    }
    return items;
}

} // namespace

void TCustomGrid::DrawCell(int, int, const QRect& rect, TGridDrawState) {
    Canvas()->FillRect(rect);
}

void TCustomGrid::DrawFixedCellEdge(const QRect& rect) {
    Canvas()->DrawEdge(rect, edRaisedInner, esBottomRight);
    Canvas()->DrawEdge(rect, edRaisedInner, esTopLeft);
}

void TCustomGrid::Paint() {
    TCanvas* canvas = Canvas();
    const QRect area = GetClientRect();
    const QList<ShownItem> cols = ShownItems(cols_, area.width());
    const QList<ShownItem> rows = ShownItems(rows_, area.height());
    const TGridRect selection = Selection();
    const bool focused = Focused();
    const bool rowSelect = options_.testFlag(goRowSelect);
    // Raised edges are drawn only when both kinds of fixed line are on.
    const bool fixedEdges =
        fixedEdges_ && options_.testFlag(goFixedVertLine) && options_.testFlag(goFixedHorzLine);

    for (const ShownItem& row : rows) {
        for (const ShownItem& col : cols) {
            // Each cell is clipped to the area, so cells at the far edge paint only their shown
            // part.
            const QRect cell = QRect(area.left() + col.start, area.top() + row.start,
                                     cols_.Size(col.index), rows_.Size(row.index)) &
                               area;
            if (cell.isEmpty()) continue;
            TGridDrawState state;
            // A cell in a fixed row or a fixed column is fixed, and is never marked selected or
            // focused.
            const bool fixed = col.index < cols_.fixed || row.index < rows_.fixed;
            if (fixed) {
                state |= gdFixed;
            } else {
                if (selection.Contains(col.index, row.index)) state |= gdSelected;
                if (focused && current_ == TGridCoord{col.index, row.index}) state |= gdFocused;
            }
            // The font and brush are set again for each cell, since DrawCell draws with whatever
            // the canvas holds.
            canvas->Font()->Assign(Font());
            canvas->Brush()->SetStyle(bsSolid);
            // The focused cell inside a selection is drawn unhighlighted, unless row select or
            // goDrawFocusSelected is on.
            const bool highlighted =
                state.testFlag(gdSelected) &&
                (!state.testFlag(gdFocused) || rowSelect || options_.testFlag(goDrawFocusSelected));
            if (fixed) {
                canvas->Brush()->SetColor(fixedColor_);
            } else if (highlighted) {
                canvas->Brush()->SetColor(clHighlight);
                canvas->Font()->SetColor(clHighlightText);
            } else {
                canvas->Brush()->SetColor(Color());
            }
            DrawCell(col.index, row.index, cell, state);
            if (fixed && fixedEdges) DrawFixedCellEdge(cell);
        }
    }

    // Lines: after each shown column down the shown rows, after each shown
    // row across the shown columns; in the fixed colour wherever a fixed
    // column or row is involved.
    const int gridWidth = cols_.ShownEnd(area.width());
    const int gridHeight = rows_.ShownEnd(area.height());
    // The fixed part is capped at the drawn grid, so fixed items wider than the area keep their
    // lines inside it.
    const int fixedWidth = std::min(cols_.FixedExtent(), gridWidth);
    const int fixedHeight = std::min(rows_.FixedExtent(), gridHeight);
    auto fill = [&](const QRect& r, TColor color) {
        const QRect shown = r & area;
        if (shown.isEmpty()) return;
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(color);
        canvas->FillRect(shown);
    };
    for (const ShownItem& col : cols) {
        const int line = cols_.Line(col.index);
        if (line == 0) continue;
        const int x = area.left() + col.start + cols_.Size(col.index);
        const bool fixedCol = col.index < cols_.fixed;
        // Alongside the fixed rows the column line uses the fixed colour. Below them it uses the
        // fixed colour only for fixed columns.
        fill(QRect(x, area.top(), line, fixedHeight), FixedLineColor());
        fill(QRect(x, area.top() + fixedHeight, line, gridHeight - fixedHeight),
             fixedCol ? FixedLineColor() : LineColor());
    }
    for (const ShownItem& row : rows) {
        const int line = rows_.Line(row.index);
        if (line == 0) continue;
        const int y = area.top() + row.start + rows_.Size(row.index);
        const bool fixedRow = row.index < rows_.fixed;
        // Row lines follow the same rule: the fixed colour across the fixed columns, and beyond
        // them only for fixed rows.
        fill(QRect(area.left(), y, fixedWidth, line), FixedLineColor());
        fill(QRect(area.left() + fixedWidth, y, gridWidth - fixedWidth, line),
             fixedRow ? FixedLineColor() : LineColor());
    }

    // What lies beyond the last cells.
    fill(QRect(area.left() + gridWidth, area.top(), area.width() - gridWidth, area.height()),
         Color());
    // The right strip already covers the full height, so the bottom strip stops at gridWidth.
    fill(QRect(area.left(), area.top() + gridHeight, gridWidth, area.height() - gridHeight),
         Color());

    if (focusFrame_ && focused) {
        QRect frame;
        if (rowSelect) {
            // In row select the frame joins the shown scrolling cells of the current row and stops
            // at the first one that is not shown.
            for (int col = std::max(cols_.fixed, cols_.first); col < cols_.count; ++col) {
                const QRect cell = CellRect(col, current_.Y);
                if (cell.isEmpty()) break;
                frame |= cell;
            }
        } else {
            frame = CellRect(current_.X, current_.Y);
        }
        // No frame is drawn when the current cell is scrolled out.
        if (!frame.isEmpty()) canvas->DrawFocusRect(frame);
    }

    // Neither scroll bar covers the square between them, so it is filled here.
    if (vertShown_ && horzShown_) {
        canvas->Brush()->SetColor(clBtnFace);
        canvas->FillRect(
            QRect(vertBar_->x(), horzBar_->y(), vertBar_->width(), horzBar_->height()));
    }
    if (borderStyle_) {
        canvas->Brush()->SetColor(clBtnShadow);
        // The border frames the whole widget, around the client area.
        canvas->FrameRect(rect());
    }
}

} // namespace nuv
