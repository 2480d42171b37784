// Bookmarks, Locate and Lookup, filters, calculated and lookup fields.
#include "platform/core/Exceptions.h"
#include "platform/core/Variants.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/LookupList.h"

#include <cstring>

namespace nuv {

namespace {

// Puts the dataset into a temporary state with another buffer active, and
// back again however the scope is left.
class TempState {
public:
    // Holds references to the dataset's own state and buffer slot, so the assignments below change
    // the dataset itself; the values found on entry are kept for the destructor.
    TempState(TDataSetState& state, TRecordBuffer*& slot, TDataSetState temp, TRecordBuffer* buffer)
        : state_(state), slot_(slot), savedState_(state), savedBuffer_(slot) {
        state_ = temp;
        slot_ = buffer;
    }
    ~TempState() {
        state_ = savedState_;
        slot_ = savedBuffer_;
    }

private:
    TDataSetState& state_;
    TRecordBuffer*& slot_;
    TDataSetState savedState_;
    TRecordBuffer* savedBuffer_;
};

// The bookmark is the in-memory bytes of the record id, exactly sizeof(TRecordId) long.
QByteArray encodeId(TRecordId id) {
    return QByteArray(reinterpret_cast<const char*>(&id), sizeof id);
}

// A bookmark of any other length, the empty one included, is refused and id is left untouched.
bool decodeId(const TBookmark& bookmark, TRecordId& id) {
    if (bookmark.size() != sizeof id) return false;
    std::memcpy(&id, bookmark.constData(), sizeof id);
    return true;
}

// Tells the filter compiler the variant type of a field; any type not listed gives UnknownType.
QMetaType::Type variantTypeOf(TFieldType type) {
    switch (type) {
    case ftString:
    case ftMemo:
        return QMetaType::QString;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        return QMetaType::Int;
    case ftLargeint:
        return QMetaType::LongLong;
    case ftFloat:
    case ftCurrency:
        return QMetaType::Double;
    case ftBoolean:
        return QMetaType::Bool;
    case ftDate:
        return QMetaType::QDate;
    case ftTime:
        return QMetaType::QTime;
    case ftDateTime:
        return QMetaType::QDateTime;
    default:
        return QMetaType::UnknownType;
    }
}

// A single key may be passed as a plain value; several keys, or one key wrapped in an array, go
// through toList. Example: Locate("ID", 5) gives {5}.
QVariantList asList(const QVariant& values, qsizetype count) {
    if (count == 1 && !VarIsArray(values)) return {values};
    return values.toList();
}

} // namespace

// ---------------------------------------------------------------------------
// Bookmarks

TBookmark TDataSet::GetBookmark() const {
    // No bookmark while closed, without records or while inserting; the empty one returned here is
    // later refused by decodeId.
    if (!Active() || recordCount_ == 0 || state_ == dsInsert) return TBookmark();
    return encodeId(buffers_[size_t(activeRecord_)].Id);
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) {
    TRecordId id;
    // Valid only when the dataset is open, the bytes have the id's size and the cursor still knows
    // the id.
    return Active() && decodeId(bookmark, id) && cursor_->IdValid(id);
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
    CheckBrowseMode();
    TRecordId id;
    // A bookmark of the wrong size and an id the cursor cannot reach raise the same
    // SRecordNotFound.
    if (!decodeId(bookmark, id) || !GotoRecordId(id)) Error(SRecordNotFound);
}

int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) {
    TRecordId ia, ib;
    bool va = decodeId(a, ia), vb = decodeId(b, ib);
    // Undecodable bookmarks sort before valid ones and equal to each other: an empty a against a
    // valid b gives -1.
    if (!va || !vb) return va == vb ? 0 : (va ? 1 : -1);
    // Equal ids compare without the cursor, so this case works even on a closed dataset.
    if (ia == ib) return 0;
    CheckActive();
    return cursor_->CompareIds(ia, ib);
}

// ---------------------------------------------------------------------------
// Locate and Lookup

TRecordId TDataSet::FindRecordId(const QList<TField*>& fields, const QVariantList& values,
                                 TLocateOptions options) {
    bool allData = true;
    QList<int> columns;
    for (TField* f : fields) {
        // A single calculated or lookup key is enough to force the record-by-record scan below.
        if (f->FieldKind() != fkData) allData = false;
        // Column numbers are zero-based, one less than FieldNo.
        columns << f->FieldNo() - 1;
    }
    // With only data keys the cursor searches on its own, with the same options.
    if (allData) return cursor_->FindRecord(columns, values, options);

    // Calculated keys: walk the records, calculating each.
    bool ci = options.testFlag(loCaseInsensitive), partial = options.testFlag(loPartialKey);
    // The scan moves the cursor itself, from the first record, filling tempBuffer_ until a fetch
    // stops returning grOK.
    cursor_->SetToBegin();
    while (cursor_->Fetch(gmNext, tempBuffer_) == grOK) {
        // For each pass the state is dsCalcFields with calcBuffer_ pointing at tempBuffer_, and
        // the key values below are read in that setting.
        TempState calc(state_, calcBuffer_, dsCalcFields, &tempBuffer_);
        CalculateFields(tempBuffer_);
        bool match = true;
        for (qsizetype i = 0; i < fields.size() && match; ++i) {
            QVariant v = fields[i]->AsVariant();
            bool isString = v.typeId() == QMetaType::QString;
            // Only the last key, and only when its value is a string, may match by prefix.
            // Example: keys Name;City with {"Smith","Lon"} and loPartialKey match Name "Smith"
            // exactly and City "London" by prefix.
            match = partial && isString && i == fields.size() - 1 ? VarStartsWith(v, values[i], ci)
                                                                  : VarEquals(v, values[i], ci);
        }
        // The first matching record wins; state and calcBuffer_ are restored as the return leaves
        // the scope.
        if (match) return tempBuffer_.Id;
    }
    // -1 means no match; callers test for a negative id.
    return -1;
}

