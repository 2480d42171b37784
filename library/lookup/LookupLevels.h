#pragma once

#include "platform/core/Collection.h"

#include <QPointer>

namespace nuv {

class TComponentCore;
class TDataSet;
class TFiler;

// One upper level of a multilevel lookup: a dataset, the field(s) of it
// filtered on the key chosen at the level above, its key field and the
// fields shown for it.
class TNuvLookupLevelItem : public TCollectionItem {
    Q_OBJECT
    Q_MOC_INCLUDE("platform/db/DataSet.h")
    Q_PROPERTY(nuv::TDataSet* DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(QString FilterField READ FilterField WRITE SetFilterField)
    Q_PROPERTY(QString KeyField READ KeyField WRITE SetKeyField)
    Q_PROPERTY(QString ResultFields READ ResultFields WRITE SetResultFields)
public:
    Q_INVOKABLE explicit TNuvLookupLevelItem(nuv::TCollection* collection);

    TDataSet* DataSet() const { return dataSet_; }
    // The owner of the collection (a lookup field or combo) is told when
    // the dataset is removed.
    void SetDataSet(TDataSet* dataSet);
    const QString& FilterField() const { return filterField_; }
    void SetFilterField(const QString& names) { filterField_ = names; }
    const QString& KeyField() const { return keyField_; }
    void SetKeyField(const QString& name) { keyField_ = name; }
    const QString& ResultFields() const { return resultFields_; }
    void SetResultFields(const QString& names) { resultFields_ = names; }

    // From another level item: the four values; anything else as the base.
    void Assign(TPersistentCore* source) override;

private:
    TComponentCore* OwnerComponent() const;

    TDataSet* dataSet_ = nullptr;
    QString filterField_;
    QString keyField_;
    QString resultFields_;
};

// The upper levels of a multilevel lookup, from the top level (index 0)
// down; the lookup dataset of the owning field or combo is the bottom level
// below the last item. An index at or beyond Count() yields no dataset or
// an empty text.
class TNuvLookupLevelCol : public TCollection {
    Q_OBJECT
public:
    explicit TNuvLookupLevelCol(TPersistentCore* owner);

    TNuvLookupLevelItem* Level(int index) const;
    TDataSet* DataSet(int index) const;
    // Does nothing for an index beyond the levels.
    void SetDataSet(int index, TDataSet* dataSet);
    QString FilterField(int index) const;
    QString KeyField(int index) const;
    QString ResultFields(int index) const;

    // Called by the owner's removal notification: levels on dataset lose it.
    void DataSetRemoved(TComponentCore* dataSet);
    // Moves the items of other to this collection, replacing its own.
    void TakeItems(TNuvLookupLevelCol& other);
};

// Defines the custom property "LookupLevelsData" of the levels' owner (a
// lookup field or combo): written only when there is a level; read aside
// first, so a damaged stream leaves the levels as they were.
void DefineLookupLevelsData(TFiler* filer, TNuvLookupLevelCol* levels);

} // namespace nuv
