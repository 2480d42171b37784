/*
 * Adds grid commands to the data-control popup menu: field visibility, printing the table or the
 * current record, a one-record form and auto-sizing. UpdateItems resolves grid_ from the menu's
 * target, using the grid a record form shows, and enables items from the dataset and grid options.
 * The click handlers then act on that grid_. A TNuvDbGrid prints directly, while other grids print
 * only through the application's hooks. GridOneRecordClick switches between a grid and a
 * TNuvRecordScrollBox and deletes the form once its layout is no longer active.
 */
#include "library/grid/PopupMenuNuvDBGrid.h"

#include "library/core/NuvApp.h"
#include "library/core/NuvConst.h"
#include "library/core/NuvOther.h"
#include "library/grid/GridAutoSize.h"
#include "library/grid/GridFieldsVisibility.h"
#include "library/grid/NuvGrid.h"
#include "library/print/NuvPrintConsts.h"
#include "library/record/NuvRecordScrollBox.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"

namespace nuv {

namespace {

TDataSet* ActiveDataSet(TDBGrid* grid) {
    TDataSource* source = grid ? grid->DataSource() : nullptr;
    TDataSet* dataSet = source ? source->DataSet() : nullptr;
    // A missing grid, source or dataset, or a closed dataset, all give null, so callers test a
    // single pointer.
    return dataSet && dataSet->Active() ? dataSet : nullptr;
}

bool Empty(TDataSet* dataSet) {
    // Bof and Eof together mean the dataset has no record.
    return dataSet->Bof() && dataSet->Eof();
}

// Printing reads the stored records, so the one being edited is stored
// first; a refused post raises the field's error and nothing is printed.
void PostPendingEdit(TDBGrid* grid) {
    if (TDataSet* dataSet = ActiveDataSet(grid)) dataSet->CheckBrowseMode();
}

// Another data grid prints only through the application's hook.
void PrintThroughHook(const TGridHook& hook, TDBGrid* grid, const char* message) {
    TDataSet* dataSet = ActiveDataSet(grid);
    // Nothing is printed without a hook or a record. An exception from the hook is replaced by the
    // given message and is not passed on.
    if (!hook || !dataSet || Empty(dataSet)) return;
    try {
        hook(grid);
    } catch (...) {
        NuvApp()->ShowMessage(message);
    }
}

} // namespace

TPopupMenuNuvDBGrid::TPopupMenuNuvDBGrid(TComponentCore* owner) : TPopupMenuNuvDBControls(owner) {
    // Six items of its own are added, numbered 0 to 5; the last is a separator with no handler.
    fieldsVisibility_ =
        AddItem(0, SFieldsVisibility, 0, [this](QObject* s) { FieldsVisibilityClick(s); });
    print_ = AddItem(1, SPrint, 0, [this](QObject* s) { PrintClick(s); });
    printRecord_ = AddItem(2, SPrintRecord, 0, [this](QObject* s) { PrintRecordClick(s); });
    gridOneRecord_ = AddItem(3, SGridOneRecord, 0, [this](QObject* s) { GridOneRecordClick(s); });
    autoSize_ = AddItem(4, SAutoSize, 0, [this](QObject* s) { AutoSizeClick(s); });
    AddItem(5, "-", 0, {});
}

TControl* TPopupMenuNuvDBGrid::FocusedTarget(TControl* focused) const {
    // The base class's choice comes first. Otherwise, a control owned by a grid using this menu
    // resolves to that grid, and a control inside a record form using this menu resolves to that
    // form.
    if (TControl* own = TPopupMenuNuvDBControls::FocusedTarget(focused)) return own;
    if (auto* grid = dynamic_cast<TDBGrid*>(focused->Owner()); grid && grid->PopupMenu() == this)
        return grid;
    for (QWidget* w = focused->parentWidget(); w; w = w->parentWidget())
        if (auto* form = qobject_cast<TNuvRecordScrollBox*>(w); form && form->PopupMenu() == this)
            return form;
    return nullptr;
}

TNuvRecordScrollBox* TPopupMenuNuvDBGrid::RecordForm() const {
    return qobject_cast<TNuvRecordScrollBox*>(Target());
}

void TPopupMenuNuvDBGrid::UpdateItems(QObject* sender, int index) {
    // The base class receives the index shifted past this menu's own items.
    TPopupMenuNuvDBControls::UpdateItems(sender, index + OwnItemCount);
    grid_ = qobject_cast<TDBGrid*>(Target());
    if (TNuvRecordScrollBox* form = RecordForm()) grid_ = form->Grid();
    TDataSet* dataSet = ActiveDataSet(grid_);
    // With no open dataset, every item keeps the enabled state it had last time.
    if (!dataSet) return;
    // Field visibility needs dgColumnResize; on a TNuvDbGrid it also needs dgVisibility.
    fieldsVisibility_->SetEnabled(grid_->Options().testFlag(dgColumnResize));
    const bool empty = Empty(dataSet);
    if (auto* nuvGrid = qobject_cast<TNuvDbGrid*>(grid_)) {
        if (!nuvGrid->Options2().testFlag(dgVisibility)) fieldsVisibility_->SetEnabled(false);
        print_->SetEnabled(!empty);
        printRecord_->SetEnabled(!empty);
        gridOneRecord_->SetEnabled(nuvGrid->Options2().testFlag(dgOneRecord));
    } else {
        // For other grids, each print item also needs its hook to be set.
        print_->SetEnabled(!empty && bool(PrintGridHook));
        printRecord_->SetEnabled(!empty && bool(PrintGridRecordHook));
        gridOneRecord_->SetEnabled(true);
    }
    autoSize_->SetEnabled(true);
}

void TPopupMenuNuvDBGrid::RelayoutRecordForm() {
    if (TNuvRecordScrollBox* form = RecordForm()) form->Relayout(true);
}

void TPopupMenuNuvDBGrid::FieldsVisibilityClick(QObject*) {
    auto* grid = qobject_cast<TNuvDbGrid*>(grid_);
    if (!grid) return;
    EditFieldsVisibility(grid);
    // When the target is a record form, it lays itself out again for the changed columns.
    RelayoutRecordForm();
}

void TPopupMenuNuvDBGrid::PrintClick(QObject*) {
    if (!grid_) return;
    // Posting comes before either print path, so a refused post stops the print with the field's
    // error.
    PostPendingEdit(grid_);
    if (auto* grid = qobject_cast<TNuvDbGrid*>(grid_))
        PrintGridTable(grid);
    else
        PrintThroughHook(PrintGridHook, grid_, SErrorPrintingTable);
}

void TPopupMenuNuvDBGrid::PrintRecordClick(QObject*) {
    if (!grid_) return;
    PostPendingEdit(grid_);
    if (qobject_cast<TNuvDbGrid*>(grid_))
        PrintGridRecord(grid_);
    else
        PrintThroughHook(PrintGridRecordHook, grid_, SErrorPrintingRecord);
}

void TPopupMenuNuvDBGrid::GridOneRecordClick(QObject*) {
    if (TNuvRecordScrollBox* form = RecordForm()) {
        // A record that refuses what the form's editors hold keeps the form
        // (the error was shown), or the typed values would go with it.
        struct Free {
            TNuvRecordScrollBox* form;
            // This runs whether ToggleGridMode returns or throws, and deletes the form only when
            // its layout is no longer active.
            ~Free() {
                if (!form->LayoutActive()) delete form;
            }
        } free{form};
        form->ToggleGridMode();
        return;
    }
    TDBGrid* grid = qobject_cast<TDBGrid*>(Target());
    if (!grid) return;
    // The new form belongs to the grid's owner and uses this menu, so later clicks on it take the
    // branch above.
    auto* form = new TNuvRecordScrollBox(grid->Owner());
    form->AssignGrid(grid);
    form->SetPopupMenu(this);
    form->ToggleGridMode();
    // The grid kept its place: the form has no reason to exist.
    if (!form->LayoutActive()) delete form;
}

void TPopupMenuNuvDBGrid::AutoSizeClick(QObject*) {
    if (!grid_) return;
    // grid_ is the grid resolved by the last UpdateItems call.
    AutoSizeFields(grid_);
    RelayoutRecordForm();
}

} // namespace nuv
