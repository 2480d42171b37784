/*
 * Keeps a control in step with a data source's dataset. TDataLink registers with the source,
 * tracks whether the dataset is open and editable, and maps the dataset's buffered records onto
 * the rows it shows through firstRecord_. Dataset events arrive in DataEvent, which updates that
 * state and then calls the virtual hooks. TFieldDataLink narrows the hooks to one field and relays
 * them to its control's handlers. TMasterDataLink turns them into OnMasterChange and
 * OnMasterDisable calls for a detail dataset, skipping scrolls that stay on the same master
 * record.
 */
#include "platform/db/DataLink.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

namespace nuv {

// ---------------------------------------------------------------------------
// TDataLink

TDataLink::TDataLink() = default;

// Unregisters so the source no longer sends events to a destroyed link.
TDataLink::~TDataLink() {
    if (dataSource_) dataSource_->RemoveDataLink(this);
    dataSource_ = nullptr;
}

// The same source again changes nothing. Otherwise the link leaves the old source before joining
// the new one, then works out the row range, activity (any state but dsInactive) and editing anew;
// ActiveChanged and EditingChanged run only when those flags flip.
void TDataLink::SetDataSource(TDataSource* source) {
    if (source == dataSource_) return;
    if (dataSource_) dataSource_->RemoveDataLink(this);
    dataSource_ = source;
    if (dataSource_) dataSource_->AddDataLink(this);
    UpdateRange();
    SetActive(dataSource_ && dataSource_->State() != dsInactive);
    UpdateEditing();
}

TDataSet* TDataLink::DataSet() const {
    return dataSource_ ? dataSource_->DataSet() : nullptr;
}

void TDataLink::SetReadOnly(bool readOnly) {
    if (readOnly == readOnly_) return;
    readOnly_ = readOnly;
    UpdateEditing();
}

void TDataLink::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    // Becoming active clamps the row range against the dataset's current window before
    // ActiveChanged lets subclasses read it.
    if (active) UpdateRange();
    ActiveChanged();
}

void TDataLink::UpdateEditing() {
    // Set-key state counts as editing along with edit and insert; a read-only link or one without
    // a source is never editing.
    bool editing = dataSource_ && !readOnly_ &&
                   (dataSource_->State() == dsEdit || dataSource_->State() == dsInsert ||
                    dataSource_->State() == dsSetKey);
    if (editing == editing_) return;
    editing_ = editing;
    EditingChanged();
}

void TDataLink::SetBufferCount(int count) {
    // Counts below one become one. The dataset is told before the range is clamped, so its window
    // is updated for the new count first.
    count = qMax(1, count);
    if (count == bufferCount_) return;
    bufferCount_ = count;
    if (TDataSet* ds = DataSet()) ds->UpdateBufferCount();
    UpdateRange();
}

// Keeps the current record among the rows this link shows, showing as many
// buffered rows as the dataset has.
void TDataLink::UpdateRange() {
    // Example: 4 rows, firstRecord_ 0, active record 6, 10 buffered: qBound(3, 0, 6) gives 3 and
    // min(3, 6) keeps it, so the rows are records 3 to 6. An inactive link resets to 0.
    TDataSet* ds = active_ ? DataSet() : nullptr;
    if (!ds) {
        firstRecord_ = 0;
        return;
    }
    int active = ds->ActiveRecord();
    firstRecord_ = qBound(active - bufferCount_ + 1, firstRecord_, active);
    // Then pulls back so the rows end no later than the last buffered record, and never below 0
    // when fewer records than rows are buffered.
    firstRecord_ = qMin(firstRecord_, qMax(0, ds->BufferedRecords() - bufferCount_));
    firstRecord_ = qMax(0, firstRecord_);
}

int TDataLink::ActiveRecord() const {
    TDataSet* ds = active_ ? DataSet() : nullptr;
    // Relative to firstRecord_; 0 when the link is inactive.
    return ds ? ds->ActiveRecord() - firstRecord_ : 0;
}

void TDataLink::SetActiveRecord(int index) {
    if (TDataSet* ds = active_ ? DataSet() : nullptr) ds->SetActiveRecord(firstRecord_ + index);
}

int TDataLink::RecordCount() const {
    TDataSet* ds = active_ ? DataSet() : nullptr;
    // Buffered records from firstRecord_ on, capped at BufferCount; for example 2 buffered with 4
    // rows gives 2.
    return ds ? qBound(0, ds->BufferedRecords() - firstRecord_, bufferCount_) : 0;
}

bool TDataLink::Edit() {
    // A read-only or sourceless link does not ask; the result is the editing flag as it stands
    // after the request.
    if (!readOnly_ && dataSource_) dataSource_->Edit();
    return editing_;
}

void TDataLink::UpdateRecord() {
    // While set, field and record change events skip RecordChanged, so a control writing its own
    // value is not refreshed mid-write; the flag is cleared on both success and exception.
    updating_ = true;
    try {
        UpdateData();
    } catch (...) {
        updating_ = false;
        throw;
    }
    updating_ = false;
}

