/*
 * Builds a lookup combo's columns whenever the list dataset opens, closes or changes layout.
 * BuildColumns first resets the combo's list state. For an active list with a KeyField, it then
 * checks for a circular link and for level fields, binds the key field, and lets TakeColumns pick
 * the columns and the search field. Any error resets the state again, shows the key anew and is
 * rethrown. On success ShowKeyAnew assigns the key once more, so its text and list position match
 * the new columns.
 */
#include "library/lookup/NuvListSourceLink.h"

#include "library/data/FieldHelpers.h"
#include "library/lookup/NuvCustomDBLookupCombo.h"
#include "library/lookup/NuvLookField.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldDefs.h"

namespace nuv {

TNuvListSourceLink::TNuvListSourceLink(TNuvCustomDBLookupCombo* combo)
    : TLookupListSourceLink(combo) {}

TNuvCustomDBLookupCombo* TNuvListSourceLink::Combo() const {
    return static_cast<TNuvCustomDBLookupCombo*>(LookupControl());
}

void TNuvListSourceLink::ActiveChanged() {
    BuildColumns();
}

void TNuvListSourceLink::LayoutChanged() {
    BuildColumns();
}

void TNuvListSourceLink::BuildColumns() {
    TNuvCustomDBLookupCombo* combo = Combo();
    if (!combo) return;
    // Resets everything the build sets, both before building and when a step throws, so a failed
    // build leaves no half-filled columns.
    auto clear = [combo] {
        combo->SetListActive(false);
        combo->SetKeyFieldObject(nullptr);
        combo->SetSearchField(nullptr);
        combo->ListFields().clear();
    };
    clear();
    // The fields may not exist yet; Loaded builds the columns.
    if (combo->IsLoading()) return;
    // With the list closed or no KeyField, the combo stays cleared and only the key is shown
    // again.
    if (Active() && DataSet() && !combo->KeyField().isEmpty()) {
        try {
            TDataSet* list = DataSet();
            TDataLink* data = combo->DataLink();
            // An edited dataset linked to the list's own source counts as a circular link and
            // raises the error.
            if (data->Active() && data->DataSet()->IsLinkedTo(DataSource()))
                throw EDatabaseError(SCircularDataLink);
            // Only with a negative LevelIndex are the up and down level names checked against the
            // list.
            if (combo->LevelIndex() < 0) CheckBottomLevel(list);
            TField* key = list->FindField(combo->KeyField());
            if (!key) combo->FieldNotFound(combo->KeyField());
            combo->SetKeyFieldObject(key);
            if (TakeColumns(list)) combo->SetListActive(true);
        } catch (...) {
            clear();
            ShowKeyAnew();
            // The combo is reset first, then the same exception still reaches the caller.
            throw;
        }
    }
    ShowKeyAnew();
}

void TNuvListSourceLink::ShowKeyAnew() {
    TNuvCustomDBLookupCombo* combo = Combo();
    // Setting null and then the saved key makes the combo take the key as a new value and work it
    // out against the new columns; a null key only needs a repaint.
    const QVariant key = combo->KeyValue();
    if (key.isNull()) {
        combo->Invalidate();
    } else {
        combo->SetKeyValue(QVariant());
        combo->SetKeyValue(key);
    }
}

void TNuvListSourceLink::CheckBottomLevel(TDataSet* list) {
    TNuvCustomDBLookupCombo* combo = Combo();
    for (const QString& name : {combo->LookupLevelUp(), combo->LookupLevelDown()})
        if (!name.isEmpty()) CheckFieldNames(list, name);
    // The combo's own level check waits until loading has ended.
    if (!combo->IsLoading()) combo->CheckLevels();
}

bool TNuvListSourceLink::TakeColumns(TDataSet* list) {
    TNuvCustomDBLookupCombo* combo = Combo();
    QList<TField*>& columns = combo->ListFields();
    TField* data = combo->Field();
    auto* lookField = qobject_cast<TNuvLookField*>(data);
    const bool lookupMode = combo->LookupMode();
    // Finds every name in the list; a missing one goes to FieldNotFound with the whole names text.
    auto fieldsOf = [&](const QString& names) {
        QList<TField*> fields;
        for (const QString& name : SplitFieldNames(names)) {
            TField* field = list->FindField(name);
            if (!field) combo->FieldNotFound(names);
            fields << field;
        }
        return fields;
    };
    // An out-of-range index falls back to the first column: ListFieldIndex 3 with two columns
    // picks column 0, and with no columns value(0) gives nullptr.
    auto columnAt = [&](int index) {
        return index >= 0 && index < columns.size() ? columns[index] : columns.value(0);
    };
    // Three cases. A plain combo uses ListField. A combo in lookup mode on a TNuvLookField takes
    // that field's result columns. A combo in lookup mode on another lookup field puts its result
    // field in front of the ListField columns and searches in it.
    if (!(lookupMode && lookField)) columns = fieldsOf(combo->ListField());
    if (!lookupMode) {
        // An empty ListField shows the key field as the only column.
        if (columns.isEmpty()) columns << combo->KeyFieldObject();
        combo->SetSearchField(columnAt(combo->ListFieldIndex()));
    } else if (lookField) {
        columns = fieldsOf(lookField->LookupResultField());
        combo->SetSearchField(columnAt(combo->ListFieldIndex()));
    } else {
        const QString name = data->LookupResultField();
        TField* search = list->FindField(name);
        if (!search) combo->FieldNotFound(name);
        // The result field goes first unless ListField already names it, so it never appears
        // twice.
        if (!columns.contains(search)) columns.insert(0, search);
        combo->SetSearchField(search);
    }
    // Without any column (a lookup field without result fields) the list
    // stays inactive; its definition's error comes when its dataset opens.
    return combo->SearchField() != nullptr;
}

} // namespace nuv
