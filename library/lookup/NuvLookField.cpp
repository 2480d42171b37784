#include "library/lookup/NuvLookField.h"

#include "library/core/NuvUtils.h"
#include "library/lookup/LookupLevels.h"
#include "platform/core/Variants.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldDefs.h"

#include <QVarLengthArray>
#include <cstring>

namespace nuv {

namespace {

bool storingState(TDataSetState state) {
    return state == dsEdit || state == dsInsert || state == dsSetKey || state == dsCalcFields ||
           state == dsFilter || state == dsNewValue;
}

// Restores the selected entry when a read ends, also by an exception.
class SelectedEntry {
public:
    SelectedEntry(int& index) : index_(index), saved_(index) {}
    ~SelectedEntry() { index_ = saved_; }

private:
    int& index_;
    int saved_;
};

} // namespace

TNuvLookField::TNuvLookField(TComponentCore* owner)
    : TStringField(owner), levels_(std::make_unique<TNuvLookupLevelCol>(this)) {}

TNuvLookField::~TNuvLookField() {
    NotifyDestroying();
}

void TNuvLookField::SetLookupResultField(const QString& names) {
    TStringField::SetLookupResultField(names);
    lookupResultText_ = names;
}

void TNuvLookField::SetLookupAddFields(const QString& names) {
    if (names == lookupAddFields_) return;
    CheckInactive();
    lookupAddFields_ = names;
}

void TNuvLookField::SetLookupGridFields(const QString& names) {
    if (names == lookupGridFields_) return;
    CheckInactive();
    lookupGridFields_ = names;
}

void TNuvLookField::SetStoreLookupData(bool on) {
    if (on == storeLookupData_) return;
    CheckInactive();
    storeLookupData_ = on;
}

// --- Values ------------------------------------------------------------------

int TNuvLookField::GetDataSize() {
    if (!Lookup()) return TStringField::GetDataSize();
    // Asked while the dataset is closed, the request belongs to an opening.
    if (DataSet() && !DataSet()->Active()) PrepareForOpening();
    return storeLookupData_ ? slots_.Size : TStringField::GetDataSize();
}

void TNuvLookField::SetAsVariantValue(const QVariant& value) {
    if (!Lookup()) {
        TStringField::SetAsVariantValue(value);
        return;
    }
    if (!DataSet() || !storingState(DataSet()->State())) return;
    const int size = DataSet()->SlotOf(this).Size;
    if (!storeLookupData_ || VarIsNull(value) || size < slots_.Size) {
        Clear();
        return;
    }
    QVarLengthArray<char, 512> data(size);
    WriteSlots(data.data(), size, value);
    SetData(data.data());
}

void TNuvLookField::WriteSlots(char* data, int size, const QVariant& value) const {
    // Runs for every lookup field of every record read without the cache.
    std::memset(data, 0, size_t(size));
    const QVariant null;
    if (value.typeId() == QMetaType::QVariantList) {
        const QVariantList& values = *static_cast<const QVariantList*>(value.constData());
        for (qsizetype i = 0; i < slots_.Slots.size(); ++i)
            WriteLookupSlot(data, slots_.Slots[i], i < values.size() ? values.at(i) : null);
    } else {
        for (qsizetype i = 0; i < slots_.Slots.size(); ++i)
            WriteLookupSlot(data, slots_.Slots[i], i == 0 ? value : null);
    }
}

// The cache keeps each value as the bytes SetAsVariantValue would store, so
// a scan copies them instead of converting every entry of every record.
QByteArray TNuvLookField::PrepareLookupValue(const QVariant& value) {
    if (!Lookup() || !DataSet() || !storeLookupData_ || VarIsNull(value) ||
        DataSet()->SlotOf(this).Size < slots_.Size)
        return QByteArray();
    QByteArray data(slots_.Size, Qt::Uninitialized);
    WriteSlots(data.data(), slots_.Size, value);
    // The slot is zeroed before the bytes go in: its trailing zeros need no room.
    qsizetype used = data.size();
    while (used > 0 && data[used - 1] == 0)
        --used;
    data.truncate(used);
    return data;
}

void TNuvLookField::SetLookupValue(const QVariant& value, QByteArrayView prepared) {
    TDataSet* dataSet = DataSet();
    const int size = dataSet ? dataSet->SlotOf(this).Size : 0;
    // The bytes fit the slots of the open dataset they were made for (the
    // cache is emptied when it closes); anything else takes the value.
    if (prepared.isEmpty() || !Lookup() || !dataSet || !storeLookupData_ ||
        !storingState(dataSet->State()) || size < slots_.Size || prepared.size() > size) {
        TStringField::SetLookupValue(value, prepared);
        return;
    }
    QVarLengthArray<char, 512> data(size);
    std::memset(data.data(), 0, size_t(size));
    std::memcpy(data.data(), prepared.data(), size_t(prepared.size()));
    SetData(data.data());
}

void TNuvLookField::SetAsStringValue(const QString& value) {
    // A lookup's text becomes a key in the controls, never here.
    if (!Lookup()) TStringField::SetAsStringValue(value);
}

QVariant TNuvLookField::GetAsVariant() {
    if (!Lookup() || !DataSet() || DataSet()->State() == dsSetKey)
        return TStringField::GetAsVariant();
    const int index = currentResultIndex_ >= 0 ? currentResultIndex_ : lookupResultIndex_;
    if (index < 0) return ResultFieldsText();
    return EntryValue(index);
}

QVariant TNuvLookField::EntryValue(int index) {
    TDataSet* dataSet = DataSet();
    if (!dataSet || index < 0) return QVariant();
    if (!storeLookupData_) {
        TDataSet* lookup = LookupDataSet();
        TField* entry = Entry(index);
        if (!lookup || !entry || KeyFields().isEmpty()) return QVariant();
        const QVariant key = dataSet->FieldValues(KeyFields());
        if (VarIsNull(key)) return QVariant();
        if (key.typeId() == QMetaType::QVariantList)
            for (const QVariant& part : key.toList())
                if (VarIsNull(part)) return QVariant();
        return lookup->Locate(LookupKeyFields(), key) ? entry->AsVariant() : QVariant();
    }
    // Read in place: the value is looked up once per record and read often.
    const TRecordBuffer* record = dataSet->ActiveBuffer();
    const TFieldSlot field = dataSet->SlotOf(this);
    if (!record || field.Offset < 0 || record->IsNull(field)) return QVariant();
    if (index >= slots_.Slots.size()) return QVariant();
    const TLookupSlot& slot = slots_.Slots[index];
    if (slot.Offset + 2 + slot.Width > field.Size) return QVariant();
    return ReadLookupSlot(record->Value(field), slot);
}

QString TNuvLookField::GetAsString() {
    if (!Lookup()) return TStringField::GetAsString();
    if (currentResultIndex_ < 0) return ResultFieldsText();
    return EntryText(currentResultIndex_);
}

QString TNuvLookField::ResultFieldsText() {
    QStringList texts;
    const int count = ResultFieldCount();
    for (int i = 0; i < count; ++i) {
        currentResultIndex_ = i;
        texts << EntryText(i);
    }
    currentResultIndex_ = -1;
    return texts.join(QChar(' '));
}

QString TNuvLookField::EntryText(int index) {
    const QVariant value = EntryValue(index);
    if (!VarIsNull(value)) return VarToStr(value);
    // The key column shows the key even when no lookup record has it.
    TField* entry = Entry(index);
    if (entry && DataSet() && !KeyFields().isEmpty() &&
        entry->FieldName().compare(LookupKeyFields().trimmed(), Qt::CaseInsensitive) == 0)
        if (TField* key = DataSet()->FindField(KeyFields().trimmed())) return key->AsString();
    return QString();
}

void TNuvLookField::GetText(QString& text, bool displayText) {
    if (!Lookup()) {
        TStringField::GetText(text, displayText);
        return;
    }
    SelectedEntry restore(currentResultIndex_);
    if (displayText && currentResultIndex_ < 0) currentResultIndex_ = lookupResultIndex_;
    const int index = currentResultIndex_;
    text = GetAsString();
    if (displayText && index >= 0) {
        TField* entry = Entry(index);
        text = entry ? AlignText(text, entry->DisplayWidth(), entry->Alignment()) : QString();
    }
}

bool TNuvLookField::GetIsNull() {
    if (!Lookup()) return TStringField::GetIsNull();
    // Without stored data the field's own data is always empty: whether the
    // record has a lookup record decides.
    const bool null = storeLookupData_
                          ? TStringField::GetIsNull()
                          : VarIsNull(EntryValue(std::max<int>(lookupResultIndex_, 0)));
    if (!null || !options_.testFlag(foValueNotInLookup) || KeyFields().isEmpty() || !DataSet())
        return null;
    for (TField* key : DataSet()->GetFieldList(KeyFields()))
        if (!key->IsNull()) return false;
    return true;
}

QString TNuvLookField::LookupFieldsText(const QString& names) {
    QString text;
    // Labels ask while painting: no entries now shows nothing.
    Entry(0);
    const QList<TField*> entries = lookupFieldList_;
    for (const QString& name : SplitFieldNames(names)) {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries[i]->FieldName().compare(name, Qt::CaseInsensitive) != 0) continue;
            SelectedEntry restore(currentResultIndex_);
            currentResultIndex_ = int(i);
            if (!text.isEmpty()) text += QChar(' ');
            text += GetAsString();
            break;
        }
    }
    return text;
}

} // namespace nuv
