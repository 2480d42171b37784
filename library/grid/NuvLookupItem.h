#pragma once

#include "library/core/EditData.h"
#include "library/lookup/NuvLookTypes.h"
#include "platform/core/Collection.h"
#include "platform/ui/Colors.h"

#include <QList>
#include <memory>

namespace nuv {

class TComponentCore;
class TDataSet;
class TDataSource;
class TField;
class TNuvLookupItemLink;

// One lookup definition of a grid: the grid field it applies to (DataField)
// is shown and edited as a lookup on the list dataset behind ListSource,
// with the settings a lookup field carries itself. Published properties are
// streamed in declaration order; ListFieldIndex has no stored default.
class TNuvLookupItem : public TCollectionItem {
    Q_OBJECT
    Q_MOC_INCLUDE("platform/db/DataSource.h")
    Q_CLASSINFO("StoredAlways", "ListFieldIndex")
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(nuv::TDataSource* ListSource READ ListSource WRITE SetListSource)
    Q_PROPERTY(QString KeyField READ KeyField WRITE SetKeyField)
    Q_PROPERTY(QString ResultFields READ ResultFields WRITE SetResultFields)
    Q_PROPERTY(bool HeadLine READ HeadLine WRITE SetHeadLine)
    Q_PROPERTY(int HeadColor READ HeadColor WRITE SetHeadColor)
    Q_PROPERTY(qint16 HeadLineCount READ HeadLineCount WRITE SetHeadLineCount)
    Q_PROPERTY(QString FilterField READ FilterField WRITE SetFilterField)
    Q_PROPERTY(QString LevelUp READ LevelUp WRITE SetLevelUp)
    Q_PROPERTY(QString LevelDown READ LevelDown WRITE SetLevelDown)
    Q_PROPERTY(QString FilterKey READ FilterKey WRITE SetFilterKey)
    Q_PROPERTY(int ListFieldIndex READ ListFieldIndex WRITE SetListFieldIndex)
    Q_PROPERTY(nuv::NuvLook::TNuvLookFieldOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(nuv::TOnEditDataEvent OnEditData READ OnEditData WRITE SetOnEditData)
    Q_PROPERTY(nuv::TOnFieldFilterEvent OnFilter READ OnFilter WRITE SetOnFilter)
    Q_PROPERTY(nuv::TOnFieldSetEditEvent SetEditValue READ SetEditValue WRITE SetSetEditValue)

public:
    Q_INVOKABLE explicit TNuvLookupItem(nuv::TCollection* collection);
    ~TNuvLookupItem() override;

    // Matched against the grid's field names without regard to case.
    const QString& DataField() const { return dataField_; }
    void SetDataField(const QString& name) { dataField_ = name; }
    TDataSource* ListSource() const;
    // Registers the grid for the source's removal, then links the source;
    // the result field list follows. Raises what rebuilding the list raises
    // (the source stays set, the list empty).
    void SetListSource(TDataSource* source);
    // Both store the value, then rebuild the result field list, which raises
    // "Grid: Field 'names' not found" (the whole ResultFields) for a name the
    // open list dataset lacks; the value stays, the list is empty.
    const QString& KeyField() const { return keyField_; }
    void SetKeyField(const QString& name);
    const QString& ResultFields() const { return resultFields_; }
    void SetResultFields(const QString& names);
    bool HeadLine() const { return headLine_; }
    void SetHeadLine(bool on) { headLine_ = on; }
    TColor HeadColor() const { return headColor_; }
    void SetHeadColor(TColor color) { headColor_ = color; }
    qint16 HeadLineCount() const { return headLineCount_; }
    void SetHeadLineCount(qint16 count) { headLineCount_ = count; }
    const QString& FilterField() const { return filterField_; }
    void SetFilterField(const QString& names) { filterField_ = names; }
    const QString& LevelUp() const { return levelUp_; }
    void SetLevelUp(const QString& name) { levelUp_ = name; }
    const QString& LevelDown() const { return levelDown_; }
    void SetLevelDown(const QString& name) { levelDown_ = name; }
    const QString& FilterKey() const { return filterKey_; }
    void SetFilterKey(const QString& names) { filterKey_ = names; }
    // The search column among the result fields. An index past the last
    // result field (counted by the ";" in ResultFields) is stored as 0;
    // values below 0 are kept.
    int ListFieldIndex() const { return listFieldIndex_; }
    void SetListFieldIndex(int index);
    TNuvLookFieldOptions Options() const { return options_; }
    void SetOptions(TNuvLookFieldOptions options) { options_ = options; }
    TOnEditDataEvent OnEditData() const { return onEditData_; }
    void SetOnEditData(const TOnEditDataEvent& handler) { onEditData_ = handler; }
    TOnFieldFilterEvent OnFilter() const { return onFilter_; }
    void SetOnFilter(const TOnFieldFilterEvent& handler) { onFilter_ = handler; }
    TOnFieldSetEditEvent SetEditValue() const { return setEditValue_; }
    void SetSetEditValue(const TOnFieldSetEditEvent& handler) { setEditValue_ = handler; }

    // The list dataset's fields named by ResultFields (the key field when it
    // names none), in that order; empty while the list dataset is closed or
    // KeyField is empty.
    const QList<TField*>& ResultFieldList() const { return resultFieldList_; }
    TNuvLookupItemLink* DataLink() const { return link_.get(); }
    // The list dataset, whether open or not; null without a source.
    TDataSet* ListDataSet() const;
    // The grid of the collection this item belongs to, or null.
    TComponentCore* Grid() const;
    // DataField, or the class name while it is empty.
    QString DisplayName() const override;

    // Empties the result field list and fills it again from the open list
    // dataset (see ResultFieldList).
    void UpdateResultFields();

private:
    [[noreturn]] void FieldNotFound() const;

    QString dataField_;
    QString keyField_;
    QString resultFields_;
    bool headLine_ = true;
    TColor headColor_ = 0x00A6CAF0;
    qint16 headLineCount_ = 1;
    QString filterField_;
    QString levelUp_;
    QString levelDown_;
    QString filterKey_;
    int listFieldIndex_ = 0;
    TNuvLookFieldOptions options_ = DefaultLookFieldOptions;
    TOnEditDataEvent onEditData_;
    TOnFieldFilterEvent onFilter_;
    TOnFieldSetEditEvent setEditValue_;
    std::unique_ptr<TNuvLookupItemLink> link_;
    QList<TField*> resultFieldList_;
};

} // namespace nuv
