// The grid's own in-place editors: showing them over the current cell,
// hiding them, and what they hand back before the record is stored.
#include "library/core/NuvApp.h"
#include "library/core/NuvConst.h"
#include "library/core/NuvOther.h"
#include "library/core/NuvUtils.h"
#include "library/grid/GridLookupColumn.h"
#include "library/grid/GridPopupMenus.h"
#include "library/grid/NuvDBInplaceCombo.h"
#include "library/grid/NuvDbGrid.h"
#include "library/grid/NuvInplaceLookupCombo.h"
#include "library/grid/NuvLookupCol.h"
#include "library/grid/NuvLookupEditGrid.h"
#include "library/lookup/NuvLookField.h"
#include "library/lookup/NuvPopupDataList.h"
#include "library/lookup/PopupMenuNuvDBLookup.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Font.h"

#include <QApplication>

namespace nuv {

namespace {

// Only the ASCII digits 0 to 9.
bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// ASCII letters, and every code point from 192 up.
bool IsLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c.unicode() >= 192;
}

// The focus is in widget or in one of its children.
bool HasFocusWithin(const QWidget* widget) {
    // A null focus widget (no focused widget in the application) counts as no focus.
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus));
}

// The pixel width of "0" in font; DisplayWidth values, counted in characters, are multiplied by it
// below.
int ZeroWidth(TFont* font) {
    int width = 0, height = 0;
    GetTextExtent(font, QStringLiteral("0"), width, height);
    return width;
}

} // namespace

// The QPointer fields read as nullptr once their editor has been destroyed.
TNuvLookupEditGrid* TNuvDbGrid::LookupEdit() const {
    return lookupEdit_;
}

TNuvInplaceLookupCombo* TNuvDbGrid::LookupCombo() const {
    return lookupCombo_;
}

TNuvDBInplaceCombo* TNuvDbGrid::ListCombo() const {
    return listCombo_;
}

// --- Placement ---------------------------------------------------------------

QRect TNuvDbGrid::EditorCellRect() const {
    // CellRect counts the border in; the editors are placed from the
    // client area plus the border offset.
    return CellRect(Col(), Row()).translated(-BorderWidth(), -BorderWidth());
}

int TNuvDbGrid::EditorBorderOffset() const {
    // A single border without a 3-D look: this toolkit draws no other.
    return BorderStyle() == 0 ? 0 : 1;
}

// Bounds are set and the editor is raised before it is shown, so it appears over the cell at once.
// Focus is taken only when the control can accept it.
void TNuvDbGrid::PlaceInplaceEditor(TControl* editor, int left, int top, int width, int height) {
    editor->SetBounds(left, top, width, height);
    editor->BringToFront();
    editor->Invalidate();
    editor->SetVisible(true);
    if (editor->CanFocus()) editor->SetFocus();
}

// Hides the base text editor. In insert state the link is marked modified, so the new record is
// treated as changed even though the text editor wrote nothing.
void TNuvDbGrid::HandOverFromTextEditor() {
    HideEditor();
    TDataSet* dataSet = DataLink()->DataSet();
    if (dataSet && dataSet->State() == dsInsert) DataLink()->SetModified();
}

// --- The lookup combo ----------------------------------------------------------

TNuvInplaceLookupCombo* TNuvDbGrid::CreateLookupCombo() {
    // The combo is owned by the grid and shares the grid's lookup popup menu.
    auto* combo = new TNuvInplaceLookupCombo(this);
    combo->SetPopupMenu(DBGridLookupPopupMenu());
    return combo;
}

