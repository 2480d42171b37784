/*
 * Implements the base field: identity and presentation properties, the lookup definition with its
 * cached list, and access to the field's value in the dataset's active record buffer. Values
 * travel as native bytes: GetNativeValue and SetNativeValue convert between variants and the bytes
 * that GetData and SetData move through the dataset. GetNativeValue reads the record buffer in
 * place when the slot holds a full native value. The typed As accessors raise an access error here
 * and are overridden where a subclass supports them, as TDateTimeField does. Definition properties
 * such as name, kind, size and the lookup names may change only while the dataset is closed.
 */
#include "platform/db/Field.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Variants.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/LookupList.h"
#include "platform/db/NativeValue.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace nuv {

TField::TField(TComponentCore* owner)
    : TComponent(owner), lookupList_(std::make_unique<TLookupList>()) {}

TField::~TField() {
    NotifyDestroying();
    // The dataset drops the field from its list before the pointer is cleared.
    if (dataSet_) dataSet_->RemoveField(this);
    dataSet_ = nullptr;
    // Ends the free notification asked of the lookup dataset.
    if (lookupDataSet_) RemoveFreeNotification(lookupDataSet_);
}

// --- Identity and presentation -------------------------------------------

void TField::SetFieldName(const QString& name) {
    if (name == fieldName_) return;
    CheckInactive();
    if (dataSet_) {
        TField* other = dataSet_->FindField(name);
        // Another field of the same dataset with this name raises SDuplicateFieldName; keeping the
        // current name already returned above.
        if (other && other != this) dataSet_->Error(FormatArgs(SDuplicateFieldName, name));
    }
    fieldName_ = name;
}

void TField::SetFieldKind(TFieldKind kind) {
    if (kind == fieldKind_) return;
    CheckInactive();
    fieldKind_ = kind;
}

void TField::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    // Neither the old nor the new dataset may be open.
    if (dataSet_ && dataSet_->Active()) dataSet_->Error(SDataSetOpen);
    if (dataSet && dataSet->Active()) dataSet->Error(SDataSetOpen);
    // Joining first: when the new dataset refuses the field (a duplicate
    // name), it stays where it was.
    if (dataSet) dataSet->AddField(this);
    if (dataSet_) dataSet_->RemoveField(this);
    dataSet_ = dataSet;
}

TComponentCore* TField::GetParentComponent() const {
    return dataSet_;
}

void TField::SetParentComponent(TComponentCore* parent) {
    // Only a TDataSet parent makes the field join it; any other parent goes to the component base.
    if (auto* dataSet = parent ? qobject_cast<TDataSet*>(parent->AsObject()) : nullptr)
        SetDataSet(dataSet);
    else
        TComponent::SetParentComponent(parent);
}

QString TField::DisplayLabel() const {
    // Without a label of its own the field name is shown.
    return displayLabel_.isEmpty() ? fieldName_ : displayLabel_;
}

void TField::SetDisplayLabel(const QString& label) {
    // A label equal to the name is no label of its own: it follows renames.
    QString own = label == fieldName_ ? QString() : label;
    if (own == displayLabel_) return;
    displayLabel_ = own;
    PropertyChanged(true);
}

QString TField::DisplayName() const {
    return DisplayLabel();
}

int TField::DisplayWidth() const {
    // Zero or a negative width falls back to the type's default width.
    return displayWidth_ > 0 ? displayWidth_ : DefaultDisplayWidth();
}

void TField::SetDisplayWidth(int width) {
    if (width == displayWidth_) return;
    displayWidth_ = width;
    PropertyChanged(true);
}

void TField::SetAlignment(TAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    PropertyChanged(true);
}

void TField::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    PropertyChanged(true);
}

void TField::SetReadOnly(bool readOnly) {
    // Takes effect at once and sends no event.
    readOnly_ = readOnly;
}

int TField::Index() const {
    // -1 when the field belongs to no dataset.
    return dataSet_ ? dataSet_->Fields()->IndexOf(this) : -1;
}

void TField::SetIndex(int index) {
    // Without a dataset the call does nothing.
    if (dataSet_) dataSet_->MoveField(this, index);
}

void TField::SetSize(int size) {
    if (size == size_) return;
    CheckInactive();
    // Zero is accepted; only negative sizes raise.
    if (size < 0) throw EDatabaseError(SInvalidFieldSize, size, DisplayName());
    size_ = size;
}

