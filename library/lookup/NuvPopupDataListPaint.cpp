/*
 * Paints the lookup drop-down list. Paint takes the width and height of "0" as the character cell,
 * draws the head area when there is one, then every row, and then restores the active row.
 * ColumnSpans computes the column boundaries that titles and rows share, so their separators line
 * up. The "+" tree marker widens the first column only when TreeMarkerField finds a field.
 */
#include "library/lookup/LookupLevels.h"
#include "library/lookup/LookupPainting.h"
#include "library/lookup/NuvCustomDBLookupCombo.h"
#include "library/lookup/NuvPopupDataList.h"
#include "platform/core/Strings.h"
#include "platform/core/Variants.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"

namespace nuv {

namespace {

const QString kTreeMarker = QStringLiteral("+");

} // namespace

// Non-null only when EffectiveLookupLevelDown names a field and the combo's LevelIndex is
// negative, past the last effective lookup level, or there are no levels. The result is whatever
// FindField returns for that name.
TField* TNuvPopupDataList::TreeMarkerField() const {
    const TNuvCustomDBLookupCombo* combo = Combo();
    TDataSet* dataSet = ListDataSet();
    if (!combo || !dataSet) return nullptr;
    const TNuvLookupLevelCol* levels = combo->EffectiveLookupLevels();
    const bool bottom =
        combo->LevelIndex() < 0 || !levels || combo->LevelIndex() >= levels->Count();
    const QString name = combo->EffectiveLookupLevelDown();
    return bottom && !name.isEmpty() ? dataSet->FindField(name) : nullptr;
}

int TNuvPopupDataList::MarkerWidth() const {
    return const_cast<TNuvPopupDataList*>(this)->Canvas()->TextWidth(kTreeMarker) + 1;
}

TColor TNuvPopupDataList::LineColor() const {
    return SeparatorColor(Color());
}

TColor TNuvPopupDataList::FontColor() const {
    return Enabled() ? Font()->Color() : clGrayText;
}

// Each column is DisplayWidth characters of w pixels plus 4, and the first also gets MarkerWidth
// when a marker field exists. The last takes what is left of the client width, and one pixel
// between spans holds the separator. Example: w 7, widths 10 and 5 and client width 200 give (0,
// 74) and (75, 125). Columns that would start at or past the client width get no span.
QList<QPair<int, int>> TNuvPopupDataList::ColumnSpans(int w) const {
    QList<QPair<int, int>> spans;
    const QList<TField*>& columns = ListFields();
    const int clientWidth = ClientWidth();
    int left = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        int width = columns[i]->DisplayWidth() * w + 4;
        if (i == 0 && TreeMarkerField()) width += MarkerWidth();
        if (i == columns.size() - 1) width = clientWidth - left;
        spans.append({left, width});
        left += width + 1;
        if (left >= clientWidth) break;
    }
    return spans;
}

void TNuvPopupDataList::Paint() {
    TCanvas* canvas = Canvas();
    const int w = canvas->TextWidth("0");
    const int h = canvas->TextHeight("0");
    if (headArea_) PaintHead(w, h);
    for (int row = 0; row < RowCount(); ++row)
        PaintRow(row, w, h);
    // PaintRow moves the active record with SetActiveRow for every row, so it is put back once all
    // rows are drawn.
    RestoreActiveRow();
}

// --- Head area ---------------------------------------------------------------

void TNuvPopupDataList::PaintHead(int w, int h) {
    TCanvas* canvas = Canvas();
    const TNuvCustomDBLookupCombo* combo = Combo();
    canvas->Font()->SetColor(FontColor());
    canvas->Brush()->SetColor(combo ? combo->EffectiveHeadColor() : Color());
    canvas->Pen()->SetColor(LineColor());
    canvas->FillRect(QRect(0, 0, ClientWidth(), HeadHeight()));
    // HeadText wins over HeadLines, and column titles are painted only when neither is set or
    // there is no combo.
    if (combo && !combo->HeadText().isEmpty())
        PaintHeadText(combo->HeadText(), w, h);
    else if (combo && combo->HeadLines()->Count() > 0)
        PaintHeadLines(h);
    else
        PaintTitles(w);
}

void TNuvPopupDataList::PaintHeadText(const QString& text, int w, int h) {
    TCanvas* canvas = Canvas();
    // At least one character per line. Client width 140 and w 7 give 20, so a 45-character text on
    // 3 head lines shows 20, 20 and 5 characters, each centered; lines past the text are blanked.
    const int perLine = std::max(1, ClientWidth() / std::max(1, w));
    for (int k = 0; k < headLineCount_; ++k) {
        const QRect line(0, k * h, ClientWidth(), h);
        const qsizetype start = qsizetype(k) * perLine;
        if (start >= text.size()) {
            canvas->FillRect(line);
            continue;
        }
        const QString piece = text.mid(start, perLine);
        canvas->TextRect(line, (line.width() - canvas->TextWidth(piece)) / 2, line.top(), piece);
    }
    canvas->MoveTo(0, HeadHeight() - 1);
    canvas->LineTo(ClientWidth(), HeadHeight() - 1);
}