void TNuvDbGrid::ShowLookupCombo() {
    // Created once and reconfigured on every show. A missing parent or any exception frees the
    // partly built combo, shows the error message and leaves lookupCombo_ null.
    if (!lookupCombo_) {
        TNuvInplaceLookupCombo* combo = nullptr;
        try {
            TControl* parent = Parent();
            if (!parent) throw Exception("The grid has no parent");
            combo = CreateLookupCombo();
            combo->SetGrid(this);
            combo->SetParent(parent);
            combo->Font()->Assign(Font());
            combo->SetDataSource(DataSource());
            combo->BringToFront();
            if (onSetFont_) combo->SetOnSetFont(onSetFont_);
        } catch (...) {
            delete combo;
            NuvApp()->ShowMessage(SErrorCreateLookupCombo);
            return;
        }
        // Stored only after setup succeeded, so a failed attempt is tried again on the next show.
        lookupCombo_ = combo;
    }
    TNuvInplaceLookupCombo* combo = lookupCombo_;
    TColumn* column = Columns()->Items(SelectedIndex());
    // Detaches the combo from the previous cell's field and key before the new column's settings
    // go in.
    combo->SetDataField(QString());
    if (combo->DataList()) combo->DataList()->SetKeyValue(QVariant());
    // Read-only when either the grid or the selected column is.
    combo->SetReadOnly(ReadOnly() || column->ReadOnly());
    combo->SetKeyEnterToTab(keyEnterToTab_);

    const TGridLookupColumn lookup = SelectedLookupColumn(*this);
    if (TNuvLookField* field = lookup.lookField) {
        combo->SetListFieldIndex(field->ListFieldIndex());
        combo->SetDataField(field->FieldName());
        // The field's own settings and handlers apply.
        combo->SetOnEditData({});
        combo->SetOnFilter({});
        combo->SetOnSetFont({});
    } else if (TNuvLookupItem* item = lookup.item) {
        // Cleared first and set again last, so the list source is attached only after the key,
        // list, filter and option settings are in place.
        combo->SetListSource(nullptr);
        combo->SetKeyField(item->KeyField());
        combo->SetListField(item->ResultFields());
        combo->SetHeadLine(item->HeadLine());
        combo->SetHeadColor(item->HeadColor());
        combo->SetHeadLineCount(item->HeadLineCount());
        combo->SetLookupFilterField(item->FilterField());
        combo->SetLookupLevelUp(item->LevelUp());
        combo->SetLookupLevelDown(item->LevelDown());
        combo->SetLookupFilterKey(item->FilterKey());
        combo->SetOptions(item->Options());
        combo->SetOnEditData(item->OnEditData());
        combo->SetOnFilter(item->OnFilter());
        combo->SetOnSetFont(onSetFont_);
        combo->SetDataField(item->DataField());
        combo->SetListFieldIndex(item->ListFieldIndex());
        combo->SetListSource(item->ListSource());
    }
    // The hook sees the combo after all column settings, so its changes take precedence over them.
    if (LookupComboHook) LookupComboHook(combo);

    const TNuvLookFieldOptions options = combo->EffectiveOptions();
    // The drop-down width is the sum of the list fields' display widths plus 3, times the width of
    // "0". For example, widths 10 and 20 with a 7-pixel zero give 7 × 33 = 231 pixels.
    if (options.testFlag(foAutoDropDownWidth) ||
        (lookup.lookField && !lookup.lookField->GridFieldList().isEmpty())) {
        int columns = 0;
        for (TField* field : combo->ListFields())
            columns += field->DisplayWidth();
        combo->SetDropDownWidth(ZeroWidth(combo->Font()) * (columns + 3));
    } else {
        // Reset to 0 so a width set for an earlier column does not carry over.
        combo->SetDropDownWidth(0);
    }
    if (combo->ListDataSet()) combo->LocateKey(combo->KeyValue());

    // The combo starts one pixel left of the cell and is one pixel wider; its top and height match
    // the cell.
    const QRect r = EditorCellRect();
    const int b = EditorBorderOffset();
    PlaceInplaceEditor(combo, Left() + r.left() + b - 1, Top() + r.top() + b, r.width() + 1,
                       r.height());

    // Only Backspace without shift keys counts here.
    const bool backspace = lastKey_ == VK_BACK && !lastShift_;
    // Ctrl+Enter always drops the list. foAutoDropDown does so too, except after a plain
    // Backspace.
    if ((lastKey_ == VK_RETURN && lastShift_.testFlag(ssCtrl)) ||
        (options.testFlag(foAutoDropDown) && !backspace))
        combo->DropDown();
    // Backspace clears the cell: no text of the cell stays pending.
    if (backspace && combo->CanModify() && DataLink()->Modified())
        SetEditText(Col(), Row(), QString());
}

// --- The lookup code edit ----------------------------------------------------------