bool TDataSet::Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options) {
    CheckBrowseMode();
    QList<TField*> fields = GetFieldList(keyFields);
    TRecordId id = FindRecordId(fields, asList(keyValues, fields.size()), options);
    // A found id still gives false when GotoRecordId cannot move there.
    return id >= 0 && GotoRecordId(id);
}

QVariant TDataSet::Lookup(const QString& keyFields, const QVariant& keyValues,
                          const QString& resultFields) {
    CheckBrowseMode();
    QList<TField*> keys = GetFieldList(keyFields);
    return LookupRecord(keys, asList(keyValues, keys.size()), GetFieldList(resultFields));
}

QVariant TDataSet::LookupRecord(const QList<TField*>& keyFields, const QVariantList& keyValues,
                                const QList<TField*>& resultFields) {
    if (!Active()) return QVariant();
    // Empty options: keys must match exactly, case included.
    TRecordId id = FindRecordId(keyFields, keyValues, {});
    // Not found, not reachable or not fetched all give a null variant; the record lands in
    // tempBuffer_, not in the visible buffers.
    if (id < 0 || !cursor_->SetToId(id) || cursor_->Fetch(gmCurrent, tempBuffer_) != grOK)
        return QVariant();
    TempState calc(state_, calcBuffer_, dsCalcFields, &tempBuffer_);
    if (hasCalcFields_) CalculateFields(tempBuffer_);
    // One result field gives its value alone; several give a list in the order of resultFields.
    if (resultFields.size() == 1) return resultFields.first()->AsVariant();
    QVariantList values;
    values.reserve(resultFields.size());
    for (TField* f : resultFields)
        values << f->AsVariant();
    return values;
}

// ---------------------------------------------------------------------------
// Calculated and lookup fields

void TDataSet::DoOnCalcFields() {
    RunDataSetEvent(OnCalcFields_);
}

void TDataSet::CalculateFields(TRecordBuffer& buffer) {
    if (!hasCalcFields_) return;
    TempState calc(state_, calcBuffer_, dsCalcFields, &buffer);
    // The calc area is cleared first, so a lookup field whose key is null stays null.
    buffer.ClearCalcArea(layout_);
    // Lookup fields are filled, in field-list order, before OnCalcFields runs, so the handler can
    // read their values.
    for (TField* f : fields_.List())
        if (f->FieldKind() == fkLookup) CalculateLookupField(f);
    DoOnCalcFields();
}

void TDataSet::CalculateLookupField(TField* field) {
    TDataSet* lookup = field->LookupDataSet();
    // No lookup dataset, or a closed one, leaves the value the cleared calc area gave.
    if (!lookup || !lookup->Active()) return;
    TField::TLookupBinding& binding = field->lookupBinding_;
    // Field objects of either dataset change when it reopens.
    if (binding.Lookup != lookup || binding.LookupGeneration != lookup->openGeneration_ ||
        binding.KeyNames != field->KeyFields() ||
        binding.LookupKeyNames != field->LookupKeyFields() ||
        binding.ResultNames != field->lookupResultField_) {
        // The resolved field objects are kept on the field and rebuilt only when the lookup
        // dataset, its open generation or any of the three name lists differ from what they were
        // built for.
        binding = TField::TLookupBinding();
        binding.KeyFields = GetFieldList(field->KeyFields());
        binding.LookupKeyFields = lookup->GetFieldList(field->LookupKeyFields());
        binding.ResultFields = lookup->GetFieldList(field->lookupResultField_);
        binding.Lookup = lookup;
        binding.LookupGeneration = lookup->openGeneration_;
        binding.KeyNames = field->KeyFields();
        binding.LookupKeyNames = field->LookupKeyFields();
        binding.ResultNames = field->lookupResultField_;
    }
    // Names that resolved to no key or no result field set no value.
    if (binding.KeyFields.isEmpty() || binding.ResultFields.isEmpty()) return;
    // Without the cache each record searches the lookup dataset through LookupRecord, null when
    // nothing matches.
    const bool cached = field->LookupCache() && field->LookupList();
    if (binding.KeyFields.size() == 1) {
        // The usual single key: the cache is asked without making a list.
        const QVariant key = binding.KeyFields.first()->AsVariant();
        if (VarIsNull(key)) return;
        QByteArrayView prepared;
        if (!cached)
            field->SetAsVariant(
                lookup->LookupRecord(binding.LookupKeyFields, {key}, binding.ResultFields));
        else if (const QVariant* value = field->LookupList()->Find(key, &prepared))
            field->SetLookupValue(*value, prepared);
        else
            field->SetAsVariant(QVariant());
        return;
    }
    // Several keys are gathered in order and the cache is asked with the whole list as one
    // variant.
    QVariantList key;
    key.reserve(binding.KeyFields.size());
    for (TField* k : binding.KeyFields) {
        QVariant v = k->AsVariant();
        // Any null key part abandons the lookup, leaving the field null.
        if (VarIsNull(v)) return;
        key << v;
    }
    if (!cached) {
        field->SetAsVariant(
            lookup->LookupRecord(binding.LookupKeyFields, key, binding.ResultFields));
        return;
    }
    QByteArrayView prepared;
    // A cache hit passes the stored value and its prepared bytes to SetLookupValue; a miss sets
    // null.
    if (const QVariant* value = field->LookupList()->Find(QVariant(key), &prepared))
        field->SetLookupValue(*value, prepared);
    else
        field->SetAsVariant(QVariant());
}

