// The lookup combo's edit window: which column it covers, what it starts
// with, and where it lies.
#include "library/core/NuvApp.h"
#include "library/core/NuvConst.h"
#include "library/lookup/NuvDBLookupCombo.h"
#include "library/lookup/NuvLookupEdit.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/Font.h"

#include <QFontMetrics>
#include <algorithm>

namespace nuv {

namespace {

bool IsLetter(QChar c) {
    // Codes 192 and above count as letters, so accented letters choose the name column as well.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c.unicode() >= 192;
}

bool SameName(const TField* a, const TField* b) {
    return a && b && a->FieldName().compare(b->FieldName(), Qt::CaseInsensitive) == 0;
}

} // namespace

bool TNuvDBLookupCombo::EditWindowVisible() const {
    return editWindow_ && editWindow_->Visible();
}

TField* TNuvDBLookupCombo::EditColumnField() const {
    // value gives nullptr when editColumn_ lies outside the list fields.
    return ListFields().value(editColumn_, nullptr);
}

void TNuvDBLookupCombo::EditWindowEnter() {
    quint16 key = VK_RETURN;
    // Enter in the edit window runs the combo's own Enter handling.
    KeyDown(key, {});
}

TNuvLookupEdit* TNuvDBLookupCombo::MakeEditWindow() {
    // The window is made once and reused by later calls.
    if (editWindow_) return editWindow_;
    try {
        // A missing parent is thrown so it ends in the same message as a failed construction.
        if (!parentWidget()) throw Exception("no parent");
        editWindow_ = new TNuvLookupEdit(this, parentWidget());
    } catch (...) {
        NuvApp()->ShowMessage(SErrorCreateEditKod);
        return nullptr;
    }
    try {
        editWindow_->SetOwnerControl(this);
        editWindow_->Font()->Assign(Font());
        editWindow_->BringToFront();
    } catch (...) {
        // A window whose setup failed is deleted, so the next call starts afresh.
        delete editWindow_;
        editWindow_ = nullptr;
    }
    return editWindow_;
}

void TNuvDBLookupCombo::ShowEditWindow(QChar key) {
    TNuvLookupEdit* edit = MakeEditWindow();
    if (!edit) return;
    // The window shares the combo's key handlers.
    edit->SetOnKeyDown(OnKeyDown());
    edit->SetOnKeyPress(TControl::OnKeyPress());
    const bool readOnly = !CanModify();
    edit->SetReadOnly(readOnly);
    // Read-only: the typed key is dropped, so the window starts from the current value instead.
    if (readOnly) key = QChar();

    const TNuvLookFieldOptions options = EffectiveOptions();
    const QList<TField*>& columns = ListFields();
    const int searchColumn = EffectiveListFieldIndex();
    // Column -1 stands for the key column (foKeyFieldEdit); otherwise the search column is used.
    // With foAutoCodeName a digit picks column 0 and a letter picks column 1, e.g. typing 'b' over
    // code and name columns edits the name.
    int column = options.testFlag(foKeyFieldEdit) ? -1 : searchColumn;
    if (options.testFlag(foAutoCodeName)) {
        if (key >= u'0' && key <= u'9')
            column = 0;
        else if (IsLetter(key) && columns.size() >= 2)
            column = 1;
    }
    QString mask, text;
    // keyColumn equals columns.size() when no list field has the key field's name.
    const qsizetype keyColumn =
        std::find_if(columns.begin(), columns.end(),
                     [this](TField* f) { return SameName(f, KeyFieldObject()); }) -
        columns.begin();
    if (keyColumn < columns.size() && (column == -1 || column == keyColumn)) {
        column = int(keyColumn);
        mask = columns[column]->EditMask();
        // The window is prefilled only when no key was typed; a typed key starts with an empty
        // text.
        if (key.isNull() && !KeyValue().isNull()) text = KeyValue().toString();
    } else {
        if (column < 0 || column >= columns.size()) column = searchColumn;
        // Out of range, as for the search column: the first one.
        if (column < 0 || column >= columns.size()) column = 0;
        if (TField* field = columns.value(column, nullptr)) {
            mask = field->EditMask();
            // LocateKey moves to the key's record, so the column's text is that record's value.
            if (key.isNull() && LocateKey(KeyValue())) text = field->AsString();
        }
    }
    editColumn_ = qint16(column);
    edit->SetEditMask(mask);
    edit->SetText(text);

    const QRect bounds = EditWindowBounds();
    // A browsing dataset is put into edit state before the window shows.
    if (Field() && Field()->DataSet() && !readOnly && Field()->DataSet()->State() == dsBrowse)
        Field()->DataSet()->Edit();
    edit->SetBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
    edit->Show();
}

QRect TNuvDBLookupCombo::EditWindowBounds() const {
    // The unit is the advance of '0', because DisplayWidth counts characters.
    const int w = QFontMetrics(font()).horizontalAdvance(u'0');
    auto widthOf = [this, w](int column) {
        const TField* field = ListFields().value(column, nullptr);
        return (field ? field->DisplayWidth() : 0) * w + 5;
    };
    // The combo has no border outside its client area.
    const int limit = ClientWidth() + Left() - ButtonWidth() + 1;
    // Columns after the first start 2 pixels further right. The widths of the earlier columns
    // (each DisplayWidth * w + 5) are added to place the window over its own column.
    int left = Left() + (editColumn_ != 0 ? 2 : 0);
    for (int i = 0; i < editColumn_; ++i)
        left += widthOf(i);
    int right = left + widthOf(editColumn_) + (editColumn_ == 0 ? 2 : 0);
    // A window that would reach past the button is moved to the combo's left edge and ends at the
    // limit. Example: w = 7 and column 0 with DisplayWidth 10 gives right = Left + 77.
    if (right > limit) {
        left = Left();
        right = limit;
    }
    // The last column always reaches the button.
    if (editColumn_ == ListFields().size() - 1) right = limit;
    // From the top to the pixel above the bottom frame line.
    return QRect(QPoint(left, Top()), QPoint(right - 1, Top() + Height() - 2));
}

} // namespace nuv
