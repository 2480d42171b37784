/*
 * Implements the list combo. LoadItems refills the items from the list field wherever the field,
 * the data source, the parent or the link's active state can change. The key handlers turn digits,
 * Backspace/Delete and Ctrl+Enter into changes of that field. Each change goes through
 * ChangeListField, which first puts the record into edit state and reports any error the change
 * raises instead of letting it escape.
 */
#include "library/list/NuvCustomDBCombo.h"

#include "library/list/NuvListField.h"
#include "platform/dbui/DBControlLink.h"
#include "platform/ui/SystemMetrics.h"

namespace nuv {

TNuvCustomDBCombo::TNuvCustomDBCombo(TComponentCore* owner, QWidget* parent)
    : TDBComboBox(owner, parent) {
    // Made in code, a combo is never loaded; the items must follow the
    // field's dataset opening and closing all the same.
    DataLink().OnActiveChange = [this](QObject*) { LoadItems(); };
    TDBComboBox::SetStyle(csDropDownList);
}

void TNuvCustomDBCombo::SetDataSource(TDataSource* source) {
    TDBComboBox::SetDataSource(source);
    LoadItems();
}

void TNuvCustomDBCombo::SetDataField(const QString& name) {
    TDBComboBox::SetDataField(name);
    LoadItems();
}

void TNuvCustomDBCombo::SetStyle(TComboBoxStyle style) {
    if (style == csDropDownList || style == csOwnerDrawFixed || style == csOwnerDrawVariable)
        TDBComboBox::SetStyle(style);
}

void TNuvCustomDBCombo::SetParent(TControl* parent) {
    TDBComboBox::SetParent(parent);
    if (parent) LoadItems();
}

TNuvListField* TNuvCustomDBCombo::ListField() const {
    return qobject_cast<TNuvListField*>(Field());
}

void TNuvCustomDBCombo::LoadItems() {
    // Without a parent widget nothing is loaded; SetParent and Loaded call this again once a
    // parent exists.
    if (!parentWidget()) return;
    if (TNuvListField* field = ListField())
        Items()->Assign(field->Values());
    else
        Items()->Clear();
    // Shows the field's value again, because the item lines it is shown against may have changed.
    ShowFieldText();
}

void TNuvCustomDBCombo::Loaded() {
    TDBComboBox::Loaded();
    // The active-change handler is installed again after the inherited Loaded and the items
    // reloaded, so a loaded combo follows its link just as one made in code does.
    DataLink().OnActiveChange = [this](QObject*) { LoadItems(); };
    LoadItems();
}

bool TNuvCustomDBCombo::ChangeListField(const std::function<void(TNuvListField*)>& change) {
    TNuvListField* field = ListField();
    // False hands the key to the inherited handler, e.g. Delete on a field that is not a list
    // field or on a link that cannot modify.
    if (!field || !DataLink().CanModify()) return false;
    // If edit state is refused, change is skipped but true is still returned, so the key is taken
    // all the same.
    if (EditField(DataLink(), this)) {
        try {
            change(field);
        } catch (...) {
            ReportError(this, std::current_exception());
        }
    }
    return true;
}

void TNuvCustomDBCombo::KeyDown(quint16& key, TShiftState shift) {
    if (key == VK_BACK || key == VK_DELETE) {
        if (ChangeListField([](TNuvListField* field) { field->Clear(); })) key = 0;
    } else if (key == VK_RETURN && shift.testFlag(ssCtrl)) {
        PostShowDropDown(this, true);
        key = 0;
    }
    TDBComboBox::KeyDown(key, shift);
}

void TNuvCustomDBCombo::KeyPress(QChar& key) {
    if (key >= u'0' && key <= u'9' && !DroppedDown()) {
        const int digit = key.digitValue();
        TNuvListField* field = ListField();
        if (field && digit <= field->MaxValue() &&
            ChangeListField([digit](TNuvListField* f) { f->SetAsInteger(digit); }))
            key = QChar();
    }
    TDBComboBox::KeyPress(key);
}

bool TNuvCustomDBCombo::LeftButtonDown(TShiftState shift, int x, int y) {
    // Button width is taken as the scroll bar width. Returning true keeps the inherited press from
    // running, so this click does not open the list.
    if (!Focused() && x < Width() - VerticalScrollBarWidth()) {
        SetFocus();
        BeginDrag(false);
        return true;
    }
    return TDBComboBox::LeftButtonDown(shift, x, y);
}

} // namespace nuv