void TNuvDbGrid::ShowLookupEdit(QChar key) {
    // Made on first use the same way as the combo; a failure shows its own message and leaves
    // lookupEdit_ null.
    if (!lookupEdit_) {
        TNuvLookupEditGrid* edit = nullptr;
        try {
            TControl* parent = Parent();
            if (!parent) throw Exception("The grid has no parent");
            edit = new TNuvLookupEditGrid(this);
            edit->SetOwnerControl(this);
            edit->Font()->Assign(Font());
            edit->SetParent(parent);
            edit->BringToFront();
        } catch (...) {
            delete edit;
            NuvApp()->ShowMessage(SErrorCreateEditCode);
            return;
        }
        lookupEdit_ = edit;
    }
    TNuvLookupEditGrid* edit = lookupEdit_;
    const TGridLookupColumn lookup = SelectedLookupColumn(*this);
    const QList<TField*>& columns = lookup.columns;
    const int n = int(columns.size());
    TField* keyField = lookup.keyField;
    // No lookup columns (the list dataset is closed, say): nothing to edit.
    if (n == 0 || !keyField) return;

    const bool readOnly =
        !keyField->CanModify() || ReadOnly() || Columns()->Items(SelectedIndex())->ReadOnly();
    edit->SetReadOnly(readOnly);
    // A read-only edit drops the typed key, so the text comes from the record instead.
    if (readOnly) key = QChar();
    edit->SetText(QString());

    const TNuvLookFieldOptions options = LookupOptions();
    // -1 marks "edit the key column"; without foKeyFieldEdit the selected search column is used.
    int c = options.testFlag(foKeyFieldEdit) ? -1 : SearchColumn();
    if (options.testFlag(foAutoCodeName)) {
        if (IsDigit(key))
            c = 0;
        else if (IsLetter(key) && n > 1)
            c = 1;
    }
    // The first column whose name matches the lookup key name (ignoring case) is the key column.
    int keyColumn = -1;
    for (int i = 0; i < n && keyColumn < 0; ++i)
        if (columns[i]->FieldName().compare(lookup.lookupKeyName, Qt::CaseInsensitive) == 0)
            keyColumn = i;
    QString text;
    // The key is edited when it is among the columns and either was asked for or is the search
    // column.
    if (keyColumn >= 0 && (c < 0 || c == keyColumn)) {
        // The key itself is edited.
        c = keyColumn;
        edit->SetEditMask(columns[c]->EditMask());
        if (key.isNull()) text = keyField->AsString();
    } else {
        // Falls back to the search column, and any index outside 0..n-1 to 0.
        if (c < 0) c = SearchColumn();
        if (c < 0 || c >= n) c = 0;
        edit->SetEditMask(columns[c]->EditMask());
        TDataSet* list = lookup.lookupDataSet;
        // The text is the located list record's value in column c. It stays empty when a key was
        // typed, the list is closed, the key is not found or the value is null. Locate moves the
        // list dataset's cursor.
        if (key.isNull() && list && list->Active() &&
            list->Locate(lookup.lookupKeyName, keyField->Value()) && !columns[c]->IsNull())
            text = columns[c]->AsString();
    }
    edit->SetText(text);
    edit->SetSearchFieldName(columns[c]->FieldName());

    // Over sub-column c only, unless it would reach past the cell.
    const int w0 = ZeroWidth(Font());
    const QRect r = EditorCellRect();
    const int b = EditorBorderOffset();
    const int top = Top() + r.top() + b;
    const int bottom = Top() + r.top() + r.height() + b;
    const int cellLeft = Left() + r.left() + b;
    const int cellRight = Left() + r.left() + r.width() + b;
    int left = cellLeft;
    for (int j = 0; j < c; ++j)
        left += columns[j]->DisplayWidth() * w0 + 5;
    int right = left + columns[c]->DisplayWidth() * w0 + 4;
    if (right > cellRight) {
        left = cellLeft;
        right = cellRight;
    }
    if (c == n - 1) right = cellRight;
    edit->SetBounds(left, top, right - left, bottom - top);
    edit->BringToFront();

    // The text rect and caret are set after Show, from the size the edit really has.
    edit->Show();
    edit->SetTextRect(QRect(2, 2, edit->Width() - 4, edit->Height() - 2));
    edit->ScrollCaretIntoView();
    edit->Invalidate();
    edit->SelectAll();
}

// --- The list combo --------------------------------------------------------------

