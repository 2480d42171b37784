/*
 * Sizes the title row to fit the tallest wrapped caption and keeps editorKind_ in step with the
 * selected field. SetColumnAttributes counts title lines before the base layout and refreshes the
 * kind after it. ColEnter refreshes the kind on each column change, and CanEditAcceptKey reads it
 * so that lookup columns accept every key.
 */
#include "library/grid/GridTitleLines.h"
#include "library/grid/NuvDbGrid.h"
#include "library/grid/NuvLookupCol.h"
#include "library/list/NuvListField.h"
#include "library/lookup/NuvLookField.h"
#include "platform/db/Field.h"
#include "platform/ui/Canvas.h"

namespace nuv {

void TNuvDbGrid::SetColumnAttributes() {
    titleLineCount_ = 1;
    if (Options().testFlag(dgTitles) && titleRows_ > 0) {
        TCanvas* canvas = Canvas();
        for (int i = 0; i < Columns()->Count(); ++i) {
            TColumn* column = Columns()->Items(i);
            if (!column->Field()) continue;
            canvas->Font()->Assign(column->Title()->Font());
            const int lines = CountTitleLines(canvas, column->Title()->Caption(),
                                              column->Width() - 4, titleRows_);
            if (lines > titleLineCount_) {
                titleLineCount_ = lines;
                // No caption can need more.
                if (lines >= titleRows_) break;
            }
        }
        // Each line adds the row height less 3, and 4 is added once: a row of 20 with three lines
        // becomes 17*3+4 = 55.
        if (titleLineCount_ > 1) SetRowHeights(0, (RowHeights(0) - 3) * titleLineCount_ + 4);
    }
    TDBGrid::SetColumnAttributes();
    const int selected = SelectedIndex();
    // The kind is refreshed only when the link is active, the first column has a field and the
    // selected index is in range.
    if (Columns()->Count() > 0 && DataLink()->Active() && Columns()->Items(0)->Field() &&
        selected >= 0 && selected < Columns()->Count())
        UpdateEditorKind();
}

void TNuvDbGrid::UpdateEditorKind() {
    editorKind_ = ekPlain;
    if (!Options().testFlag(dgEditing)) return;
    TField* field = SelectedField();
    if (!field) return;
    const bool lookField = field->FieldKind() == fkLookup && qobject_cast<TNuvLookField*>(field);
    if (lookField || Lookups()->Find(field->FieldName())) editorKind_ = ekLookup;
    // This check runs last, so a list field becomes ekList even when a lookup entry matches its
    // name.
    if (qobject_cast<TNuvListField*>(field)) editorKind_ = ekList;
}

void TNuvDbGrid::ColEnter() {
    UpdateEditorKind();
    TDBGrid::ColEnter();
}

bool TNuvDbGrid::CanEditAcceptKey(QChar key) {
    TField* field = SelectedField();
    if (!DataLink()->Active() || !field) return false;
    if (editorKind_ == ekLookup) return true;
    return field->IsValidChar(key);
}

} // namespace nuv