int TField::DefaultDisplayWidth() const {
    return 10;
}

void TField::PropertyChanged(bool layoutAffected) {
    // Changes made while the dataset is closed send nothing; layout changes send deLayoutChange,
    // the rest deDataSetChange.
    if (dataSet_ && dataSet_->Active())
        dataSet_->DataEvent(layoutAffected ? deLayoutChange : deDataSetChange);
}

// --- Lookup definition -----------------------------------------------------

void TField::SetLookupDataSet(TDataSet* dataSet) {
    if (dataSet == lookupDataSet_) return;
    CheckInactive();
    // The free notification follows the lookup dataset, so Notification can clear the pointer when
    // that dataset is removed.
    if (lookupDataSet_) RemoveFreeNotification(lookupDataSet_);
    lookupDataSet_ = dataSet;
    if (lookupDataSet_) FreeNotification(lookupDataSet_);
}

void TField::SetLookupKeyFields(const QString& names) {
    if (names == lookupKeyFields_) return;
    CheckInactive();
    lookupKeyFields_ = names;
}

void TField::SetLookupResultField(const QString& names) {
    if (names == lookupResultField_) return;
    CheckInactive();
    lookupResultField_ = names;
}

void TField::SetKeyFields(const QString& names) {
    if (names == keyFields_) return;
    CheckInactive();
    keyFields_ = names;
}

void TField::SetLookupCache(bool on) {
    if (on == lookupCache_) return;
    lookupCache_ = on;
    // Turning the cache off empties the list; turning it on fills it at once only for a lookup
    // field of an open dataset.
    if (!on)
        lookupList_->Clear();
    else if (Lookup() && dataSet_ && dataSet_->Active())
        RefreshLookupList();
}

void TField::RefreshLookupList() {
    TDataSet* source = lookupDataSet_;
    // The list is emptied even when there is no lookup dataset to read.
    lookupList_->Clear();
    if (!source) return;
    const bool wasActive = source->Active();
    // A closed source has no position to keep; an open one without records gives an empty bookmark
    // and is not repositioned.
    const TBookmark position = wasActive ? source->GetBookmark() : TBookmark();
    // Puts the lookup dataset back as the user left it: closed, or open on
    // the record it stood on.
    auto restore = [&] {
        if (!wasActive)
            source->Close();
        else if (!position.isEmpty() && source->BookmarkValid(position))
            source->GotoBookmark(position);
    };

    // The source is opened if needed, and its controls are disabled for the walk over every
    // record.
    source->Open();
    source->DisableControls();
    try {
        for (source->First(); !source->Eof(); source->Next()) {
            // Each record adds its key values and result values, together with the bytes
            // PrepareLookupValue makes from the result.
            const QVariant value = source->FieldValues(lookupResultField_);
            lookupList_->Add(source->FieldValues(lookupKeyFields_), value,
                             PrepareLookupValue(value));
        }
    } catch (...) {
        // The reading failure is the one worth reporting.
        try {
            // A failure while putting the source back is swallowed, so the reading error is the
            // one rethrown.
            restore();
        } catch (...) {
        }
        source->EnableControls();
        throw;
    }
    // On success a failure while restoring is still reported; every path enables the controls
    // exactly once.
    try {
        restore();
    } catch (...) {
        source->EnableControls();
        throw;
    }
    source->EnableControls();
}

QByteArray TField::PrepareLookupValue(const QVariant&) {
    // The base field prepares nothing, and its SetLookupValue ignores the prepared bytes and sets
    // the value.
    return QByteArray();
}

void TField::SetLookupValue(const QVariant& value, QByteArrayView) {
    SetAsVariant(value);
}

