/*
 * Draws the totals strip along the bottom of a TNuvDbGrid's window. Outside painting,
 * GetClientRect leaves room for one default row height plus a grid line, so the rows stop above
 * the strip. Paint sets inPaint_ so the base paint covers the whole window, then DrawTotal paints
 * the strip over its bottom. DrawTotal writes the values stored through SetTotalValue; when none
 * are stored, it asks GetTotalText for each column.
 */
#include "library/grid/CellTextWriter.h"
#include "library/grid/ListTotal.h"
#include "library/grid/NuvDbGrid.h"
#include "platform/ui/Canvas.h"

namespace nuv {

// The list is created on first use. From then on DrawTotal shows only its values and no longer
// asks GetTotalText.
void TNuvDbGrid::SetTotalValue(const QString& fieldName, const QString& value) {
    if (!totalsList_) totalsList_ = std::make_unique<TListTotal>();
    totalsList_->SetValue(fieldName, value);
    DrawTotal();
}

// By default no column has a total text, so the strip stays blank until values are set.
bool TNuvDbGrid::GetTotalText(int, QString&) {
    return false;
}

QRect TNuvDbGrid::GetClientRect() const {
    QRect rect = TDBGrid::GetClientRect();
    // While painting, the rows cover the whole window and the strip is
    // painted over its bottom afterwards.
    if (total_ && !inPaint_) rect.setBottom(rect.bottom() - DefaultRowHeight() - GridLineWidth());
    return rect;
}

QRect TNuvDbGrid::TotalRect() const {
    QRect rect = TDBGrid::GetClientRect();
    // With bottom 199, row height 18 and line width 1, the top is 200 - 18 - 1 + 1 = 182.
    rect.setTop(rect.bottom() + 1 - DefaultRowHeight() - GridLineWidth() + 1);
    return rect;
}

void TNuvDbGrid::Paint() {
    inPaint_ = true;
    try {
        TDBGrid::Paint();
    } catch (...) {
        // The flag is also reset when the base paint throws, so GetClientRect goes back to
        // reserving the strip.
        inPaint_ = false;
        throw;
    }
    inPaint_ = false;
    DrawTotal();
}

void TNuvDbGrid::TopLeftChanged() {
    TDBGrid::TopLeftChanged();
    // Only a change of the leftmost column moves the columns the totals sit under, so vertical
    // scrolling does not redraw the strip.
    if (LeftCol() != lastLeftCol_) {
        lastLeftCol_ = LeftCol();
        DrawTotal();
    }
}

void TNuvDbGrid::DrawTotal() {
    if (!total_) return;
    TCanvas* canvas = Canvas();
    // Outside a paint the strip is repainted through the window system.
    if (!canvas->IsPainting()) {
        update(TotalRect());
        return;
    }
    QRect strip = TotalRect();
    canvas->Font()->Assign(totalFont_);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(strip);
    auto writeUnder = [&](int dataCol, const QString& text) {
        // Row 0's rectangle gives the column's left edge and width, with IndicatorOffset skipping
        // the indicator column. A column whose rectangle is empty gets no text.
        const QRect cell = CellRect(dataCol + IndicatorOffset(), 0);
        if (cell.isEmpty()) return;
        const QRect rect(cell.left() + 2, strip.top(), cell.width() - 2, strip.height());
        WriteCellText(canvas, rect, 0, 2, text, Columns()->Items(dataCol)->Alignment());
    };
    if (totalsList_) {
        for (int i = 0; i < totalsList_->Count(); ++i) {
            const TItemTotal* item = totalsList_->Items(i);
            for (int c = 0; c < Columns()->Count(); ++c)
                if (Columns()->Items(c)->FieldName().compare(item->FieldName,
                                                             Qt::CaseInsensitive) == 0) {
                    writeUnder(c, item->Value);
                    break;
                }
        }
        return;
    }
    QString text;
    for (int c = 0; c < Columns()->Count(); ++c)
        if (GetTotalText(c, text)) writeUnder(c, text);
}

} // namespace nuv