void TDataLink::DataEvent(TDataEvent event, qintptr info) {
    switch (event) {
    case deFieldChange:
    case deRecordChange:
        // For deFieldChange info carries the changed TField; a record change passes nullptr,
        // meaning every field.
        if (!updating_)
            RecordChanged(event == deFieldChange ? reinterpret_cast<TField*>(info) : nullptr);
        break;
    case deDataSetChange:
        UpdateRange();
        DataSetChanged();
        break;
    case deLayoutChange:
        UpdateRange();
        LayoutChanged();
        break;
    case deDataSetScroll: {
        // The dataset's window moved by info records; the rows this link
        // showed moved with it.
        int shift = int(info);
        // Example: with firstRecord_ 0 and a shift of 2, shown is -2; if clamping brings
        // firstRecord_ back to 0, subclasses are told a distance of 2.
        int shown = firstRecord_ - shift;
        firstRecord_ = shown;
        UpdateRange();
        DataSetScrolled(firstRecord_ - shown);
        break;
    }
    case deUpdateRecord:
        UpdateRecord();
        break;
    case deUpdateState:
        UpdateEditing();
        break;
    case deCheckBrowseMode:
        CheckBrowseMode();
        break;
    case deFocusControl:
        // info carries a TField** that a link taking the focus clears.
        FocusControl(reinterpret_cast<TField**>(info));
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// TFieldDataLink

void TFieldDataLink::SetFieldName(const QString& name) {
    if (name == fieldName_) return;
    fieldName_ = name;
    UpdateField();
}

bool TFieldDataLink::CanModify() const {
    return !ReadOnly() && field_ && field_->CanModify();
}

void TFieldDataLink::Reset() {
    RecordChanged(nullptr);
}

void TFieldDataLink::Fire(const TNotifyEvent& handler) {
    if (handler) handler(control_);
}

void TFieldDataLink::UpdateField() {
    // An inactive link or an empty name has no field. A different field drops the pending edit and
    // fires OnActiveChange; the value is shown again in every case.
    TField* field = Active() && !fieldName_.isEmpty() ? DataSet()->FindField(fieldName_) : nullptr;
    if (field != field_) {
        field_ = field;
        modified_ = false;
        Fire(OnActiveChange);
    }
    RecordChanged(nullptr);
}

void TFieldDataLink::ActiveChanged() {
    UpdateField();
}

void TFieldDataLink::LayoutChanged() {
    UpdateField();
}

void TFieldDataLink::EditingChanged() {
    Fire(OnEditingChange);
}

namespace {

// A lookup field is worked out again when one of its key fields changes, a
// calculated field when any data field does.
bool DependsOn(const TField* field, const TField* changed) {
    if (field->FieldKind() == fkLookup) {
        // Example: KeyFields "CustNo; OrderNo" and a change to "orderno" match after trimming,
        // case-insensitively.
        for (const QString& name : field->KeyFields().split(';'))
            if (name.trimmed().compare(changed->FieldName(), Qt::CaseInsensitive) == 0) return true;
        return false;
    }
    // Any other kind of field depends on no field but itself.
    return field->FieldKind() == fkCalculated && changed->FieldKind() == fkData;
}

} // namespace

void TFieldDataLink::RecordChanged(TField* field) {
    // A change to another field is ignored unless this link's field depends on it; otherwise the
    // pending edit is dropped and OnDataChange fires.
    if (field && field != field_ && !(field_ && DependsOn(field_, field))) return;
    modified_ = false;
    Fire(OnDataChange);
}

void TFieldDataLink::UpdateData() {
    // Nothing is written unless the control flagged an edit; if OnUpdateData throws, Modified
    // stays set.
    if (!modified_) return;
    if (field_) Fire(OnUpdateData);
    modified_ = false;
}

void TFieldDataLink::FocusControl(TField** field) {
    // Only a request for this link's own field is taken; others are left for other links.
    if (!field || !*field || *field != field_) return;
    // The control is a widget; the dataset layer reaches it through its
    // meta-object rather than depending on the widget library.
    QObject* control = control_.data();
    // setFocus is invoked by name; a disabled or hidden control, or one without that method,
    // leaves *field set for another link.
    if (control && control->property("enabled").toBool() && control->property("visible").toBool() &&
        QMetaObject::invokeMethod(control, "setFocus"))
        *field = nullptr;
}

// ---------------------------------------------------------------------------
// TMasterDataLink

void TMasterDataLink::SetFieldNames(const QString& names) {
    // Always rebuilds through ActiveChanged, even when the names are unchanged.
    fieldNames_ = names;
    ActiveChanged();
}

void TMasterDataLink::ActiveChanged() {
    fields_.clear();
    shownMaster_.clear();
    if (Active()) {
        // GetFieldList raises EDatabaseError for a name the master lacks.
        fields_ = DataSet()->GetFieldList(fieldNames_);
        MasterChanged();
    } else if (OnMasterDisable) {
        // On close, the detail is told once, with the fields and the remembered master already
        // cleared.
        OnMasterDisable();
    }
}

void TMasterDataLink::MasterChanged() {
    if (!OnMasterChange) return;
    // Remembers the master record before the handler runs, so DataSetScrolled can tell a real move
    // from one that ends on the same record.
    shownMaster_ = DataSet()->GetBookmark();
    OnMasterChange();
}

void TMasterDataLink::DataSetScrolled(int /*distance*/) {
    if (Active() && !shownMaster_.isEmpty() && DataSet()->GetBookmark() == shownMaster_) return;
    RecordChanged(nullptr);
}

void TMasterDataLink::CheckBrowseMode() {
    if (detail_ && detail_->Active()) detail_->CheckBrowseMode();
}

void TMasterDataLink::RecordChanged(TField* field) {
    // Ignored in set-key state, while the master is closed, or without a handler; a whole-record
    // change or a change to one of Fields() makes the detail follow the master again.
    if (!OnMasterChange || !Active() || DataSource()->State() == dsSetKey) return;
    if (!field || fields_.contains(field)) MasterChanged();
}

} // namespace nuv