void TField::Bind(bool binding) {
    // Only lookup fields bind; unbinding empties the cached list.
    if (fieldKind_ != fkLookup) return;
    if (!binding) {
        lookupList_->Clear();
        return;
    }
    // Keys of different lengths would never match any record.
    if (!lookupDataSet_ || lookupKeyFields_.trimmed().isEmpty() ||
        lookupResultField_.trimmed().isEmpty() || keyFields_.trimmed().isEmpty() ||
        SplitFieldNames(lookupKeyFields_).size() != SplitFieldNames(keyFields_).size())
        throw EDatabaseError(SLookupInfoError, DisplayName());
    // Opening our own dataset from inside its opening would never end.
    if (lookupDataSet_ == dataSet_) throw EDatabaseError(SLookupSelfReference, DisplayName());
    // The lookup dataset is opened before its field names are checked.
    if (!lookupDataSet_->Active()) lookupDataSet_->Open();
    // The FieldByName results are discarded; the calls check that every named field exists in its
    // dataset.
    for (const QString& name : SplitFieldNames(lookupKeyFields_))
        lookupDataSet_->FieldByName(name);
    for (const QString& name : SplitFieldNames(lookupResultField_))
        lookupDataSet_->FieldByName(name);
    // The key fields of this field's own dataset are checked only when it has one.
    if (dataSet_)
        for (const QString& name : SplitFieldNames(keyFields_))
            dataSet_->FieldByName(name);
    // With LookupCache on, the list is filled at binding.
    if (lookupCache_) RefreshLookupList();
}

void TField::Notification(TComponentCore* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component && component == lookupDataSet_) lookupDataSet_ = nullptr;
}

// --- Values ------------------------------------------------------------------

bool TField::CanModify() const {
    // Read-only fields, any field that is not a data field, and autoincrement fields are never
    // modifiable, whatever the dataset allows.
    if (readOnly_ || fieldKind_ != fkData || dataType_ == ftAutoInc) return false;
    return dataSet_ && dataSet_->CanModify();
}

bool TField::GetData(void* buffer) const {
    if (!dataSet_) return false;
    // Blob bytes live beside the record buffer: there is nothing to copy,
    // only the null test.
    if (IsBlobType(dataType_)) return !dataSet_->GetBlobData(this).isEmpty();
    return dataSet_->GetFieldData(this, buffer);
}

void TField::SetData(const void* buffer) {
    // Writing needs a dataset, while reading without one just returns false.
    if (!dataSet_) throw EDatabaseError(SFieldNoDataSet, DisplayName());
    if (IsBlobType(dataType_)) {
        // A blob can only be cleared here: a non-null buffer raises the access error with the
        // type's name, a null one stores empty bytes.
        if (buffer) AccessError(FieldTypeName(dataType_));
        dataSet_->SetBlobData(this, QByteArray());
        return;
    }
    dataSet_->SetFieldData(this, buffer);
}

TField::TValueBuffer TField::ValueBuffer() const {
    // The dataset moves as many bytes as the slot it reserved at opening
    // (a subclass may have asked for more than its native value needs); the
    // slot is not asked for again through GetDataSize, which subclasses may
    // take for the request of an opening. One spare zero byte keeps a text
    // without its terminator readable.
    int size = FieldDataSize(dataType_, size_);
    // Example: a type needing 8 bytes in a 24-byte slot gives a 25-byte zeroed buffer.
    if (dataSet_) size = std::max(size, dataSet_->SlotOf(this).Size);
    TValueBuffer buffer(qsizetype(std::max(size, 0)) + 1);
    std::fill(buffer.begin(), buffer.end(), 0);
    return buffer;
}

QVariant TField::GetNativeValue() const {
    // Read in place: a scan reads every field of every record, and copying
    // the value out first costs about as much as converting it.
    if (dataSet_ && !IsBlobType(dataType_) && slot_.Size >= FieldDataSize(dataType_, size_)) {
        const TRecordBuffer* rec = dataSet_->ActiveBuffer();
        // No active buffer, no slot offset or a set null flag each give a null variant.
        if (!rec || slot_.Offset < 0 || rec->IsNull(slot_)) return QVariant();
        const char* value = rec->Value(slot_);
        if (dataType_ == ftString) {
            // A text longer than its slot, as another program stored it.
            if (rec->IsHeldBeside(slot_) && fieldKind_ == fkData)
                if (const QVariant* stored = rec->StoredValue(FieldNo() - 1))
                    return stored->toString();
            // strnlen stops at the slot's end, so a text filling its slot without a terminator is
            // read at full slot length.
            return QString::fromUtf8(value, qsizetype(strnlen(value, size_t(slot_.Size))));
        }
        return NativeToVariant(dataType_, value);
    }
    TValueBuffer buffer = ValueBuffer();
    // GetData returning false means null.
    if (!GetData(buffer.data())) return QVariant();
    return NativeToVariant(dataType_, buffer.data());
}

