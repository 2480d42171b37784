/*
 * Builds the library grid on the base data grid. The constructor installs the grid's own data
 * link, takes a share of the cell-text bitmap and routes the control's key-down slot through
 * GridKeyDown. The destructor undoes these after announcing its destruction. Lookups is made
 * lazily behind a const getter, so the mutable pointer stays null until a reader, the form filer
 * or a notification needs it. The layout setters go through RelayoutWith, which ends the layout
 * even when the change throws.
 */
#include "library/grid/NuvDbGrid.h"

#include "library/grid/CellTextWriter.h"
#include "library/grid/GridPopupMenus.h"
#include "library/grid/ListTotal.h"
#include "library/grid/LookupsData.h"
#include "library/grid/NuvGridDataLink.h"
#include "library/grid/NuvLookupCol.h"
#include "library/grid/PopupMenuNuvDBGrid.h"
#include "library/popup/NuvPopup.h"
#include "platform/ui/Font.h"

namespace nuv {

TNuvDbGrid::TNuvDbGrid(TComponentCore* owner, QWidget* parent)
    : TDBGrid(owner, parent), totalFont_(new TFont(this)) {
    // With this link, the dataset's open, close, change and scroll events hide the grid's editors,
    // and storing or leaving a record first writes their pending input.
    SetDataLink(new TNuvGridDataLink(this));
    // Paired with the Release in the destructor; each grid holds one reference while it lives.
    TCellTextBitmap::AddRef();
    // The total row starts in a copy of the grid's font; later changes to Font do not reach it.
    totalFont_->Assign(Font());
    // The control's key-down slot is the grid's; the application's handler
    // is OnKeyDown, which the grid's handler calls.
    TControl::SetOnKeyDown([this](QObject* sender, quint16& key, TShiftState shift) {
        GridKeyDown(sender, key, shift);
    });
}

TNuvDbGrid::~TNuvDbGrid() {
    // Owned components going away still find the definitions whole.
    NotifyDestroying();
    // The link reaches back into this grid while it lets go of the data.
    SetDataSource(nullptr);
    // Nulled after deleting so that Lookups() and Notification, which test the pointer, see no
    // collection from here on.
    delete lookups_;
    lookups_ = nullptr;
    TCellTextBitmap::Release();
}

// The first call creates the collection with the item class a descendant chooses through
// GetLookupItemClass.
TNuvLookupCol* TNuvDbGrid::Lookups() const {
    if (!lookups_)
        lookups_ = new TNuvLookupCol(const_cast<TNuvDbGrid*>(this), GetLookupItemClass());
    return lookups_;
}

const QMetaObject* TNuvDbGrid::GetLookupItemClass() const {
    return &TNuvLookupItem::staticMetaObject;
}

// BeginLayout and EndLayout always pair up: on an exception EndLayout runs before the rethrow.
void TNuvDbGrid::RelayoutWith(const std::function<void()>& change) {
    BeginLayout();
    try {
        change();
    } catch (...) {
        EndLayout();
        throw;
    }
    EndLayout();
}

void TNuvDbGrid::SetTotal(bool on) {
    // Setting an equal value returns early, so no relayout is done.
    if (on == total_) return;
    RelayoutWith([&] { total_ = on; });
}

void TNuvDbGrid::SetTotalFont(TFont* font) {
    // Assign copies into the grid's own font object, so the caller keeps ownership of font.
    totalFont_->Assign(font);
    DrawTotal();
}

void TNuvDbGrid::SetTitleAlignment(TAlignment alignment) {
    if (alignment == titleAlignment_) return;
    RelayoutWith([&] { titleAlignment_ = alignment; });
}

void TNuvDbGrid::SetTitleRows(qint16 rows) {
    if (rows == titleRows_) return;
    RelayoutWith([&] { titleRows_ = rows; });
}

void TNuvDbGrid::DefineProperties(TFiler* filer) {
    TDBGrid::DefineProperties(filer);
    // Goes through Lookups(), so reading or writing a form creates the collection.
    DefineLookupsData(*filer, *Lookups());
}

void TNuvDbGrid::Loaded() {
    TDBGrid::Loaded();
    AttachSharedPopupMenu(this, DBGridPopupMenu());
}

void TNuvDbGrid::Notification(TComponentCore* component, TOperation operation) {
    TDBGrid::Notification(component, operation);
    // Only an existing collection is told; a removal never creates one.
    if (operation == opRemove && lookups_) lookups_->SourceRemoved(component);
}

} // namespace nuv
