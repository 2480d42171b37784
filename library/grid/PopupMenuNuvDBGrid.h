#pragma once

#include "library/popup/PopupMenuNuvDBControls.h"
#include "platform/dbui/DBGrid.h"

#include <QPointer>

namespace nuv {

class TNuvRecordScrollBox;

// The menu of data grids: in front of the record items it offers the
// fields' visibility and order ("Fields visibility"), printing the grid as
// a table ("Print") and its current record ("Print record"), the switch to
// a one-record form and back ("Grid / One record") and column sizing from
// the data ("Auto size"). It acts on the grid the last preparation found:
// the target control when that is a data grid, or the grid a record form
// stands for.
//
// Nothing it does drops a record being edited: printing and sizing post it
// first (a refused post shows the field's error and stops there, the
// record kept in edit state); the visibility dialog and the mode switch
// write what the editors hold into the record and keep it in edit state.
class TPopupMenuNuvDBGrid : public TPopupMenuNuvDBControls {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TPopupMenuNuvDBGrid(TComponentCore* owner = nullptr);
    static constexpr int OwnItemCount = 6;

    void UpdateItems(QObject* sender, int index) override;

    // The grid the last preparation found, or nullptr.
    TDBGrid* Grid() const { return grid_; }

    TMenuItem* FieldsVisibilityItem() const { return fieldsVisibility_; }
    TMenuItem* PrintItem() const { return print_; }
    TMenuItem* PrintRecordItem() const { return printRecord_; }
    TMenuItem* GridOneRecordItem() const { return gridOneRecord_; }
    TMenuItem* AutoSizeItem() const { return autoSize_; }

protected:
    // Also the grid whose in-place editor has the focus, and the one-record
    // form whose editor has it: those editors have menus of their own.
    TControl* FocusedTarget(TControl* focused) const override;

private:
    // The one-record form the menu was prepared on, or nullptr.
    TNuvRecordScrollBox* RecordForm() const;
    // The form's layout after the fields changed, when the menu was opened
    // on one.
    void RelayoutRecordForm();

    void FieldsVisibilityClick(QObject*);
    void PrintClick(QObject*);
    void PrintRecordClick(QObject*);
    void GridOneRecordClick(QObject*);
    void AutoSizeClick(QObject*);

    QPointer<TDBGrid> grid_;
    TMenuItem *fieldsVisibility_, *print_, *printRecord_, *gridOneRecord_, *autoSize_;
};

} // namespace nuv