void TField::SetNativeValue(const QVariant& value) {
    if (VarIsNull(value)) {
        // A null variant is written as SetData(nullptr), the field's null.
        SetData(nullptr);
        return;
    }
    TValueBuffer buffer = ValueBuffer();
    // A value that cannot be converted to the type raises SInvalidFieldValue, and nothing is
    // written.
    if (!VariantToNative(dataType_, size_, value, buffer.data()))
        throw EConvertError(SInvalidFieldValue, DisplayName());
    SetData(buffer.data());
}

bool TField::GetIsNull() {
    if (dataSet_ && !IsBlobType(dataType_)) {
        const TRecordBuffer* rec = dataSet_->ActiveBuffer();
        // Reads only the null flag, without converting the value; no active buffer counts as null.
        return !rec || slot_.Offset < 0 || rec->IsNull(slot_);
    }
    TValueBuffer buffer = ValueBuffer();
    // Blob fields, and fields without a dataset, are null when GetData reports no data.
    return !GetData(buffer.data());
}

int TField::GetDataSize() {
    return FieldDataSize(dataType_, size_);
}

void TField::AccessError(const QString& typeName) const {
    throw EDatabaseError(SFieldAccessError, DisplayName(), typeName);
}

void TField::CheckInactive() const {
    if (dataSet_ && dataSet_->Active()) dataSet_->Error(SDataSetOpen);
}

QString TField::GetAsString() {
    // Goes through the variant; the base GetAsVariant returns null, so a field overriding neither
    // gives VarToStr of a null variant.
    return VarToStr(GetAsVariant());
}

void TField::SetAsStringValue(const QString&) {
    // The base typed accessors each raise SFieldAccessError naming the requested type.
    AccessError(QStringLiteral("String"));
}

int TField::GetAsInteger() {
    AccessError(QStringLiteral("Integer"));
}

void TField::SetAsIntegerValue(int) {
    AccessError(QStringLiteral("Integer"));
}

qint64 TField::GetAsLargeInt() {
    AccessError(QStringLiteral("LargeInt"));
}

void TField::SetAsLargeIntValue(qint64) {
    AccessError(QStringLiteral("LargeInt"));
}

double TField::GetAsFloat() {
    AccessError(QStringLiteral("Float"));
}

void TField::SetAsFloatValue(double) {
    AccessError(QStringLiteral("Float"));
}

bool TField::GetAsBoolean() {
    AccessError(QStringLiteral("Boolean"));
}

void TField::SetAsBooleanValue(bool) {
    AccessError(QStringLiteral("Boolean"));
}

QDateTime TField::GetAsDateTime() {
    AccessError(QStringLiteral("DateTime"));
}

void TField::SetAsDateTimeValue(const QDateTime&) {
    AccessError(QStringLiteral("DateTime"));
}

QVariant TField::GetAsVariant() {
    return QVariant();
}

void TField::SetAsVariantValue(const QVariant& value) {
    // Null clears any field; other values raise unless a subclass overrides this.
    if (VarIsNull(value)) {
        Clear();
        return;
    }
    AccessError(QStringLiteral("Variant"));
}

// --- Text --------------------------------------------------------------------

void TField::GetText(QString& text, bool) {
    text = GetAsString();
}

void TField::SetTextValue(const QString& text) {
    SetAsString(text);
}

QString TField::DisplayText() {
    QString text;
    // An OnGetText handler replaces GetText entirely; true asks for the display text.
    if (OnGetText_)
        OnGetText_(this, text, true);
    else
        GetText(text, true);
    return text;
}

QString TField::Text() {
    QString text;
    // false asks for the edit text.
    if (OnGetText_)
        OnGetText_(this, text, false);
    else
        GetText(text, false);
    return text;
}

void TField::SetText(const QString& text) {
    // An OnSetText handler replaces SetTextValue, and with it the SetAsString call that the base
    // one makes.
    if (OnSetText_)
        OnSetText_(this, text);
    else
        SetTextValue(text);
}

bool TField::IsValidChar(QChar) const {
    return true;
}

// --- Events ------------------------------------------------------------------

void TField::FocusControl() {
    if (!dataSet_ || !dataSet_->Active()) return;
    // The links get the address of the field pointer; the one that takes
    // the focus clears it, so that no other control takes it too.
    TField* field = this;
    dataSet_->DataEvent(deFocusControl, qintptr(&field));
}

void TField::Validate() {
    if (OnValidate_) OnValidate_(this);
}

void TField::Change() {
    if (OnChange_) OnChange_(this);
}

} // namespace nuv
