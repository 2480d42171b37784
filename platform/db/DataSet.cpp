/*
 * Runs a dataset's life over a TDataCursor. Opening creates the cursor, takes its column
 * definitions, makes default fields when there are no persistent ones, lays out a record buffer
 * that maps every field to a slot, opens the cursor and reads the first window of records. Fields
 * read and write their values through GetFieldData, SetFieldData and the blob calls, which pick
 * the buffer by state in ActiveBuffer. Each change reaches the attached data sources through
 * DataEvent, which DisableControls and EnableControls can collapse into one pending event.
 * Closing, by call or at destruction, undoes the open and drops default fields.
 */
#include "platform/db/DataSet.h"

#include "platform/core/Exceptions.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldFactory.h"

namespace nuv {

// ---------------------------------------------------------------------------
// TFields

TField* TFields::FindField(const QString& name) const {
    // Case-insensitive; the first match wins, and nullptr means none.
    for (TField* f : list_)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0) return f;
    return nullptr;
}

TField* TFields::FieldByName(const QString& name) const {
    TField* f = FindField(name);
    // Error always throws, so this never returns nullptr.
    if (!f) dataSet_->Error(FormatArgs(SFieldNotFound, name));
    return f;
}

// ---------------------------------------------------------------------------
// Life and state

TDataSet::TDataSet(TComponentCore* owner) : TComponent(owner), fields_(this) {}

TDataSet::~TDataSet() {
    CloseForDestruction();
    // Iterates a copy, so the loop is unaffected if detaching changes dataSources_.
    for (TDataSource* source : QList<TDataSource*>(dataSources_))
        source->SetDataSet(nullptr);
    NotifyDestroying();
    for (TField* f : QList<TField*>(fields_.list_))
        f->dataSet_ = nullptr;
}

void TDataSet::CloseForDestruction() {
    Destroying();
    if (!Active()) return;
    // Closing at destruction runs no events: the owner may be half gone.
    state_ = dsInactive;
    try {
        InternalClose();
    } catch (...) {
    }
}

void TDataSet::Error(const QString& message) const {
    // The component name prefixes the message, for example "Orders: " followed by it.
    throw EDatabaseError(Name().isEmpty() ? message : Name() + ": " + message);
}

void TDataSet::CheckActive() const {
    if (!Active()) Error(SDataSetClosed);
}

void TDataSet::CheckInactive() const {
    if (Active()) Error(SDataSetOpen);
}

bool TDataSet::CanModify() const {
    // While closed there is no cursor, and only the dataset's own flag decides.
    return !readOnly_ && (!cursor_ || cursor_->CanModify());
}

void TDataSet::CheckCanModify() const {
    if (!CanModify()) Error(SDataSetReadOnly);
}

void TDataSet::SetReadOnly(bool readOnly) {
    if (readOnly == readOnly_) return;
    // Read-only can change only while closed; otherwise this raises.
    CheckInactive();
    readOnly_ = readOnly;
}

void TDataSet::SetState(TDataSetState state) {
    if (state == state_) return;
    state_ = state;
    // Every state change drops the modified flag and broadcasts deUpdateState.
    modified_ = false;
    DataEvent(deUpdateState);
}

void TDataSet::RunDataSetEvent(const TDataSetNotifyEvent& handler) {
    if (handler) handler(this);
}

void TDataSet::SetActive(bool active) {
    if (IsLoading()) {
        // While streaming, only the wish is kept; Loaded opens afterwards.
        streamedActive_ = active;
        return;
    }
    if (active == Active()) return;
    if (active)
        DoOpen();
    else
        DoClose();
}

void TDataSet::Loaded() {
    TComponent::Loaded();
    if (streamedActive_) {
        streamedActive_ = false;
        Open();
    }
}

