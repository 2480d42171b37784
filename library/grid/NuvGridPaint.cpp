/*
 * Paints the grid's cells, splitting a lookup column into sub-columns, one per result field, when
 * its options lack foKeyFieldShow. DrawCell picks the path. DrawSubColumns sets subCellDrawing_
 * together with either the look field's current result index or subCellText_ and
 * subCellAlignment_. It then calls DrawCellContent once per sub-rectangle, and DrawCellContent
 * reads that state to choose the text and alignment. ActiveRowScope points the data link at the
 * painted row while field values are read, and the focus rectangle goes once over the whole cell.
 */
#include "library/grid/CellTextWriter.h"
#include "library/grid/GridTitleLines.h"
#include "library/grid/NuvDbGrid.h"
#include "library/grid/NuvLookupCol.h"
#include "library/lookup/NuvLookField.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Form.h"

namespace nuv {

namespace {

// Makes a row of the link the record fields read, and puts the old one
// back however the painting ends.
class ActiveRowScope {
public:
    ActiveRowScope(TDataLink* link, int row) : link_(link), saved_(link->ActiveRecord()) {
        link_->SetActiveRecord(row);
    }
    ~ActiveRowScope() { link_->SetActiveRecord(saved_); }
    // Copying is deleted so that exactly one scope puts back the saved record.
    ActiveRowScope(const ActiveRowScope&) = delete;
    ActiveRowScope& operator=(const ActiveRowScope&) = delete;

private:
    TDataLink* link_;
    int saved_;
};

TNuvLookField* LookFieldOf(TField* field) {
    return field && field->FieldKind() == fkLookup ? qobject_cast<TNuvLookField*>(field) : nullptr;
}

} // namespace

// A look field's own options come first. A lookups_ entry counts only while its list dataset is
// open. Otherwise foKeyFieldShow is returned, so the cell paints as a plain one.
TNuvLookFieldOptions TNuvDbGrid::PaintLookupOptions(TField* field) const {
    if (TNuvLookField* lookField = LookFieldOf(field)) return lookField->Options();
    if (field && lookups_)
        if (TNuvLookupItem* item = lookups_->Find(field->FieldName()))
            if (TDataSource* source = item->ListSource();
                source && source->DataSet() && source->DataSet()->Active())
                return item->Options();
    return foKeyFieldShow;
}

void TNuvDbGrid::DrawCell(int col, int row, const QRect& rect, TGridDrawState state) {
    // Cleared so that a cell drawn on the plain path is never read as a sub-cell.
    subCellDrawing_ = false;
    TDataSet* dataSet = DataLink() ? DataLink()->DataSet() : nullptr;
    // Fixed cells and the indicator column always take the plain path.
    if (dataSet && dataSet->Active() && col >= IndicatorOffset() && !state.testFlag(gdFixed)) {
        const int dataCol = col - IndicatorOffset();
        TField* field = dataCol < Columns()->Count() ? Columns()->Items(dataCol)->Field() : nullptr;
        if (field && !PaintLookupOptions(field).testFlag(foKeyFieldShow)) {
            DrawSubColumns(col, row, rect, state);
            return;
        }
    }
    DrawCellContent(col, row, rect, state);
}

void TNuvDbGrid::DrawSubColumns(int col, int row, const QRect& rect, TGridDrawState state) {
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    // The width of one digit turns each part's DisplayWidth from characters into pixels.
    const int w0 = canvas->TextWidth(QStringLiteral("0"));
    TColumn* column = Columns()->Items(col - IndicatorOffset());
    TField* field = column->Field();
    TNuvLookField* lookField = LookFieldOf(field);
    TNuvLookupItem* item = lookField ? nullptr : Lookups()->Find(field->FieldName());

    QList<TField*> list;
    bool found = false;
    QString keyText;
    if (item) {
        list = item->ResultFieldList();
        QVariant value;
        {
            // The key is read at the painted row, and the scope ends before Locate, so the grid's
            // link is back on its active record when the list dataset moves.
            ActiveRowScope scope(DataLink(), row - TitleOffset());
            value = field->Value();
            keyText = field->AsString();
        }
        // When the key is found, each part shows the located list record. When it is not, only the
        // part named like the key field shows the grid's own key text.
        found = item->ListSource()->DataSet()->Locate(item->KeyField(), value);
    } else {
        list = lookField->GridFieldList();
        // Without a grid field list, the first ResultFieldCount lookup fields are shown.
        if (list.isEmpty())
            list = lookField->LookupFieldList().mid(0, lookField->ResultFieldCount());
    }

    const int cellRight = rect.left() + rect.width();
    int left = rect.left();
    subCellDrawing_ = true;
    for (int k = 0; k < list.size(); ++k) {
        TField* part = list.at(k);
        subCellAlignment_ = part->Alignment();
        if (lookField) {
            // With a grid field list, the index is the part's position in the lookup field list,
            // or 0 when the part is absent from it. Without one, k is used directly.
            lookField->SetCurrentResultIndex(
                lookField->GridFieldList().isEmpty()
                    ? k
                    : std::max(0, int(lookField->LookupFieldList().indexOf(part))));
        } else {
            subCellText_.clear();
            if (found)
                subCellText_ = part->AsString();
            else if (part->FieldName().compare(item->KeyField(), Qt::CaseInsensitive) == 0)
                subCellText_ = keyText;
        }
        const int step = part->DisplayWidth() * w0;
        // Each part gets its digits plus 4 pixels, clipped at the cell, and the last part takes
        // the rest. For example, DisplayWidth 5 with 7-pixel digits gives step 35 and a right edge
        // at left+39. The next part then starts at left+40, one pixel past the dividing line.
        const int right = k == list.size() - 1 ? cellRight : std::min(left + step + 4, cellRight);
        const QRect sub(left, rect.top(), right - left, rect.height());
        DrawCellContent(col, row, sub, state);
        DrawLookupLine(right, rect.top(), right, rect.top() + rect.height());
        const bool searchColumn =
            lookField ? lookField->LookupFieldList().value(lookField->ListFieldIndex()) == part
                      : k == item->ListFieldIndex();
        // The search part gets a short underline near its bottom, but only on the selected cell of
        // a focused grid that allows editing.
        if (searchColumn && state.testFlag(gdSelected) && Options().testFlag(dgEditing) &&
            Focused()) {
            const int y = rect.top() + rect.height() - 3;
            DrawLookupLine(left + 1, y, left + 13, y);
        }
        left += step + 5;
        // Parts that would start at or past the cell's right edge are not drawn.
        if (left >= cellRight) break;
    }
    subCellDrawing_ = false;
    if (ShowsFocusRect(state)) canvas->DrawFocusRect(rect);
    // Clears the index that was set for the parts once they are all drawn.
    if (lookField) lookField->SetCurrentResultIndex(-1);
}

void TNuvDbGrid::DrawLookupLine(int x1, int y1, int x2, int y2) {
    TCanvas* canvas = Canvas();
    TPen saved;
    saved.Assign(canvas->Pen());
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    // The line takes the shadow colour on a button-face grid and the button face colour otherwise.
    canvas->Pen()->SetColor(Color() == clBtnFace ? clBtnShadow : clBtnFace);
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
    // The saved pen is put back, so text and frames drawn later keep their own pen.
    canvas->Pen()->Assign(&saved);
}

bool TNuvDbGrid::ShowsFocusRect(TGridDrawState state) const {
    // Never true for a sub-cell, which is why DrawSubColumns draws the rectangle itself once over
    // the whole cell.
    if (!DefaultDrawing() || !state.testFlag(gdSelected) || subCellDrawing_) return false;
    if (!Options().testFlag(dgAlwaysShowSelection) && !Focused()) return false;
    if (IsDesigning() || Options().testFlag(dgRowSelect) || LayoutLocked()) return false;
    TForm* form = GetParentForm(this);
    // The grid must also be the active control of its parent form.
    return form && form->ActiveControl() == this;
}

void TNuvDbGrid::DrawCellContent(int col, int row, QRect rect, TGridDrawState state) {
    TCanvas* canvas = Canvas();
    if (IsLoading()) {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(rect);
        return;
    }
    const int dataRow = row - TitleOffset();
    const int dataCol = col - IndicatorOffset();
    const bool fixed = state.testFlag(gdFixed);
    const bool framed = fixed && Options().testFlag(dgRowLines) && Options().testFlag(dgColLines);
    int frameOffset = 2;
    // A framed fixed cell shrinks by one pixel on each side for the edge drawn at the end, and its
    // text inset drops from 2 to 1.
    if (framed) {
        rect.adjust(1, 1, -1, -1);
        frameOffset = 1;
    }

    if (fixed && dataCol < 0) {
        canvas->Brush()->SetColor(FixedColor());
        canvas->FillRect(rect);
        // An indicator image is drawn only on a row that holds a record and is current or, with
        // dgMultiSelect, selected.
        if (DataLink()->Active() && dataRow >= 0 && RowHasRecord(dataRow)) {
            const bool current = dataRow == DataLink()->ActiveRecord();
            bool multiSelected = false;
            if (Options().testFlag(dgMultiSelect)) {
                // The link is moved to the row because CurrentRowSelected reads the active record.
                ActiveRowScope scope(DataLink(), dataRow);
                multiSelected = SelectedRows()->CurrentRowSelected();
            }
            if (current || multiSelected) {
                const int image = IndicatorImageFor(current, multiSelected);
                if (image >= 0) DrawIndicatorImage(rect, TIndicatorImage(image), frameOffset);
            }
        }
    } else if (dataCol >= 0 && dataCol < Columns()->Count()) {
        TColumn* column = Columns()->Items(dataCol);
        if (fixed) {
            canvas->Font()->Assign(column->Title()->Font());
            canvas->Brush()->SetColor(column->Title()->Color());
        } else {
            canvas->Font()->Assign(column->Font());
            canvas->Brush()->SetColor(column->Color());
        }
        // Negative data rows are title rows.
        if (dataRow < 0) {
            DrawTitleText(column, rect, frameOffset);
        } else if (!DataLink()->Active()) {
            canvas->FillRect(rect);
        } else {
            ActiveRowScope scope(DataLink(), dataRow);
            TField* field = column->Field();
            const QString value = field ? field->DisplayText() : QString();
            if (field && onSetFont_) onSetFont_(this, field, canvas->Font());
            // The font hook runs first, so a highlight's text colour overrides it. The colour hook
            // applies only to cells that are not highlighted.
            if (HighlightCell(dataCol, dataRow, value, state)) {
                canvas->Brush()->SetColor(clHighlight);
                canvas->Font()->SetColor(clHighlightText);
            } else if (field && onSetColor_) {
                TColor color = column->Color();
                onSetColor_(this, field, color);
                canvas->Brush()->SetColor(color);
            }
            if (DefaultDrawing()) {
                // In sub-cell mode, a look field paints its DisplayText with the current part's
                // alignment, or the column's when there is no part. A lookups_ entry paints the
                // subCellText_ set by DrawSubColumns.
                TNuvLookField* lookField = subCellDrawing_ ? LookFieldOf(field) : nullptr;
                if (lookField) {
                    TField* part =
                        lookField->LookupFieldList().value(lookField->CurrentResultIndex());
                    WriteCellText(canvas, rect, 2, 2, value,
                                  part ? part->Alignment() : column->Alignment());
                } else if (subCellDrawing_) {
                    WriteCellText(canvas, rect, 2, 2, subCellText_, subCellAlignment_);
                } else {
                    WriteCellText(canvas, rect, 2, 2, value, column->Alignment());
                }
            }
            // The data-cell drawing runs only for columns in default state, while DrawColumnCell
            // runs for every data cell.
            if (Columns()->State() == csDefault) DrawDataCell(rect, field, state);
            DrawColumnCell(rect, dataCol, column, state);
        }
    } else {
        canvas->Brush()->SetColor(fixed ? FixedColor() : Color());
        canvas->FillRect(rect);
    }

    // The edge is drawn on the rectangle as it was before shrinking.
    if (framed) DrawFixedCellEdge(rect.adjusted(-1, -1, 1, 1));
    if (ShowsFocusRect(state)) canvas->DrawFocusRect(rect);
}

void TNuvDbGrid::DrawTitleText(TColumn* column, QRect rect, int frameOffset) {
    TCanvas* canvas = Canvas();
    const TAlignment alignment = column->AssignedValues().testFlag(cvTitleAlignment)
                                     ? column->Title()->Alignment()
                                     : titleAlignment_;
    const QString caption = column->Title()->Caption();
    if (titleRows_ < 1 || titleLineCount_ < 2) {
        WriteCellText(canvas, rect, frameOffset, frameOffset, caption, alignment);
        return;
    }
    // The title height less 3 is split into equal bands, and the last band runs to the bottom. For
    // example, a height of 55 with three lines gives bands of 17.
    const int bandHeight = (RowHeights(0) - 3) / titleLineCount_;
    // The text width is the cell less 4, with 2 given back for a framed cell.
    const int width = rect.width() - 4 + (frameOffset == 1 ? 2 : 0);
    const int bottom = rect.top() + rect.height();
    int position = 1;
    QString line;
    for (int band = 0; band < titleLineCount_; ++band) {
        const bool last = band == titleLineCount_ - 1;
        const int top = rect.top() + band * bandHeight;
        const QRect bandRect(rect.left(), top, rect.width(), last ? bottom - top : bandHeight);
        GetTitleLine(canvas, caption, width, position, line);
        // position starts at 1 and GetTitleLine advances it. If it has not passed the caption's
        // end after the last band, the cut text is marked with an ellipsis.
        if (last && caption.size() >= position) line += QStringLiteral("...");
        WriteCellText(canvas, bandRect, frameOffset, frameOffset, line, alignment);
    }
}

} // namespace nuv
