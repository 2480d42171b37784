// Which editor a record form makes for a field: the hook of its kind from
// NuvOther, or the default control when the hook is empty or declines.
#include "library/core/NuvApp.h"
#include "library/core/NuvOther.h"
#include "library/popup/NuvPopup.h"
#include "library/record/NuvDBEdit.h"
#include "library/record/NuvRecordScrollBox.h"
#include "platform/core/PropertyAccess.h"
#include "platform/db/BlobField.h"
#include "platform/db/DataSet.h"
#include "platform/db/DateTimeFields.h"
#include "platform/db/NumericFields.h"
#include "platform/dbui/DBImage.h"
#include "platform/dbui/DBLookupComboBox.h"
#include "platform/dbui/DBMemo.h"
#include "platform/dbui/DBText.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"

#include <QStyle>

namespace nuv {

namespace {

TControl* FromHook(const TControlHook& hook, TComponentCore* owner, TField* field) {
    // An empty hook and a hook that returns nullptr both lead the caller to its default control.
    return hook ? hook(owner, field) : nullptr;
}

// The default data-aware edit, with the shared field-controls menu.
TControl* NewDBEdit(TComponentCore* owner) {
    auto* edit = new TNuvDBEdit(owner);
    edit->SetPopupMenu(DBFieldControlsPopupMenu());
    return edit;
}

bool IsIntegerField(const TField* field) {
    return qobject_cast<const TIntegerField*>(field) != nullptr;
}

bool IsDateTimeField(const TField* field) {
    return qobject_cast<const TDateTimeField*>(field) != nullptr;
}

bool IsMemoField(const TField* field) {
    return field->DataType() == ftMemo;
}

bool IsGraphicField(const TField* field) {
    return field->DataType() == ftGraphic;
}

// Plain editors and the plain lookup combo move on with Enter and drop a
// combo down with Ctrl+Enter.
void UseEditorKeys(TControl* control) {
    control->SetOnKeyDown([](QObject* sender, quint16& key, TShiftState shift) {
        // The app's shared handler gets every key; the control's own handler slot is overwritten.
        NuvApp()->EditorKeyDown(sender, key, shift);
    });
}

void SetPropIgnoringErrors(QObject* object, const char* name, const QVariant& value) {
    // Unpublished properties are skipped. Errors from the setter derived from std::exception are
    // swallowed, so an editor that rejects DataField or ReadOnly is still placed.
    if (!IsPublishedProp(object, name)) return;
    try {
        SetPropValue(object, name, value);
    } catch (const std::exception&) {
    }
}

} // namespace

bool TNuvRecordScrollBox::TakesField(const TField* field) const {
    // Example: Tags 8 and 18 both give 8 and are excluded. Tag -8 gives -8 under C++ remainder and
    // is taken.
    if (field->Tag() % 10 == 8) return false;
    return field->Visible() || !options_.testFlag(rsOnlyVisible);
}

QList<TField*> TNuvRecordScrollBox::ChosenFields() const {
    QList<TField*> chosen;
    // Precondition: a data source is set; Relayout checks this before building. Fields keep the
    // dataset's order.
    TDataSet* dataSet = DataSource()->DataSet();
    for (TField* field : dataSet->Fields()->List())
        if (TakesField(field)) chosen << field;
    return chosen;
}

TComponentCore* TNuvRecordScrollBox::EditorOwner() const {
    // Editors are owned by the parent form when there is one, otherwise by the box.
    if (TForm* form = GetParentForm(this)) return form;
    return const_cast<TNuvRecordScrollBox*>(this);
}

TControl* TNuvRecordScrollBox::MakeDataAwareEditor(TField* field, bool readOnlyEditors,
                                                   bool& forcedReadOnly) {
    TComponentCore* owner = EditorOwner();
    switch (field->FieldKind()) {
    case fkData:
        // Memos and images are tested before readOnlyEditors, so they stay editors and only become
        // read-only when the field cannot be modified. forcedReadOnly reports that case, and a
        // hook-made control never sets it.
        if (IsMemoField(field)) {
            if (TControl* c = FromHook(DBMemoHook, owner, field)) return c;
            auto* memo = new TDBMemo(owner);
            memo->SetScrollBars(ssVertical);
            memo->SetPopupMenu(DBMemoPopupMenu());
            if (!field->CanModify()) {
                forcedReadOnly = true;
                memo->SetReadOnly(true);
                memo->SetColor(clBtnFace);
            }
            return memo;
        }
        if (IsGraphicField(field)) {
            if (TControl* c = FromHook(DBImageHook, owner, field)) return c;
            auto* image = new TDBImage(owner);
            image->SetPopupMenu(DBImagePopupMenu());
            if (!field->CanModify()) {
                forcedReadOnly = true;
                image->SetReadOnly(true);
            }
            return image;
        }
        // Read-only data fields get a display-only text control.
        if (readOnlyEditors || !field->CanModify()) {
            if (TControl* c = FromHook(DBTextHook, owner, field)) return c;
            return new TDBText(owner);
        }
        // An integer field with an empty or declining integer hook skips DBEditHook and gets the
        // default edit. A date-time field does the same, and at design time uses DBEditHook
        // instead.
        if (IsIntegerField(field)) {
            if (TControl* c = FromHook(DBIntegerEditHook, owner, field)) return c;
        } else if (IsDateTimeField(field) && !field->IsDesigning()) {
            if (TControl* c = FromHook(DBDateTimeEditHook, owner, field)) return c;
        } else if (TControl* c = FromHook(DBEditHook, owner, field)) {
            return c;
        }
        return NewDBEdit(owner);
    case fkCalculated:
    case fkInternalCalc:
        if (TControl* c = FromHook(DBTextHook, owner, field)) return c;
        return new TDBText(owner);
    case fkLookup: {
        // A lookup is shown read-only when its dataset cannot be modified or the field is
        // read-only.
        if (!field->DataSet()->CanModify() || field->ReadOnly()) {
            if (TControl* c = FromHook(DBTextHook, owner, field)) return c;
            return new TDBText(owner);
        }
        if (TControl* c = FromHook(DBLookupControlHook, owner, field)) return c;
        auto* combo = new TDBLookupComboBox(owner);
        combo->SetPopupMenu(DBFieldControlsPopupMenu());
        return combo;
    }
    }
    // Other field kinds give nullptr, and AddField then leaves the field out.
    return nullptr;
}

TControl* TNuvRecordScrollBox::MakePlainEditor(TField* field) {
    TControl* control = nullptr;
    switch (field->FieldKind()) {
    case fkData: {
        // Checked in order: an integer field takes the integer hook even if other tests would also
        // match.
        const TControlHook& hook = IsIntegerField(field)    ? PlainIntegerEditHook
                                   : IsDateTimeField(field) ? PlainDateTimeEditHook
                                   : IsMemoField(field)     ? PlainMemoEditHook
                                                            : PlainEditHook;
        if ((control = FromHook(hook, this, field))) return control;
        control = new TEdit(this);
        // Only default controls get the editor keys; hook-made ones are returned as they are.
        UseEditorKeys(control);
        return control;
    }
    case fkCalculated:
    case fkInternalCalc:
        if ((control = FromHook(PlainCalcControlHook, this, field))) return control;
        return new TLabel(this);
    case fkLookup: {
        // The list source is made and recorded before the hook is asked, so ClearControls frees it
        // even when the hook supplies the control.
        auto* list = new TDataSource(this);
        list->SetDataSet(field->LookupDataSet());
        plainSources_ << list;
        if ((control = FromHook(PlainLookupControlHook, this, field))) return control;
        auto* combo = new TDBLookupComboBox(this);
        combo->SetListSource(list);
        combo->SetListField(GetStrProp(field, "LookupResultField"));
        combo->SetKeyField(field->LookupKeyFields());
        UseEditorKeys(combo);
        return combo;
    }
    }
    return control;
}

void TNuvRecordScrollBox::AddField(TField* field, bool readOnlyEditors, int charWidth) {
    const bool dataAware = options_.testFlag(rsDBControls);
    bool forcedReadOnly = false;
    TControl* editor = dataAware ? MakeDataAwareEditor(field, readOnlyEditors, forcedReadOnly)
                                 : MakePlainEditor(field);
    // A field with no editor gets no entry, so the three lists stay aligned.
    if (!editor) return;
    if (dataAware) {
        if (IsPublishedPropOfType<TDataSource*>(editor, "DataSource"))
            SetObjectProp(editor, "DataSource", DataSource());
        // Combo-box and memo descendants are not given DataField here.
        if (!qobject_cast<TCustomComboBox*>(editor) && !qobject_cast<TCustomMemo*>(editor))
            SetPropIgnoringErrors(editor, "DataField", field->FieldName());
    }
    // Example: charWidth 7 and DisplayWidth 10 give 7*12=84 pixels; charWidth 0 falls back to 6,
    // giving 72.
    int width = (charWidth > 0 ? charWidth : 6) * (field->DisplayWidth() + 2);
    if (IsDateTimeField(field) || qobject_cast<TCustomComboBox*>(editor) ||
        qobject_cast<TDBLookupControl*>(editor))
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    editor->SetWidth(width);
    if (dataAware) SetPropIgnoringErrors(editor, "ReadOnly", readOnlyEditors || forcedReadOnly);
    // The natural width, which placement starts from.
    editor->SetTag(width);
    // Lets Notification drop the editor from editors_ if it is freed from outside.
    editor->FreeNotification(this);
    TLabel* label = nullptr;
    // A check box gets no label, and nullptr is stored in its place to keep the indexes aligned.
    if (!qobject_cast<TCheckBox*>(editor)) {
        label = new TLabel(EditorOwner());
        // The label does not follow the box's font.
        label->SetParentFont(false);
        label->FreeNotification(this);
    }
    // All three lists grow together, one index per entry.
    fields_ << field;
    editors_ << editor;
    labels_ << label;
}

} // namespace nuv
