#pragma once

#include <QChar>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>

// The hook table: services one unit of the library offers another unit that
// may or may not be linked. A providing unit assigns its entry when it is
// initialised; a caller tests the entry before every use, never caches it,
// and falls back to its own default when it is empty. Every entry is empty
// at start and after InitializeNuvOther; an application may assign any of
// them at any time.
namespace nuv {

class TComponentCore;
class TControl;
class TDataSet;
class TField;

// Makes the editor of field for a generated record form, owned by owner;
// nullptr leaves the choice to the form.
using TControlHook = std::function<TControl*(TComponentCore* Owner, TField* Field)>;
// Makes an in-place editor of the grid for field, started by key; nullptr
// leaves the grid to its own editors.
using TGridEditorHook = std::function<TControl*(QObject* Grid, TField* Field, QChar Key)>;
using TGridHook = std::function<void(QObject* Grid)>;
// A new query made after template (a dataset or nullptr), owned by owner;
// nullptr when it makes none.
using TQueryFactoryHook = std::function<TDataSet*(QObject* Template, TComponentCore* Owner)>;
// Gives a new field its defaults; the two numbers are passed on unchanged.
using TFieldDefaultsHook = std::function<void(TField* Field, qint32 A, qint32 B)>;
using TComboHook = std::function<void(QObject* Combo)>;

// A reference to a dataset class: its meta-object and its constructor taking
// the owner, so a new instance of the class can be made without naming it.
// Empty by default.
class TDataSetClass {
public:
    TDataSetClass() = default;
    template <typename T> static TDataSetClass Of() {
        static_assert(std::is_base_of_v<TDataSet, T>, "a dataset class");
        return TDataSetClass(&T::staticMetaObject,
                             [](TComponentCore* owner) -> TDataSet* { return new T(owner); });
    }

    explicit operator bool() const { return bool(create_); }
    const QMetaObject* MetaObject() const { return metaObject_; }
    // The class name ("nuv::TNuvQuery"); empty when unassigned.
    QString ClassName() const;
    // A new instance owned by owner; nullptr when unassigned.
    TDataSet* Create(TComponentCore* owner) const;
    bool operator==(const TDataSetClass& other) const { return metaObject_ == other.metaObject_; }

private:
    using Constructor = TDataSet* (*)(TComponentCore*);
    TDataSetClass(const QMetaObject* metaObject, Constructor create)
        : metaObject_(metaObject), create_(create) {}

    const QMetaObject* metaObject_ = nullptr;
    Constructor create_ = nullptr;
};

// Editors of the record form in plain mode.
extern TControlHook PlainCalcControlHook;
extern TControlHook PlainEditHook;
extern TControlHook PlainDateTimeEditHook;
extern TControlHook PlainIntegerEditHook;
extern TControlHook PlainMemoEditHook;
extern TControlHook PlainLookupControlHook;
// Editors of the record form in data-aware mode.
extern TControlHook DBTextHook;
extern TControlHook DBEditHook;
extern TControlHook DBDateTimeEditHook;
extern TControlHook DBIntegerEditHook;
extern TControlHook DBMemoHook;
extern TControlHook DBImageHook;
extern TControlHook DBLookupControlHook;
// Grid editing and printing.
extern TGridEditorHook GridEditorHook;
extern TGridHook PrintGridHook;
extern TGridHook PrintGridRecordHook;
// Query creation: the factory hook first, else a new instance of
// OtherQueryClass, else the platform's query class.
extern TQueryFactoryHook QueryFactoryHook;
extern TDataSetClass OtherQueryClass;
// Units that give fields defaults chain themselves in: each keeps the
// previous entry and calls it before doing its own work.
extern TFieldDefaultsHook FieldDefaultsHook;
// What a unit calls in its initialisation to chain itself in: FieldDefaultsHook
// becomes a routine that runs the entry found there first (when there is
// one) with the same arguments, then own.
void ChainFieldDefaultsHook(TFieldDefaultsHook own);
// Called by every routine that creates and configures a lookup combo.
extern TComboHook LookupComboHook;

// Empties every entry.
void InitializeNuvOther();
void FinalizeNuvOther();

// Names of the assigned entries, in table order.
QStringList AssignedNuvOtherHooks();

} // namespace nuv