void TDataSet::DoOpen() {
    RunDataSetEvent(BeforeOpen_);
    // Counts every attempt, including ones that fail.
    ++openGeneration_;
    try {
        cursor_ = CreateCursor();
        InternalOpen();
    } catch (...) {
        try {
            // State is still dsInactive here, so cleanup runs without events and the original
            // exception is rethrown.
            InternalClose();
        } catch (...) {
        }
        throw;
    }
    bof_ = true;
    eof_ = true;
    recordCount_ = 0;
    activeRecord_ = 0;
    // Set directly: no state event until the first window is read.
    state_ = dsBrowse;
    // Read the first window before the controls hear of the new state, so
    // they find records when they look.
    try {
        cursor_->SetToBegin();
        FillForward();
    } catch (...) {
        // A first read that fails (a lock, a damaged page) leaves the dataset closed.
        state_ = dsInactive;
        try {
            InternalClose();
        } catch (...) {
        }
        throw;
    }
    // An empty result leaves both bof_ and eof_ set; AfterScroll runs only when a record is
    // current.
    eof_ = recordCount_ == 0;
    modified_ = false;
    DataEvent(deUpdateState);
    RunDataSetEvent(AfterOpen_);
    if (recordCount_ > 0) RunDataSetEvent(AfterScroll_);
}

void TDataSet::DoClose() {
    RunDataSetEvent(BeforeClose_);
    // The controls hear of the closed state before the cursor and buffers are released.
    SetState(dsInactive);
    InternalClose();
    RunDataSetEvent(AfterClose_);
}

void TDataSet::InternalOpen() {
    cursor_->DescribeColumns(fieldDefs_);
    // Persistent fields are kept; default ones are made from the definitions only when there are
    // no fields.
    if (fields_.Count() == 0) CreateFields();
    BuildLayout();
    BindFields(true);
    // The layout must exist before the cursor opens, since the cursor fills buffers in it; the
    // filter is set up after, when the cursor can take it.
    cursor_->Open(layout_);
    if (filtered_) {
        CompileFilter(filterText_);
        UpdateCursorFilter();
    }
    AllocateBuffers();
}

void TDataSet::InternalClose() {
    BindFields(false);
    // Tolerates a missing cursor, as after a failed open.
    if (cursor_) cursor_->Close();
    cursor_.reset();
    buffers_.clear();
    recordCount_ = 0;
    activeRecord_ = 0;
    bof_ = eof_ = true;
    filterExpr_ = TFilterExpression();
    // Default fields are destroyed so the next open builds them from the definitions again.
    if (defaultFields_) DestroyDefaultFields();
}

void TDataSet::UpdateFieldDefs() {
    if (Active()) return;
    // A temporary cursor reads the definitions and is destroyed on return; an open dataset keeps
    // its definitions.
    std::unique_ptr<TDataCursor> cursor = CreateCursor();
    cursor->DescribeColumns(fieldDefs_);
}

// ---------------------------------------------------------------------------
// Fields and layout

void TDataSet::CreateFields() {
    for (int i = 0; i < fieldDefs_.Count(); ++i)
        CreateDefaultField(fieldDefs_.Items(i));
    defaultFields_ = true;
}

TField* TDataSet::CreateDefaultField(const TFieldDef& def) {
    TField* f = CreateFieldForType(def.DataType, this);
    f->SetFieldName(def.Name);
    // Only strings take the column size.
    if (def.DataType == ftString) f->SetSize(def.Size);
    f->SetRequired(def.Required);
    if (def.ReadOnly) f->SetReadOnly(true);
    f->SetDataSet(this);
    return f;
}

void TDataSet::DestroyDefaultFields() {
    defaultFields_ = false;
    // Iterates a copy, so the loop does not depend on what Free does to the list.
    for (TField* f : QList<TField*>(fields_.list_))
        f->Free();
}

void TDataSet::GetChildren(const TGetChildProc& proc, TComponentCore* root) {
    TComponent::GetChildren(proc, root);
    const QList<TField*> fields = fields_.list_;
    // Only fields owned by root are passed on.
    for (TField* f : fields)
        if (f->Owner() == root) proc(f);
}