void TNuvDbGrid::ShowListCombo() {
    // Made on first use like the other editors; a failure shows SErrorCreateCombo and leaves
    // listCombo_ null.
    if (!listCombo_) {
        TNuvDBInplaceCombo* combo = nullptr;
        try {
            TControl* parent = Parent();
            if (!parent) throw Exception("The grid has no parent");
            combo = new TNuvDBInplaceCombo(this);
            combo->SetGrid(this);
            combo->SetParent(parent);
            combo->Font()->Assign(Font());
            combo->SetDataSource(DataSource());
            combo->BringToFront();
        } catch (...) {
            delete combo;
            NuvApp()->ShowMessage(SErrorCreateCombo);
            return;
        }
        listCombo_ = combo;
    }
    TNuvDBInplaceCombo* combo = listCombo_;
    TField* field = SelectedField();
    combo->SetDataField(field ? field->FieldName() : QString());
    combo->SetReadOnly(ReadOnly() || Columns()->Items(SelectedIndex())->ReadOnly());
    const QRect r = EditorCellRect();
    const int b = EditorBorderOffset();
    // Three pixels beyond the cell on every side: 6 wider and 6 taller than the cell.
    PlaceInplaceEditor(combo, Left() + r.left() + b - 3, Top() + r.top() + b - 3, r.width() + 6,
                       r.height() + 6);
    // Ctrl+Enter drops the list through a posted request rather than during this call.
    if (lastKey_ == VK_RETURN && lastShift_.testFlag(ssCtrl)) PostShowDropDown(combo, true);
}

// --- A custom editor -----------------------------------------------------------------

void TNuvDbGrid::ShowCustomEditor(QChar key) {
    // Asked anew each time: a hook taken away leaves the text editor.
    customEditor_ = GridEditorHook ? GridEditorHook(this, SelectedField(), key) : nullptr;
    // Without a control from the hook, the base text editor stays on the cell.
    TControl* editor = customEditor_;
    if (!editor) return;
    // A control from the hook takes over the cell like the grid's own editors.
    HandOverFromTextEditor();
    // Only a control with no parent yet is moved onto the grid's parent.
    if (!editor->Parent())
        if (TControl* parent = Parent()) editor->SetParent(parent);
    const QRect r = EditorCellRect();
    const int b = EditorBorderOffset();
    PlaceInplaceEditor(editor, Left() + r.left() + b - 1, Top() + r.top() + b, r.width() + 1,
                       r.height());
    // A borderless edit gets a text rect inset by 2 pixels so its text does not touch the cell's
    // edges.
    if (auto* edit = qobject_cast<TCustomEdit*>(editor); edit && edit->BorderStyle() == 0) {
        edit->SetTextRect(QRect(2, 2, edit->Width() - 4, edit->Height() - 2));
        edit->ScrollCaretIntoView();
        edit->Invalidate();
    }
}

// --- Hiding -------------------------------------------------------------------------

void TNuvDbGrid::HideEditorControl(TControl* editor, bool all) {
    if (!editor) return;
    if (auto* edit = qobject_cast<TNuvLookupEditGrid*>(editor); edit && edit->Active()) {
        // Leaving it writes its text.
        if (all || HasFocusWithin(edit)) edit->ReturnToOwner();
        return;
    }
    // Already hidden editors are skipped, as are unfocused ones unless all is set.
    if (!editor->isVisible() || (!all && !HasFocusWithin(editor))) return;
    // The grid takes the focus back before the editor is hidden, so the focus does not leave the
    // grid.
    if (HasFocusWithin(editor) && CanFocus()) SetFocus();
    editor->SetVisible(false);
}

// The code edit goes first, so its text is written before the other editors are hidden.
void TNuvDbGrid::HideInplaceEditors(bool all) {
    HideEditorControl(lookupEdit_, all);
    HideEditorControl(lookupCombo_, all);
    HideEditorControl(listCombo_, all);
    HideEditorControl(customEditor_, all);
}

// Called by the data link before the record is updated or left.
void TNuvDbGrid::WritePendingEditorInput() {
    if (lookupEdit_ && lookupEdit_->Active()) lookupEdit_->ReturnToOwner();
    // A search typed into the open list chooses what it found.
    if (TNuvInplaceLookupCombo* combo = lookupCombo_; combo && combo->ListVisible())
        if (TNuvPopupDataList* list = combo->NuvDataList(); list && !list->SearchText().isEmpty())
            combo->CloseUp(true);
}

// A moved or resized grid would leave the editors at the old cell position; this is skipped while
// the grid is being destroyed.
void TNuvDbGrid::BoundsChanged() {
    TDBGrid::BoundsChanged();
    if (!IsDestroying()) HideInplaceEditors();
}

void TNuvDbGrid::hideEvent(QHideEvent* event) {
    TDBGrid::hideEvent(event);
    // The grid itself was hidden (not only its window).
    if (!isHidden() || IsDestroying()) return;
    // With all set, the list combo, lookup combo and code edit are hidden whether or not they have
    // the focus.
    RunGuarded(this, [this] {
        HideEditorControl(listCombo_, true);
        HideEditorControl(lookupCombo_, true);
        HideEditorControl(lookupEdit_, true);
    });
}

} // namespace nuv