void TNuvPopupDataList::PaintHeadLines(int h) {
    TCanvas* canvas = Canvas();
    const TStringList* lines = Combo()->HeadLines();
    for (int k = 0; k < headLineCount_; ++k) {
        const QRect line(0, k * h, ClientWidth(), h);
        const int item = lines->Count() + k - headLineCount_;
        if (item < 0) continue;
        const QString text = lines->Strings(item);
        canvas->TextRect(line, (line.width() - canvas->TextWidth(text)) / 2, line.top(), text);
        canvas->MoveTo(0, line.bottom());
        canvas->LineTo(ClientWidth(), line.bottom());
    }
}

void TNuvPopupDataList::PaintTitles(int w) {
    TCanvas* canvas = Canvas();
    const int searchColumn = Combo() ? Combo()->EffectiveListFieldIndex() : ListFieldIndex();
    const int bottom = HeadHeight();
    const QList<QPair<int, int>> spans = ColumnSpans(w);
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const auto [left, width] = spans[i];
        const QString title = ListFields()[i]->DisplayName();
        canvas->TextRect(QRect(left, 0, width, bottom),
                         left + (width - canvas->TextWidth(title)) / 2, 0, title);
        // The search column's title is underlined kSearchMarkLength pixels long, 3 pixels above
        // the head's bottom, in the font color; the pen then goes back to the separator color.
        if (i == searchColumn) {
            canvas->Pen()->SetColor(canvas->Font()->Color());
            canvas->MoveTo(left + 1, bottom - 3);
            canvas->LineTo(left + 1 + kSearchMarkLength, bottom - 3);
            canvas->Pen()->SetColor(LineColor());
        }
    }
}

// --- Rows ----------------------------------------------------------------------

void TNuvPopupDataList::PaintRow(int row, int w, int h) {
    TCanvas* canvas = Canvas();
    const TNuvCustomDBLookupCombo* combo = Combo();
    const int top = HeadHeight() + row * h;
    const QRect rowRect(0, top, ClientWidth(), h);
    // Colors are reset for each row because a highlighted row before it changed them.
    canvas->Font()->SetColor(FontColor());
    canvas->Brush()->SetColor(Color());
    canvas->Pen()->SetColor(LineColor());
    // With no key value, the focus frame sits on the first row.
    bool focusFrame = row == 0 && KeyValue().isNull();
    if (!SetActiveRow(row)) {
        canvas->FillRect(rowRect);
    } else {
        TField* key = KeyFieldObject();
        // The record whose key field equals the combo's key value is highlighted and gets the
        // focus frame.
        if (!KeyValue().isNull() && key && VarEquals(key->AsVariant(), KeyValue())) {
            canvas->Font()->SetColor(clHighlightText);
            canvas->Brush()->SetColor(clHighlight);
            focusFrame = true;
        }
        TField* marker = TreeMarkerField();
        // The marker cell is reserved for every record, and those whose level-down value is not
        // above zero get an empty string, so the first column's text stays aligned.
        const int markerWidth = marker ? MarkerWidth() : 0;
        if (marker)
            canvas->TextRect(QRect(0, top, markerWidth, h), 1, top,
                             marker->AsFloat() > 0 ? kTreeMarker : QString());
        // OnSetFont runs after the row's colors are chosen, so it can change them per record.
        if (combo && combo->OnSetFont()) combo->OnSetFont()(this, key, canvas->Font());
        // The separators run through the titles above the first row.
        const bool titles =
            headArea_ && combo && combo->HeadText().isEmpty() && combo->HeadLines()->Count() == 0;
        // Row 0's separators start at the top of the control only when column titles are painted
        // above it.
        const int lineTop = row == 0 && titles ? 0 : top;
        const QList<QPair<int, int>> spans = ColumnSpans(w);
        for (qsizetype i = 0; i < spans.size(); ++i) {
            auto [left, width] = spans[i];
            if (i == 0) {
                left += markerWidth;
                width -= markerWidth;
            }
            TField* field = ListFields()[i];
            const QString text = field->DisplayText();
            canvas->TextRect(
                QRect(left, top, width, h),
                left + ColumnTextOffset(field->Alignment(), width, canvas->TextWidth(text)), top,
                text);
            if (i < ListFields().size() - 1) {
                canvas->MoveTo(left + width, lineTop);
                canvas->LineTo(left + width, top + h);
            }
        }
    }
    if (focusFrame) canvas->DrawFocusRect(rowRect);
}

} // namespace nuv
