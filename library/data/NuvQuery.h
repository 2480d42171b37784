#pragma once

#include "library/core/EditData.h"
#include "library/data/NuvDataSetAction.h"
#include "platform/core/Strings.h"
#include "platform/engine/Query.h"

#include <memory>

namespace nuv {

// The library's query: the published metadata of TNuvTable (without
// MasterPost) plus TableName, the physical table the query reads.
//
// The open step calls DataSetOpenHook after the inherited one, then, when
// TableName is set, SortingList is empty and the query is not being
// designed, fills SortingList with the field lists of that table's indexes
// (an empty line for an index on an expression). An error reading the
// indexes propagates and the query stays closed.
class TNuvQuery : public TQuery {
    Q_OBJECT
    Q_PROPERTY(nuv::NuvData::TNuvDataSetActions Actions READ Actions WRITE SetActions)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(nuv::TStrings* SortingList READ SortingList WRITE SetSortingList)
    Q_PROPERTY(QString TableName READ TableName WRITE SetTableName)
    Q_PROPERTY(QString UniqueFields READ UniqueFields WRITE SetUniqueFields)
    Q_PROPERTY(nuv::TOnEditDataEvent OnEditData READ OnEditData WRITE SetOnEditData)
    Q_PROPERTY(nuv::TOnDataSetActionEvent OnAction READ OnAction WRITE SetOnAction)

public:
    Q_INVOKABLE explicit TNuvQuery(TComponentCore* owner = nullptr);
    ~TNuvQuery() override;

    TNuvDataSetActions Actions() const { return actions_; }
    void SetActions(TNuvDataSetActions actions) { actions_ = actions; }
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption) { caption_ = caption; }
    TStrings* SortingList() const { return sortingList_.get(); }
    // Copies the lines and tells the linked controls the dataset changed.
    void SetSortingList(TStrings* lines);
    const QString& TableName() const { return tableName_; }
    void SetTableName(const QString& name) { tableName_ = name; }
    const QString& UniqueFields() const { return uniqueFields_; }
    void SetUniqueFields(const QString& names) { uniqueFields_ = names; }
    TOnEditDataEvent OnEditData() const { return onEditData_; }
    void SetOnEditData(const TOnEditDataEvent& handler) { onEditData_ = handler; }
    TOnDataSetActionEvent OnAction() const { return onAction_; }
    void SetOnAction(const TOnDataSetActionEvent& handler) { onAction_ = handler; }

protected:
    void InternalOpen() override;

private:
    void ReadSortingList();

    TNuvDataSetActions actions_ = DefaultDataSetActions;
    QString caption_;
    std::unique_ptr<TStringList> sortingList_;
    QString tableName_;
    QString uniqueFields_;
    TOnEditDataEvent onEditData_;
    TOnDataSetActionEvent onAction_;
};

} // namespace nuv