void TDataSet::AddField(TField* field) {
    CheckInactive();
    if (fields_.list_.contains(field)) return;
    TField* other = fields_.FindField(field->FieldName());
    // A second field with the same name, compared case-insensitively, raises unless the new name
    // is empty; the same field added twice is ignored.
    if (other && !field->FieldName().isEmpty())
        Error(FormatArgs(SDuplicateFieldName, field->FieldName()));
    fields_.list_.append(field);
}

void TDataSet::RemoveField(TField* field) {
    fields_.list_.removeOne(field);
}

void TDataSet::MoveField(TField* field, int index) {
    int from = fields_.IndexOf(field);
    if (from < 0) return;
    // Example: with 5 fields, index 9 becomes 4.
    index = qBound(0, index, fields_.Count() - 1);
    if (index == from) return;
    fields_.list_.move(from, index);
    if (Active()) {
        if (filtered_) CompileFilter(filterText_);
        DataEvent(deLayoutChange);
    }
}

QList<TField*> TDataSet::GetFieldList(const QString& names) const {
    QList<TField*> list;
    // Raises at the first name not found.
    for (const QString& name : SplitFieldNames(names))
        list << FieldByName(name);
    return list;
}

QVariant TDataSet::FieldValues(const QString& names) const {
    QList<TField*> list = GetFieldList(names);
    // One name gives a bare value; any other count gives a list, empty for no names.
    if (list.size() == 1) return list.first()->AsVariant();
    QVariantList values;
    for (TField* f : list)
        values << f->AsVariant();
    return values;
}

namespace {

// Persistent fields may differ from the column in ways that keep the layout.
bool compatibleTypes(TFieldType field, TFieldType column) {
    // Integer and auto-increment interchange, as do any two blob types, and float with currency.
    if (field == column) return true;
    auto integral = [](TFieldType t) { return t == ftInteger || t == ftAutoInc; };
    auto blob = [](TFieldType t) { return IsBlobType(t); };
    return (integral(field) && integral(column)) || (blob(field) && blob(column)) ||
           (field == ftFloat && column == ftCurrency) || (field == ftCurrency && column == ftFloat);
}

} // namespace

void TDataSet::BuildLayout() {
    layout_ = TRecordLayout();
    int offset = 0;
    for (int i = 0; i < fieldDefs_.Count(); ++i) {
        const TFieldDef& def = fieldDefs_.Items(i);
        TFieldSlot slot{offset, def.DataSize()};
        layout_.DataSlots << slot;
        layout_.BlobIndexes << (IsBlobType(def.DataType) ? layout_.BlobCount++ : -1);
        // Each slot takes one byte beyond its size. Example: sizes 4 and 8 give offsets 0 and 5
        // and a DataSize of 14; blob columns get consecutive blob indexes, others -1.
        offset += 1 + slot.Size;
    }
    layout_.DataSize = offset;
    hasCalcFields_ = false;
    for (TField* f : fields_.list_) {
        if (f->FieldKind() == fkData) {
            int column = fieldDefs_.IndexOf(f->FieldName());
            if (column < 0) Error(FormatArgs(SFieldNotFound, f->FieldName()));
            const TFieldDef& def = fieldDefs_.Items(column);
            if (!compatibleTypes(f->DataType(), def.DataType))
                Error(FormatArgs(SFieldTypeMismatch, f->FieldName(), FieldTypeName(f->DataType()),
                                 FieldTypeName(def.DataType)));
            // A string field's size follows its column.
            if (f->DataType() == ftString && f->Size() != def.Size) f->size_ = def.Size;
            f->SetFieldNo(column + 1);
            f->slot_ = layout_.DataSlots[column];
        } else {
            // Calculated and lookup fields get slots after the data area, counted in CalcSize.
            f->SetFieldNo(0);
            f->slot_ = TFieldSlot{offset, f->DataSize()};
            offset += 1 + f->slot_.Size;
            hasCalcFields_ = true;
        }
    }
    layout_.CalcSize = offset - layout_.DataSize;
}

