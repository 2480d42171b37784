// Which editor takes a cell: the dispatch of the text editor, and the
// selected column's lookup settings it reads.
#include "library/grid/NuvDBGridInplaceEdit.h"
#include "library/grid/NuvDbGrid.h"
#include "library/grid/NuvInplaceLookupCombo.h"
#include "library/grid/NuvLookupCol.h"
#include "library/grid/NuvLookupEditGrid.h"
#include "library/lookup/NuvLookField.h"
#include "platform/db/Field.h"
#include "platform/ui/Font.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace nuv {

namespace {

// A null field, a field of another kind, or a lookup field that is not a TNuvLookField gives
// nullptr.
TNuvLookField* SelectedLookField(TField* field) {
    return field && field->FieldKind() == fkLookup ? qobject_cast<TNuvLookField*>(field) : nullptr;
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// ASCII letters, and any code point from 192 up, count as letters for picking the search column.
bool IsLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c.unicode() >= 192;
}

} // namespace

TInplaceEdit* TNuvDbGrid::CreateEditor() {
    return new TNuvDBGridInplaceEdit(this);
}

// The lookup field wins over a definition; the lookup by field name may create Lookups on first
// use.
TNuvLookFieldOptions TNuvDbGrid::LookupOptions() const {
    TField* field = SelectedField();
    if (!field) return {};
    if (TNuvLookField* lookField = SelectedLookField(field)) return lookField->Options();
    if (TNuvLookupItem* item = Lookups()->Find(field->FieldName())) return item->Options();
    return {};
}

int TNuvDbGrid::SearchColumn() const {
    TField* field = SelectedField();
    if (TNuvLookField* lookField = SelectedLookField(field)) return lookField->ListFieldIndex();
    if (field)
        if (TNuvLookupItem* item = Lookups()->Find(field->FieldName()))
            return item->ListFieldIndex();
    return 0;
}

void TNuvDbGrid::SetSearchColumn(int index) {
    TField* field = SelectedField();
    if (TNuvLookField* lookField = SelectedLookField(field)) {
        // An index at or past the result field count goes back to 0. For example, with 2 result
        // fields, 2 becomes 0, so stepping past the last column returns to the first.
        lookField->SetListFieldIndex(index < lookField->ResultFieldCount() ? index : 0);
        return;
    }
    if (field)
        if (TNuvLookupItem* item = Lookups()->Find(field->FieldName()))
            item->SetListFieldIndex(index);
}

// Runs from the text editor's UpdateContents and picks one of the grid's editors from EditorKind
// and the key that started the edit (lastKey_, lastKeyIsChar_, lastShift_).
void TNuvDbGrid::ChooseEditor(TNuvDBGridInplaceEdit* editor) {
    // The text editor may follow to another column before the column's
    // entry is reported.
    UpdateEditorKind();
    if (TField* field = SelectedField()) {
        if (onSetFont_) onSetFont_(editor, field, editor->Font());
        if (onSetLayout_) onSetLayout_(editor, field);
    }
    // Ctrl+Enter on an ellipsis column presses the cell's button. lastKey_ is cleared first, so
    // the checks below no longer see Enter.
    if (editor->EditStyle() == TDBGridInplaceEditBase::esEllipsis && lastShift_.testFlag(ssCtrl) &&
        lastKey_ == VK_RETURN) {
        lastKey_ = 0;
        EditButtonClick();
    }
    // Lookup and list kinds hide the text editor before their own control takes the cell; in
    // insert state this also marks the record changed.
    if (editorKind_ != ekPlain) HandOverFromTextEditor();

    // A character typed to start the edit, or none.
    const QChar typed = lastKeyIsChar_ && lastKey_ > 32 ? QChar(lastKey_) : QChar();
    switch (editorKind_) {
    case ekLookup: {
        const TNuvLookFieldOptions options = LookupOptions();
        // F2 as a key (not a character), Space, or Enter without shift keys when foEditOnEnter is
        // set.
        const bool editWindowKey =
            (lastKey_ == VK_F2 && !lastKeyIsChar_) || lastKey_ == VK_SPACE ||
            (lastKey_ == VK_RETURN && !lastShift_ && options.testFlag(foEditOnEnter));
        if (options.testFlag(foEditWindow) && editWindowKey) {
            ShowLookupEdit();
        } else if (typed.isNull()) {
            ShowLookupCombo();
            if (lastKey_ == VK_BACK && lookupCombo_ && lookupCombo_->isVisible())
                PostKeyDown(lookupCombo_, VK_BACK);
        } else if (options.testFlag(foAutoDropDown) || !options.testFlag(foEditWindow)) {
            // With foAutoCodeName a digit selects search column 0 and a letter column 1; other
            // characters leave it unchanged.
            if (options.testFlag(foAutoCodeName)) {
                if (IsDigit(typed))
                    SetSearchColumn(0);
                else if (IsLetter(typed))
                    SetSearchColumn(1);
            }
            ShowLookupCombo();
            if (TNuvInplaceLookupCombo* combo = lookupCombo_; combo && combo->isVisible()) {
                combo->DropDown();
                // It starts the combo's search once this key is over.
                QCoreApplication::postEvent(combo->KeyTarget(),
                                            new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown,
                                                          Qt::NoModifier, QString(typed)));
            }
        } else {
            // Otherwise the typed character becomes the code edit's text, with the caret after it
            // (unless the edit is read-only).
            ShowLookupEdit(typed);
            if (TNuvLookupEditGrid* edit = lookupEdit_; edit && edit->Active()) {
                if (!edit->ReadOnly()) edit->SetText(QString(typed));
                edit->SetSelStart(1);
                edit->SetSelLength(0);
            }
        }
        break;
    }
    case ekList:
        ShowListCombo();
        break;
    case ekPlain:
        ShowCustomEditor(typed);
        break;
    }
    // Cleared so that a later UpdateContents does not choose again for the same key.
    lastKey_ = 0;
}

} // namespace nuv
