/*
 * Defines every hook-table entry empty and keeps one visitor, ForEachHook, that walks all of them
 * in table order. Resetting and listing the assigned names both go through it, so an entry added
 * to the table must also be added there. Field-default hooks are chained by wrapping the current
 * entry in a closure. TDataSetClass turns its stored meta-object and constructor pointer into a
 * name or an instance.
 */
#include "library/core/NuvOther.h"

#include "platform/db/DataSet.h"

namespace nuv {

TControlHook PlainCalcControlHook;
TControlHook PlainEditHook;
TControlHook PlainDateTimeEditHook;
TControlHook PlainIntegerEditHook;
TControlHook PlainMemoEditHook;
TControlHook PlainLookupControlHook;
TControlHook DBTextHook;
TControlHook DBEditHook;
TControlHook DBDateTimeEditHook;
TControlHook DBIntegerEditHook;
TControlHook DBMemoHook;
TControlHook DBImageHook;
TControlHook DBLookupControlHook;
TGridEditorHook GridEditorHook;
TGridHook PrintGridHook;
TGridHook PrintGridRecordHook;
TQueryFactoryHook QueryFactoryHook;
TDataSetClass OtherQueryClass;
TFieldDefaultsHook FieldDefaultsHook;

// The current entry is captured by value, so each new link calls the chain built so far before
// own; chaining the same own twice runs it twice.
void ChainFieldDefaultsHook(TFieldDefaultsHook own) {
    FieldDefaultsHook = [previous = FieldDefaultsHook, own = std::move(own)](TField* field,
                                                                             qint32 a, qint32 b) {
        if (previous) previous(field, a, b);
        if (own) own(field, a, b);
    };
}
TComboHook LookupComboHook;

namespace {

// One place that knows every entry, so resetting and listing cannot miss one.
template <typename Visit> void ForEachHook(Visit visit) {
    visit("PlainCalcControlHook", PlainCalcControlHook);
    visit("PlainEditHook", PlainEditHook);
    visit("PlainDateTimeEditHook", PlainDateTimeEditHook);
    visit("PlainIntegerEditHook", PlainIntegerEditHook);
    visit("PlainMemoEditHook", PlainMemoEditHook);
    visit("PlainLookupControlHook", PlainLookupControlHook);
    visit("DBTextHook", DBTextHook);
    visit("DBEditHook", DBEditHook);
    visit("DBDateTimeEditHook", DBDateTimeEditHook);
    visit("DBIntegerEditHook", DBIntegerEditHook);
    visit("DBMemoHook", DBMemoHook);
    visit("DBImageHook", DBImageHook);
    visit("DBLookupControlHook", DBLookupControlHook);
    visit("GridEditorHook", GridEditorHook);
    visit("PrintGridHook", PrintGridHook);
    visit("PrintGridRecordHook", PrintGridRecordHook);
    visit("QueryFactoryHook", QueryFactoryHook);
    visit("OtherQueryClass", OtherQueryClass);
    visit("FieldDefaultsHook", FieldDefaultsHook);
    visit("LookupComboHook", LookupComboHook);
}

void ResetHooks() {
    // Assigning {} empties both the std::function entries and the TDataSetClass, whose default
    // state is unassigned.
    ForEachHook([](const char*, auto& entry) { entry = {}; });
}

} // namespace

QString TDataSetClass::ClassName() const {
    return metaObject_ ? QString::fromLatin1(metaObject_->className()) : QString();
}

TDataSet* TDataSetClass::Create(TComponentCore* owner) const {
    return create_ ? create_(owner) : nullptr;
}

void InitializeNuvOther() {
    ResetHooks();
}

void FinalizeNuvOther() {
    ResetHooks();
}

QStringList AssignedNuvOtherHooks() {
    QStringList names;
    ForEachHook([&](const char* name, const auto& entry) {
        // An entry counts as assigned when it tests true: a set std::function, or a TDataSetClass
        // that has a constructor.
        if (entry) names << QString::fromLatin1(name);
    });
    return names;
}

} // namespace nuv