void TDataSet::BindFields(bool binding) {
    for (TField* f : QList<TField*>(fields_.list_)) {
        // The lookup binding is reset before each bind or unbind.
        f->lookupBinding_ = TField::TLookupBinding();
        f->Bind(binding);
    }
}

TFieldSlot TDataSet::SlotOf(const TField* field) const {
    return field->slot_;
}

// ---------------------------------------------------------------------------
// Field values in the active record

TRecordBuffer* TDataSet::ActiveBuffer() {
    switch (state_) {
    case dsCalcFields:
        return calcBuffer_;
    case dsFilter:
        return filterBuffer_;
    case dsOldValue:
        return &originalBuffer_;
    case dsInactive:
        return nullptr;
    default:
        // Any other state reads the active buffered record, or none when nothing is buffered.
        return recordCount_ > 0 ? &buffers_[size_t(activeRecord_)] : nullptr;
    }
}

bool TDataSet::GetFieldData(const TField* field, void* buffer) const {
    const TRecordBuffer* rec = ActiveBuffer();
    const TFieldSlot& slot = field->slot_;
    // False for a null value, no buffer, or a field without a slot; a null buffer only tests for
    // null.
    if (!rec || slot.Offset < 0 || rec->IsNull(slot)) return false;
    if (buffer) std::memcpy(buffer, rec->Value(slot), size_t(slot.Size));
    return true;
}

namespace {

bool isWriteState(TDataSetState s) {
    return s == dsEdit || s == dsInsert || s == dsSetKey || s == dsCalcFields || s == dsFilter ||
           s == dsNewValue;
}

} // namespace

void TDataSet::SetFieldData(TField* field, const void* buffer) {
    if (!isWriteState(state_)) Error(SNotEditing);
    bool userWrite = state_ == dsEdit || state_ == dsInsert;
    // Read-only data fields are refused only in edit and insert; calculating or filtering may
    // still fill them.
    if (userWrite && field->FieldKind() == fkData && field->ReadOnly())
        throw EDatabaseError(FormatArgs(SFieldReadOnly, field->DisplayName()));
    TRecordBuffer* rec = ActiveBuffer();
    const TFieldSlot& slot = field->slot_;
    if (!rec || slot.Offset < 0) Error(SNotEditing);
    // Keep the old value so a refusing OnValidate leaves the record as it was;
    // calculating a record validates nothing, and runs for every record read.
    const bool validating = userWrite || state_ == dsSetKey;
    std::vector<char> old;
    if (validating)
        old.assign(rec->Bytes.begin() + slot.Offset,
                   rec->Bytes.begin() + slot.Offset + 1 + slot.Size);
    if (buffer) {
        std::memcpy(rec->Value(slot), buffer, size_t(slot.Size));
        rec->SetNull(slot, false);
    } else {
        std::memset(rec->Value(slot), 0, size_t(slot.Size));
        rec->SetNull(slot, true);
    }
    if (!validating) return;
    try {
        field->Validate();
    } catch (...) {
        std::copy(old.begin(), old.end(), rec->Bytes.begin() + slot.Offset);
        throw;
    }
    // Only data and internal calculated fields mark the record modified.
    if (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc) modified_ = true;
    if (autoCalcFields_ && hasCalcFields_ && userWrite && field->FieldKind() == fkData)
        CalculateFields(*rec);
    DataEvent(deFieldChange, qintptr(field));
    field->Change();
}

QByteArray TDataSet::GetBlobData(const TField* field) const {
    const TRecordBuffer* rec = ActiveBuffer();
    if (!rec || field->FieldNo() <= 0) return QByteArray();
    // Blobs are found through the column: FieldNo - 1 indexes BlobIndexes. Example: columns Name,
    // Photo, Notes with the last two blobs give [-1, 0, 1], so Notes (FieldNo 3) reads blob 1.
    int index = layout_.BlobIndexes.value(field->FieldNo() - 1, -1);
    return index >= 0 ? rec->Blobs[index] : QByteArray();
}

