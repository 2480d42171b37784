#pragma once

#include "library/core/EditData.h"
#include "library/data/NuvDataSetAction.h"
#include "platform/core/Strings.h"
#include "platform/engine/Table.h"

#include <memory>

namespace nuv {

// The library's table. The rest of the library finds what it adds by the
// published property names, never by this class, so any dataset publishing
// the same names and types takes part in the same way.
//
// The open step calls DataSetOpenHook after the inherited one. Inserting
// into a detail table first posts a master record that is still being
// inserted (MasterPost) and is refused silently (EAbort) while the master
// has no records.
class TNuvTable : public TTable {
    Q_OBJECT
    Q_PROPERTY(nuv::NuvData::TNuvDataSetActions Actions READ Actions WRITE SetActions)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool MasterPost READ MasterPost WRITE SetMasterPost)
    Q_PROPERTY(nuv::TStrings* SortingList READ SortingList WRITE SetSortingList)
    Q_PROPERTY(QString UniqueFields READ UniqueFields WRITE SetUniqueFields)
    Q_PROPERTY(nuv::TOnEditDataEvent OnEditData READ OnEditData WRITE SetOnEditData)
    Q_PROPERTY(nuv::TOnDataSetActionEvent OnAction READ OnAction WRITE SetOnAction)

public:
    Q_INVOKABLE explicit TNuvTable(TComponentCore* owner = nullptr);
    ~TNuvTable() override;

    // The record operations the menus may offer; default 255.
    TNuvDataSetActions Actions() const { return actions_; }
    void SetActions(TNuvDataSetActions actions) { actions_ = actions; }
    // The dataset's title for people.
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption) { caption_ = caption; }
    // Post a master record still being inserted before inserting a detail.
    bool MasterPost() const { return masterPost_; }
    void SetMasterPost(bool on) { masterPost_ = on; }
    // Possible sort orders, one ";"-list of fields a line.
    TStrings* SortingList() const { return sortingList_.get(); }
    // Copies the lines and tells the linked controls the dataset changed.
    void SetSortingList(TStrings* lines);
    // ";"-list of the fields whose values identify a record.
    const QString& UniqueFields() const { return uniqueFields_; }
    void SetUniqueFields(const QString& names) { uniqueFields_ = names; }
    TOnEditDataEvent OnEditData() const { return onEditData_; }
    void SetOnEditData(const TOnEditDataEvent& handler) { onEditData_ = handler; }
    TOnDataSetActionEvent OnAction() const { return onAction_; }
    void SetOnAction(const TOnDataSetActionEvent& handler) { onAction_ = handler; }

protected:
    void InternalOpen() override;
    void DoBeforeInsert() override;

private:
    TNuvDataSetActions actions_ = DefaultDataSetActions;
    QString caption_;
    bool masterPost_ = false;
    std::unique_ptr<TStringList> sortingList_;
    QString uniqueFields_;
    TOnEditDataEvent onEditData_;
    TOnDataSetActionEvent onAction_;
};

} // namespace nuv
