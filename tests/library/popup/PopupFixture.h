#pragma once

#include "library/data/NuvDataSetAction.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "tests/library/support/SourceControl.h"

#include <QLineEdit>
#include <QWidget>

namespace nuv::test {

// A dataset of another class that publishes the library's names: the menus
// find "Actions", "Caption" and "OnAction" by name.
class ActionTable : public TMemTable {
    Q_OBJECT
    Q_PROPERTY(nuv::NuvData::TNuvDataSetActions Actions READ Actions WRITE SetActions)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(nuv::TOnDataSetActionEvent OnAction READ OnAction WRITE SetOnAction)
public:
    TNuvDataSetActions Actions() const { return actions_; }
    void SetActions(TNuvDataSetActions a) { actions_ = a; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c) { caption_ = c; }
    TOnDataSetActionEvent OnAction() const { return onAction_; }
    void SetOnAction(const TOnDataSetActionEvent& h) { onAction_ = h; }

private:
    TNuvDataSetActions actions_ = DefaultDataSetActions;
    QString caption_;
    TOnDataSetActionEvent onAction_;
};

} // namespace nuv::test