void TDataSet::SetBlobData(TField* field, const QByteArray& data) {
    if (!isWriteState(state_)) Error(SNotEditing);
    // Unlike SetFieldData, read-only is refused in every write state.
    if (field->ReadOnly()) throw EDatabaseError(FormatArgs(SFieldReadOnly, field->DisplayName()));
    TRecordBuffer* rec = ActiveBuffer();
    int index = field->FieldNo() > 0 ? layout_.BlobIndexes.value(field->FieldNo() - 1, -1) : -1;
    if (!rec || index < 0) Error(SNotEditing);
    QByteArray old = rec->Blobs[index];
    rec->Blobs[index] = data;
    try {
        field->Validate();
    } catch (...) {
        rec->Blobs[index] = old;
        throw;
    }
    modified_ = true;
    DataEvent(deFieldChange, qintptr(field));
    field->Change();
}

// ---------------------------------------------------------------------------
// Data sources and events

void TDataSet::AddDataSource(TDataSource* source) {
    if (!dataSources_.contains(source)) dataSources_.append(source);
    // The buffer count is worked out again after every change of sources.
    UpdateBufferCount();
}

void TDataSet::RemoveDataSource(TDataSource* source) {
    dataSources_.removeOne(source);
    UpdateBufferCount();
}

namespace {

// Events that ask the controls for something rather than tell them of a
// change: held back, they leave nothing to show afterwards.
bool isRequest(TDataEvent event) {
    return event == deCheckBrowseMode || event == deFocusControl;
}

} // namespace

void TDataSet::DataEvent(TDataEvent event, qintptr info) {
    // Asking the controls for their pending edits changes no display: it
    // goes through while they are disabled, or a post would lose what was
    // typed.
    if (ControlsDisabled() && event != deUpdateRecord) {
        // While disabled, events collapse to one: a close or layout change outranks a data-set
        // change, and requests are dropped.
        if ((event == deUpdateState && state_ == dsInactive) || event == deLayoutChange)
            pendingEnableEvent_ = deLayoutChange;
        else if (!isRequest(event) && pendingEnableEvent_ != deLayoutChange)
            pendingEnableEvent_ = deDataSetChange;
        return;
    }
    // A const copy: iterating a temporary would detach it, copying the list
    // on every move.
    const QList<TDataSource*> sources = dataSources_;
    for (TDataSource* source : sources)
        if (dataSources_.contains(source)) source->DataEvent(event, info);
}

void TDataSet::DisableControls() {
    if (disableCount_ == 0) {
        // Only the outermost call remembers the state and clears the pending event.
        disabledState_ = state_;
        pendingEnableEvent_ = kNoPendingEvent;
    }
    ++disableCount_;
}

// Nothing is sent when nothing changed meanwhile: a data-set change would
// make the controls drop the text being typed into them.
void TDataSet::EnableControls() {
    if (disableCount_ == 0) return;
    if (--disableCount_ > 0) return;
    // The state event is sent when the state differs; the pending event goes only if the dataset
    // was open before and is open now.
    if (disabledState_ != state_) DataEvent(deUpdateState);
    if (disabledState_ != dsInactive && state_ != dsInactive &&
        pendingEnableEvent_ != kNoPendingEvent)
        DataEvent(TDataEvent(pendingEnableEvent_));
}

bool TDataSet::IsLinkedTo(TDataSource* source) const {
    const TDataSet* ds = this;
    // Walks the chain of master data sources; the guard stops after 1000 steps on a cycle.
    for (int guard = 0; ds && guard < 1000; ++guard) {
        TDataSource* master = ds->GetDataSource();
        if (!master) return false;
        if (master == source) return true;
        ds = master->DataSet();
    }
    return false;
}

void TDataSet::Notification(TComponentCore* component, TOperation operation) {
    // Only forwards to the base component.
    TComponent::Notification(component, operation);
}

} // namespace nuv