// ---------------------------------------------------------------------------
// Filters

void TDataSet::CompileFilter(const QString& text) {
    // filterExpr_ is assigned only when Compile returns, so a failing text keeps the earlier
    // expression.
    filterExpr_ = TFilterExpression::Compile(
        text,
        [this](const QString& name) {
            TFilterFieldInfo info;
            TField* f = fields_.FindField(name);
            if (f) {
                // The index is the field's position in fields_, which AcceptRecord uses to read
                // the value.
                info.index = fields_.IndexOf(f);
                info.type = variantTypeOf(f->DataType());
            }
            return info;
        },
        filterOptions_);
}

void TDataSet::UpdateCursorFilter() {
    // Blank filter text counts as no filter even while Filtered is on.
    const bool wanted = filtered_ && !filterText_.trimmed().isEmpty();
    // engineFilter_ is true only when the engine accepts the text itself.
    engineFilter_ = wanted && cursor_->SetFilterText(filterText_, filterOptions_);
    if (!wanted) cursor_->SetFilterText(QString(), {});
    // A filter the engine evaluates alone keeps counting and searching in
    // the engine.
    if (filtered_ && (!engineFilter_ || OnFilterRecord_))
        cursor_->SetFilter([this](TRecordBuffer& buffer) { return AcceptRecord(buffer); });
    else
        cursor_->SetFilter(nullptr);
}

bool TDataSet::AcceptRecord(TRecordBuffer& buffer) {
    TempState filter(state_, filterBuffer_, dsFilter, &buffer);
    if (hasCalcFields_) CalculateFields(buffer);
    // When the engine already filtered by the text, or there is no expression, only the handler
    // can reject the record.
    bool accept = engineFilter_ || filterExpr_.IsEmpty() || filterExpr_.Matches([this](int index) {
        return fields_.list_[index]->AsVariant();
    });
    // The handler is asked only about records still accepted and may set accept to false.
    if (accept && OnFilterRecord_) OnFilterRecord_(this, accept);
    return accept;
}

void TDataSet::SetFilter(const QString& text) {
    if (text == filterText_) return;
    // With filtering on, the new text must compile before it is stored; the cursor filter is then
    // rebuilt and the dataset moves to its first record.
    if (Active() && filtered_) {
        CheckBrowseMode();
        CompileFilter(text); // raises, keeping the previous filter
        filterText_ = text;
        UpdateCursorFilter();
        First();
        return;
    }
    // Otherwise the text is only stored, to be compiled when Filtered is switched on with the
    // dataset open.
    filterText_ = text;
}

void TDataSet::SetFiltered(bool on) {
    if (on == filtered_) return;
    if (Active()) {
        CheckBrowseMode();
        // Compiling comes before filtered_ changes, so a bad text raises with filtering still off;
        // switching off needs no compile.
        if (on) CompileFilter(filterText_);
        filtered_ = on;
        UpdateCursorFilter();
        First();
        return;
    }
    filtered_ = on;
}

void TDataSet::SetFilterOptions(TFilterOptions options) {
    if (options == filterOptions_) return;
    TFilterOptions old = filterOptions_;
    // Stored before compiling because CompileFilter reads filterOptions_; a failure puts the old
    // options back and rethrows.
    filterOptions_ = options;
    if (Active() && filtered_) {
        try {
            CheckBrowseMode();
            CompileFilter(filterText_);
        } catch (...) {
            filterOptions_ = old;
            throw;
        }
        UpdateCursorFilter();
        First();
    }
}

void TDataSet::SetOnFilterRecord(const TFilterRecordEvent& handler) {
    OnFilterRecord_ = handler;
    // Rebuilding the cursor filter matters because whether a row callback is installed depends on
    // whether a handler is set.
    if (Active() && filtered_) RefilterRecords();
}

void TDataSet::RefilterRecords() {
    if (!Active() || !filtered_) return;
    CheckBrowseMode();
    UpdateCursorFilter();
    First();
}

} // namespace nuv
