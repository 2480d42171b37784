/*
 * Paints the closed lookup combo as a row of columns. Paint uses the inherited drawing unless the
 * list dataset is open and has list fields. PaintColumns picks a TextMode from the search text,
 * the options and the fields, and collects one ColumnText per column. It then draws the columns
 * with separators, the rest of a search match, the search-column mark, the focus rectangle and the
 * button. Colours are applied in order: the font colour, then blue for a typed search, gray when
 * disabled or read-only with foGrayIfReadOnly, and highlight when focused with the list closed.
 */
#include "library/lookup/LookupPainting.h"
#include "library/lookup/NuvCustomDBLookupCombo.h"
#include "library/lookup/NuvLookField.h"
#include "library/lookup/NuvPopupDataList.h"
#include "platform/core/Strings.h"
#include "platform/core/Variants.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"

namespace nuv {

namespace {

// What the closed combo shows in its columns.
enum class TextMode {
    KeyOnly,       // 0: the key in the key column (no record has it)
    SearchText,    // 1: the typed text in the search column
    LookupEntries, // 2: the lookup field's entries, one per column
    // (3, the data field's text, is for copies painted by a control grid,
    // which this toolkit has not.)
    OwnText,         // 4: the located record's search text, else the field's
    LocatedRecord,   // 5: the located record's columns
    KeyColumn,       // 6: the key alone, in one column
    SearchTextAlone, // 7: the typed text alone, in one column
};

struct ColumnText {
    TField* field = nullptr;
    QString text;
    bool missing = false; // a key without a lookup record
};

} // namespace

void TNuvCustomDBLookupCombo::Paint() {
    bool usable = false;
    try {
        const TDataSet* list = ListLink()->DataSet();
        // Any exception while checking the list leads to the plain drawing.
        usable = list && list->Active() && !ListFields().isEmpty();
    } catch (...) {
    }
    if (usable)
        PaintColumns();
    else
        TDBLookupComboBox::Paint();
}

void TNuvCustomDBLookupCombo::PaintColumns() {
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    if (onSetFont_) onSetFont_(this, KeyFieldObject(), canvas->Font());
    canvas->Brush()->SetColor(Color());
    const TNuvPopupDataList* list = NuvDataList();
    const QString searchText = list ? list->SearchText() : QString();
    const TNuvLookFieldOptions options = EffectiveOptions();
    // Blue marks a typed search, unless the background is blue itself.
    if (!searchText.isEmpty() && Color() != clBlue) canvas->Font()->SetColor(clBlue);
    if (!Enabled() || (!CanModify() && options.testFlag(foGrayIfReadOnly)))
        canvas->Font()->SetColor(clGrayText);
    const bool selected = Focused() && !ListVisible();
    if (selected) {
        canvas->Font()->SetColor(clHighlightText);
        canvas->Brush()->SetColor(clHighlight);
    }
    const TColor fontColor = canvas->Font()->Color();
    // Red for a key with no lookup record is used only when foValueNotInLookup is off and the
    // background is not red.
    const bool redAllowed = !options.testFlag(foValueNotInLookup) && Color() != clRed;

    TField* data = Field();
    TNuvLookField* lookField = LookField();
    TextMode mode;
    // Modes are checked in order: a search text first, then foKeyFieldShow, then a lookup field
    // whose dataset is not in key-setting state, then a data field with a single list column;
    // otherwise the result depends on whether the key's record is found.
    if (!searchText.isEmpty())
        mode = options.testFlag(foKeyFieldShow) ? TextMode::SearchTextAlone : TextMode::SearchText;
    else if (options.testFlag(foKeyFieldShow))
        mode = TextMode::KeyColumn;
    else if (lookField && lookField->DataSet() && lookField->DataSet()->State() != dsSetKey)
        mode = TextMode::LookupEntries;
    else if (data && ListFields().size() == 1)
        mode = TextMode::OwnText;
    else
        mode = LocateKey(KeyValue()) ? TextMode::LocatedRecord : TextMode::KeyOnly;

    QList<ColumnText> columns;
    const QString keyText = KeyValue().isNull() ? QString() : VarToStr(KeyValue());
    if (mode == TextMode::KeyColumn) {
        columns.append({KeyFieldObject(), keyText});
    } else if (mode == TextMode::SearchTextAlone) {
        columns.append({SearchField(), searchText});
    } else {
        const int searchColumn = EffectiveListFieldIndex();
        for (int i = 0; i < ListFields().size(); ++i) {
            TField* field = ListFields()[i];
            ColumnText column{field, {}};
            switch (mode) {
            case TextMode::KeyOnly:
                // KeyOnly fills only the column named like the key field, and marks it missing so
                // it can show red.
                if (!KeyValue().isNull() &&
                    field->FieldName().compare(KeyField(), Qt::CaseInsensitive) == 0)
                    column = {field, keyText, redAllowed};
                break;
            case TextMode::SearchText:
                if (i == searchColumn) column.text = searchText;
                break;
            case TextMode::LookupEntries:
                // Column i reads the lookup field's i-th result; the index is set back to -1 right
                // after.
                lookField->SetCurrentResultIndex(i);
                column.text = lookField->DisplayText();
                lookField->SetCurrentResultIndex(-1);
                break;
            case TextMode::OwnText:
                column.text = Text();
                // When the combo's own text is empty, the data field's text is used instead and
                // marked missing.
                if (column.text.isEmpty()) column = {field, data->DisplayText(), redAllowed};
                break;
            default:
                // LocatedRecord: LocateKey has moved to the key's record, so each field shows that
                // record's value.
                column.text = field->DisplayText();
                break;
            }
            columns.append(column);
        }
    }

    const int charWidth = canvas->TextWidth("0");
    const int textRight = ClientWidth() - ButtonWidth();
    const bool showMatch = options.testFlag(foSearchMatchShow) &&
                           (mode == TextMode::SearchText || mode == TextMode::SearchTextAlone) &&
                           list && !list->MatchRest().isEmpty();
    QRect matchRect;
    bool matchPlaced = false; // after the first text drawn
    int markLeft = -1;
    const int markColumn = mode == TextMode::KeyColumn || mode == TextMode::SearchTextAlone
                               ? 0
                               : EffectiveListFieldIndex();
    canvas->Pen()->SetColor(SeparatorColor(Color()));
    int left = 1;
    for (int i = 0; i < columns.size(); ++i) {
        const ColumnText& column = columns[i];
        const bool last = i == columns.size() - 1;
        // The last column takes the rest up to the button; the others take DisplayWidth characters
        // plus 4. Example: charWidth 7 and DisplayWidth 6 give 46 pixels, then a 1-pixel
        // separator, so the next column starts 47 pixels further on.
        const int width = last ? textRight - left
                               : (column.field ? column.field->DisplayWidth() : 0) * charWidth + 4;
        const QRect rect(left, 1, width, ClientHeight() - 2);
        const int textWidth = canvas->TextWidth(column.text);
        const TAlignment alignment = column.field ? column.field->Alignment() : taLeftJustify;
        const int x = left + ColumnTextOffset(alignment, width, textWidth);
        canvas->Font()->SetColor(column.missing ? clRed : fontColor);
        canvas->TextRect(rect, x, 2, column.text);
        canvas->Font()->SetColor(fontColor);
        // The rest of the match goes right after the first non-empty text drawn, clipped to that
        // column's right edge; with no room it is not drawn.
        if (showMatch && !column.text.isEmpty() && !matchPlaced) {
            matchPlaced = true;
            const int matchLeft = x + textWidth + 1;
            const int matchWidth =
                std::min(canvas->TextWidth(list->MatchRest()) + 1, left + width - 1 - matchLeft);
            if (matchWidth > 0) matchRect = QRect(matchLeft, 1, matchWidth, ClientHeight() - 2);
        }
        if (i == markColumn) markLeft = left;
        if (last) break;
        canvas->MoveTo(left + width, 0);
        canvas->LineTo(left + width, ClientHeight());
        left += width + 1;
        // Columns that would start past the client width are not drawn.
        if (left >= ClientWidth()) break;
    }

    if (matchRect.isValid()) {
        canvas->Font()->SetColor(clHighlightText);
        canvas->Brush()->SetColor(clHighlight);
        canvas->TextRect(matchRect, matchRect.left(), 2, list->MatchRest());
    }
    // An open list showing the titles marks the search column in its head.
    const bool titlesShown = ListVisible() && list && list->HeadArea() && headText_.isEmpty() &&
                             headLines_->Count() == 0;
    // While focused, a line kSearchMarkLength pixels long under the search column's left edge
    // marks it, unless the open list's titles already do.
    if (Focused() && !titlesShown && markLeft >= 0) {
        canvas->MoveTo(markLeft + 1, ClientHeight() - 3);
        canvas->LineTo(markLeft + 1 + kSearchMarkLength, ClientHeight() - 3);
    }
    if (selected) canvas->DrawFocusRect(QRect(1, 1, textRight - 1, ClientHeight() - 2));
    PaintButton();
}

} // namespace nuv
