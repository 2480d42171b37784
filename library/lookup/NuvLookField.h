#pragma once

#include "library/core/EditData.h"
#include "library/lookup/LookupSlots.h"
#include "library/lookup/NuvLookTypes.h"
#include "platform/db/StringField.h"
#include "platform/ui/Colors.h"

#include <memory>

namespace nuv {

class TNuvLookupLevelCol;

// A lookup field that carries everything the lookup controls need: several
// result columns (one the value, one the default search column), further
// stored columns, levels, trees and filters, and the controls' settings.
// With StoreLookupData every looked-up column is kept in the record when the
// record is calculated, so reading any of them never touches the lookup
// dataset again. Assigning a text is ignored: texts become keys in the
// controls. Of data kind it is a plain string field.
class TNuvLookField : public TStringField {
    Q_OBJECT
    Q_PROPERTY(QString LookupResultField READ LookupResultField WRITE SetLookupResultField)
    Q_PROPERTY(int ListFieldIndex READ ListFieldIndex WRITE SetListFieldIndex)
    Q_PROPERTY(nuv::TNuvLookupLevelCol* LookupLevels READ LookupLevels STORED false)
    Q_PROPERTY(QString LookupFilterField READ LookupFilterField WRITE SetLookupFilterField)
    Q_PROPERTY(QString LookupLevelUp READ LookupLevelUp WRITE SetLookupLevelUp)
    Q_PROPERTY(QString LookupFilterKey READ LookupFilterKey WRITE SetLookupFilterKey)
    Q_PROPERTY(QString LookupLevelDown READ LookupLevelDown WRITE SetLookupLevelDown)
    Q_PROPERTY(QString LookupAddFields READ LookupAddFields WRITE SetLookupAddFields)
    Q_PROPERTY(QString LookupGridFields READ LookupGridFields WRITE SetLookupGridFields)
    Q_PROPERTY(qint16 LookupResultIndex READ LookupResultIndex WRITE SetLookupResultIndex)
    Q_PROPERTY(bool HeadLine READ HeadLine WRITE SetHeadLine)
    Q_PROPERTY(int HeadColor READ HeadColor WRITE SetHeadColor)
    Q_PROPERTY(nuv::NuvLook::TNuvLookFieldOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(nuv::TOnEditDataEvent OnEditData READ OnEditData WRITE SetOnEditData)
    Q_PROPERTY(nuv::TOnFieldFilterEvent OnFilter READ OnFilter WRITE SetOnFilter)
    Q_PROPERTY(nuv::TOnFieldSetEditEvent SetEditValue READ SetEditValue WRITE SetSetEditValue)
    Q_PROPERTY(bool OnlyEqualInFilter READ OnlyEqualInFilter WRITE SetOnlyEqualInFilter)
    Q_PROPERTY(nuv::NuvLook::TNuvSearchLimitList SearchLimitList READ SearchLimitList WRITE
                   SetSearchLimitList)
    Q_PROPERTY(bool StoreLookupData READ StoreLookupData WRITE SetStoreLookupData)

public:
    Q_INVOKABLE explicit TNuvLookField(TComponentCore* owner = nullptr);
    ~TNuvLookField() override;

    // The full text as set; the dataset meanwhile works with what opening
    // needs (the first name while opening, AllLookupFieldNames when open).
    QString LookupResultField() const override { return lookupResultText_; }
    void SetLookupResultField(const QString& names) override;
    int ListFieldIndex() const { return listFieldIndex_; }
    void SetListFieldIndex(int index) { listFieldIndex_ = index; }
    TNuvLookupLevelCol* LookupLevels() const { return levels_.get(); }
    const QString& LookupFilterField() const { return lookupFilterField_; }
    void SetLookupFilterField(const QString& names) { lookupFilterField_ = names; }
    const QString& LookupLevelUp() const { return lookupLevelUp_; }
    void SetLookupLevelUp(const QString& name) { lookupLevelUp_ = name; }
    const QString& LookupFilterKey() const { return lookupFilterKey_; }
    void SetLookupFilterKey(const QString& names) { lookupFilterKey_ = names; }
    const QString& LookupLevelDown() const { return lookupLevelDown_; }
    void SetLookupLevelDown(const QString& name) { lookupLevelDown_ = name; }
    // The next three raise "Cannot perform this operation on an open
    // dataset" while the dataset is open, keeping the value.
    const QString& LookupAddFields() const { return lookupAddFields_; }
    void SetLookupAddFields(const QString& names);
    const QString& LookupGridFields() const { return lookupGridFields_; }
    void SetLookupGridFields(const QString& names);
    bool StoreLookupData() const { return storeLookupData_; }
    void SetStoreLookupData(bool on);
    qint16 LookupResultIndex() const { return lookupResultIndex_; }
    void SetLookupResultIndex(qint16 index) { lookupResultIndex_ = index; }
    bool HeadLine() const { return headLine_; }
    void SetHeadLine(bool on) { headLine_ = on; }
    TColor HeadColor() const { return headColor_; }
    void SetHeadColor(TColor color) { headColor_ = color; }
    TNuvLookFieldOptions Options() const { return options_; }
    void SetOptions(TNuvLookFieldOptions options) { options_ = options; }
    TOnEditDataEvent OnEditData() const { return onEditData_; }
    void SetOnEditData(const TOnEditDataEvent& handler) { onEditData_ = handler; }
    TOnFieldFilterEvent OnFilter() const { return onFilter_; }
    void SetOnFilter(const TOnFieldFilterEvent& handler) { onFilter_ = handler; }
    TOnFieldSetEditEvent SetEditValue() const { return setEditValue_; }
    void SetSetEditValue(const TOnFieldSetEditEvent& handler) { setEditValue_ = handler; }
    bool OnlyEqualInFilter() const { return onlyEqualInFilter_; }
    void SetOnlyEqualInFilter(bool on) { onlyEqualInFilter_ = on; }
    TNuvSearchLimitList SearchLimitList() const { return searchLimitList_; }
    void SetSearchLimitList(TNuvSearchLimitList limit) { searchLimitList_ = limit; }

    // Run-time members the lookup controls read. Each builds the lists
    // first when they are empty.
    int ResultFieldCount();
    const QList<TField*>& LookupFieldList();
    const QList<TField*>& GridFieldList();
    // Lookup entry index (nullptr beyond the list).
    TField* LookupField(int index);
    // The entry the next reads of value and text take; -1: none selected.
    int CurrentResultIndex() const { return currentResultIndex_; }
    void SetCurrentResultIndex(int index) { currentResultIndex_ = index; }
    // LookupResultField, then LookupAddFields, then the grid fields not
    // already named, ";"-separated.
    QString AllLookupFieldNames() const;
    // The texts of the named entries, blank-separated; other names skipped
    // (all of them when the lists cannot be built now).
    QString LookupFieldsText(const QString& names);
    // Raises the platform's field-not-found error for a name the lookup
    // dataset lacks; the lists are then empty.
    void BuildLookupFieldLists();
    // After the dataset opened: the dataset looks up every entry from now
    // on, and the lookup list is filled (LookupCache) or the definition
    // checked, levels included.
    void PrepareAfterOpen();

protected:
    void DefineProperties(TFiler* filer) override;
    void Notification(TComponentCore* component, TOperation operation) override;
    QString GetAsString() override;
    QVariant GetAsVariant() override;
    int GetDataSize() override;
    bool GetIsNull() override;
    void GetText(QString& text, bool displayText) override;
    void SetAsStringValue(const QString& value) override;
    void SetAsVariantValue(const QVariant& value) override;
    QByteArray PrepareLookupValue(const QVariant& value) override;
    void SetLookupValue(const QVariant& value, QByteArrayView prepared) override;

private:
    // The names set for the dataset, without the open-dataset check.
    QString ResultSetting() const { return TField::LookupResultField(); }
    void PrepareForOpening();
    void CheckLookupInfo();
    void FillLookupList();
    // Entry index for reading: nullptr when the lists cannot be built now
    // (their errors surface when the dataset opens).
    TField* Entry(int index);
    // Zeroes size bytes of data and writes value's entries (an array: one
    // per entry) into their slots.
    void WriteSlots(char* data, int size, const QVariant& value) const;
    // The value of entry index of the active record.
    QVariant EntryValue(int index);
    // The text of the result fields joined by blanks.
    QString ResultFieldsText();
    QString EntryText(int index);

    QString lookupResultText_;
    int listFieldIndex_ = 0;
    std::unique_ptr<TNuvLookupLevelCol> levels_;
    QString lookupFilterField_;
    QString lookupLevelUp_;
    QString lookupFilterKey_;
    QString lookupLevelDown_;
    QString lookupAddFields_;
    QString lookupGridFields_;
    qint16 lookupResultIndex_ = 0;
    bool headLine_ = true;
    TColor headColor_ = 0x00A6CAF0;
    TNuvLookFieldOptions options_ = DefaultLookFieldOptions;
    TOnEditDataEvent onEditData_;
    TOnFieldFilterEvent onFilter_;
    TOnFieldSetEditEvent setEditValue_;
    bool onlyEqualInFilter_ = false;
    TNuvSearchLimitList searchLimitList_ = slNone;
    bool storeLookupData_ = true;

    int resultFieldCount_ = 0;
    QList<TField*> lookupFieldList_;
    QList<TField*> gridFieldList_;
    TLookupSlotLayout slots_;
    int currentResultIndex_ = -1;
    bool savedLookupCache_ = false;
};

} // namespace nuv
