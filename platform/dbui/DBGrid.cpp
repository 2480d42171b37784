// The data grid: binding, options, selection, streaming, and what its data
// link reports.
#include "platform/dbui/DBGrid.h"

#include "platform/core/Filer.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/dbui/DBControlLink.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Font.h"
#include "platform/ui/InplaceEdit.h"

#include <QApplication>
#include <QScrollBar>

namespace nuv {

// link_ is made first, so everything later in the constructor can reach the link.
TDBGrid::TDBGrid(TComponentCore* owner, QWidget* parent)
    : TCustomGrid(owner, parent), link_(std::make_unique<TGridDataLink>(this)),
      columns_(new TDBGridColumns(this)), titleFont_(new TFont(this)),
      options_(DefaultDBGridOptions) {
    // The bookmark list asks for the dataset through ActiveDataSet, which is nullptr while the
    // link is inactive, and repaints the grid when it changes.
    selectedRows_ = std::make_unique<TBookmarkList>([this] { return ActiveDataSet(); },
                                                    [this] { Invalidate(); });
    // The title font starts as a copy of Font; any later change to it reruns the layout.
    titleFont_->Assign(Font());
    titleFont_->SetOnChange([this](QObject*) { LayoutChanged(); });
    SetColor(clWindow);
    // The focus leaving the grid and its editor for another control of the
    // window (not the window losing the activation).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Inside means the grid itself or any descendant, such as its in-place editor.
        auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
        // A null new focus, as when the window loses activation, is ignored, and so is a move
        // between the grid and its children.
        if (inside(old) && now && !inside(now)) RunGuarded(this, [this] { FocusLeft(); });
    });
    // A thumb let go positions the dataset once; dragging it reads nothing.
    connect(VertScrollBar(), &QAbstractSlider::sliderReleased, this, [this] {
        // Only the released thumb's position reaches VerticalScroll, as scPosition.
        RunGuarded(this, [this] { VerticalScroll(scPosition, VertScrollBar()->sliderPosition()); });
    });
    // The options are mapped onto the base before the first layout.
    ApplyGridOptions();
    InternalLayout();
}

TDBGrid::~TDBGrid() {
    NotifyDestroying();
    // The focusChanged connection is cut first, so its lambda cannot run while the grid is torn
    // down.
    disconnect(qApp, nullptr, this, nullptr);
    // The link is detached before the columns are deleted.
    link_->SetDataSource(nullptr);
    delete columns_;
    columns_ = nullptr;
}

TDataSet* TDBGrid::ActiveDataSet() const {
    // link_ is checked too, since it is a pointer that may be empty.
    return link_ && link_->Active() ? link_->DataSet() : nullptr;
}

// --- Binding -----------------------------------------------------------------

TDataSource* TDBGrid::DataSource() const {
    return link_->DataSource();
}

void TDBGrid::SetDataSource(TDataSource* source) {
    // Rebinding the same source returns before LinkActiveChanged, so nothing is rebuilt.
    if (source == link_->DataSource()) return;
    BindDataSource(this, *link_, source);
    // Another open dataset leaves the link active: its columns and window
    // are made again all the same.
    LinkActiveChanged();
}

void TDBGrid::SetDataLink(TGridDataLink* link) {
    if (!link || link == link_.get()) return;
    TDataSource* source = link_->DataSource();
    // The buffer count is read before the old link is detached, then given to the new one.
    const int buffers = link_->BufferCount();
    link_->SetDataSource(nullptr);
    // The grid takes ownership of link; reset deletes the old one.
    link_.reset(link);
    link_->SetBufferCount(buffers);
    link_->SetDataSource(source);
    LinkActiveChanged();
}

void TDBGrid::SetColumns(TDBGridColumns* columns) {
    if (!columns || columns == columns_) return;
    BeginLayout();
    try {
        // The columns are marked customised before the copy.
        columns_->SetState(csCustomized);
        columns_->Assign(columns);
    } catch (...) {
        // EndLayout on failure keeps the layout lock balanced before rethrowing.
        EndLayout();
        throw;
    }
    EndLayout();
}

void TDBGrid::Notification(TComponentCore* component, TOperation operation) {
    TCustomGrid::Notification(component, operation);
    if (link_) ForgetRemovedDataSource(*link_, component, operation);
}

void TDBGrid::Loaded() {
    TCustomGrid::Loaded();
    // The layout is run again once loading is finished.
    LayoutChanged();
}

// --- Options -------------------------------------------------------------------

void TDBGrid::SetOptions(TDBGridOptions options) {
    // A selected row has no cell to edit.
    if (options.testFlag(dgRowSelect)) options &= ~TDBGridOptions(dgEditing | dgAlwaysShowEditor);
    // The comparison is made after dgRowSelect has stripped the editing flags.
    if (options == options_) return;
    // Turning multi-select off drops any selected rows.
    if (!options.testFlag(dgMultiSelect)) selectedRows_->Clear();
    options_ = options;
    ApplyGridOptions();
    LayoutChanged();
}

void TDBGrid::SetOptionsWithoutLayout(TDBGridOptions options) {
    options_ = options;
}

void TDBGrid::ApplyGridOptions() {
    // Only goThumbTracking is kept from the base's options; every other flag is rebuilt from
    // options_.
    TGridOptions grid = TCustomGrid::Options() & goThumbTracking;
    if (options_.testFlag(dgColLines)) grid |= TGridOptions(goFixedVertLine | goVertLine);
    if (options_.testFlag(dgRowLines)) grid |= TGridOptions(goFixedHorzLine | goHorzLine);
    if (options_.testFlag(dgColumnResize)) grid |= TGridOptions(goColSizing | goColMoving);
    if (options_.testFlag(dgTabs)) grid |= goTabs;
    if (options_.testFlag(dgRowSelect)) grid |= goRowSelect;
    if (options_.testFlag(dgEditing)) grid |= goEditing;
    if (options_.testFlag(dgAlwaysShowEditor)) grid |= goAlwaysShowEditor;
    TCustomGrid::SetOptions(grid);
}

void TDBGrid::SetReadOnly(bool readOnly) {
    if (readOnly == readOnly_) return;
    readOnly_ = readOnly;
    // Going read-only hides an open editor, unless dgAlwaysShowEditor keeps it shown.
    if (readOnly && EditorMode() && !options_.testFlag(dgAlwaysShowEditor)) HideEditor();
    LayoutChanged();
}

void TDBGrid::SetTitleFont(TFont* font) {
    if (font) titleFont_->Assign(font);
}

void TDBGrid::FontChanged() {
    TCustomGrid::FontChanged();
    LayoutChanged();
}

void TDBGrid::ColorChanged() {
    TCustomGrid::ColorChanged();
    Invalidate();
}

// --- Selection -----------------------------------------------------------------

int TDBGrid::SelectedIndex() const {
    // With the indicator, Col 3 is data column 2 and Col 0 gives -1.
    return Col() - IndicatorOffset();
}

void TDBGrid::SetSelectedIndex(int index) {
    const int col = index + IndicatorOffset();
    // A negative index, a column past the last, or the current one does nothing.
    if (index < 0 || col >= ColCount() || col == Col()) return;
    const int oldCol = Col();
    MoveColRow(col, Row(), true, true);
    // ColEnter is raised only when MoveColRow actually changed Col.
    RaiseColEnterIfMoved(oldCol);
}

TField* TDBGrid::SelectedField() const {
    const int index = SelectedIndex();
    // The indicator column (index -1) and columns past the last give nullptr.
    if (index < 0 || index >= columns_->Count()) return nullptr;
    return columns_->Items(index)->Field();
}

void TDBGrid::SetSelectedField(TField* field) {
    if (!field) return;
    // The first matching column wins.
    for (int i = 0; i < columns_->Count(); ++i) {
        if (columns_->Items(i)->Field() == field) {
            SetSelectedIndex(i);
            return;
        }
    }
}

bool TDBGrid::SelectCell(int col, int row) {
    // Rows follow the dataset; only a column can be chosen here.
    if (row != Row() && !followingDataSet_) return false;
    // ColExit is raised before the base decides, even if it then refuses the cell.
    if (col != Col()) ColExit();
    return TCustomGrid::SelectCell(col, row);
}

void TDBGrid::RaiseColEnterIfMoved(int oldCol) {
    if (Col() != oldCol) ColEnter();
}

void TDBGrid::ColEnter() {
    if (onColEnter_) onColEnter_(this);
}

void TDBGrid::ColExit() {
    if (onColExit_) onColExit_(this);
}

void TDBGrid::CellClick(TColumn* column) {
    if (onCellClick_) onCellClick_(column);
}

void TDBGrid::TitleClick(TColumn* column) {
    if (onTitleClick_) onTitleClick_(column);
}

void TDBGrid::EditButtonClick() {
    if (onEditButtonClick_) onEditButtonClick_(this);
}

// --- Streaming -----------------------------------------------------------------

bool TDBGrid::ColumnsStoredAgainst(TDBGrid* ancestor) const {
    // Without an ancestor, columns are stored only when customised; with one, when the states
    // differ or both are customised with different columns.
    if (!ancestor) return columns_->State() == csCustomized;
    if (ancestor->Columns()->State() != columns_->State()) return true;
    return columns_->State() == csCustomized && !columns_->SameColumns(ancestor->Columns());
}

void TDBGrid::DefineProperties(TFiler* filer) {
    TCustomGrid::DefineProperties(filer);
    filer->DefineProperty(
        "Columns",
        [this](TReader* reader) {
            // Reading all columns inside one layout lock runs the layout once.
            BeginLayout();
            try {
                columns_->ReadColumns(reader);
            } catch (...) {
                EndLayout();
                throw;
            }
            EndLayout();
        },
        [this](TWriter* writer) { columns_->WriteColumns(writer); }, ColumnsStoredAgainst(nullptr));
}

// --- What the data link reports ------------------------------------------------

void TDBGrid::LinkActiveChanged() {
    if (IsDestroying()) return;
    // Any change of the link's activity resets the scroll position and clears the multi-selection.
    position_.Reset();
    selectedRows_->Clear();
    if (TDataSet* dataSet = ActiveDataSet())
        position_.Changed(dataSet);
    else if (EditorMode())
        HideEditor();
    LayoutChanged();
}

void TDBGrid::LinkLayoutChanged() {
    if (IsDestroying()) return;
    LayoutChanged();
}

void TDBGrid::LinkDataChanged() {
    if (IsDestroying()) return;
    TDataSet* dataSet = ActiveDataSet();
    // Nothing happens while the link is inactive.
    if (!dataSet) return;
    position_.Changed(dataSet);
    UpdateRecordWindow();
    // The editor is reloaded only with no pending edit and not while the grid itself writes data,
    // so typed text is not overwritten.
    if (EditorMode() && !link_->Modified() && !writingData_) InvalidateEditor();
    Invalidate();
}

void TDBGrid::LinkScrolled(int moved) {
    if (IsDestroying()) return;
    TDataSet* dataSet = ActiveDataSet();
    if (!dataSet) return;
    position_.Scrolled(dataSet, moved);
    UpdateRecordWindow();
    // A scroll of zero records leaves the editor alone.
    if (EditorMode() && moved != 0) InvalidateEditor();
    Invalidate();
}

void TDBGrid::LinkEditingChanged() {
    if (IsDestroying()) return;
    // With the indicator, its cell in column 0 of the current row is repainted too.
    if (options_.testFlag(dgIndicator)) InvalidateCell(0, Row());
    InvalidateRow(Row());
}

void TDBGrid::LinkRecordChanged(TField* field) {
    if (IsDestroying() || !ActiveDataSet()) return;
    // A null field means the whole record changed; otherwise only a change to the selected field
    // reloads the editor.
    if (EditorMode() && !writingData_ && !link_->Modified() && (!field || field == SelectedField()))
        InvalidateEditor();
    InvalidateRow(Row());
}

void TDBGrid::FocusField(TField** field) {
    // A null pointer or a null field does nothing.
    if (!field || !*field) return;
    for (int i = 0; i < columns_->Count(); ++i) {
        if (columns_->Items(i)->Field() != *field) continue;
        if (CanFocus()) SetFocus();
        SetSelectedIndex(i);
        *field = nullptr;
        return;
    }
}

void TDBGrid::UpdateActive() {
    if (!ActiveDataSet()) return;
    // With titles, active record 4 is grid row 5.
    const int row = TitleOffset() + link_->ActiveRecord();
    // The current row and rows at or past RowCount are not moved to.
    if (row == Row() || row >= RowCount()) return;
    if (EditorMode() && !options_.testFlag(dgAlwaysShowEditor)) {
        // What was typed went into the record left (or stopped the move).
        if (TInplaceEdit* editor = InplaceEditor()) editor->SetModified(false);
        HideEditor();
    }
    // Lets SelectCell accept the row change; cleared again even when MoveColRow throws.
    followingDataSet_ = true;
    try {
        MoveColRow(Col(), row, false, false);
    } catch (...) {
        followingDataSet_ = false;
        throw;
    }
    followingDataSet_ = false;
}

bool TDBGrid::RowHasRecord(int dataRow) const {
    // dataRow counts from 0 within the record window: with RecordCount 3, rows 0 to 2 hold
    // records.
    return ActiveDataSet() && dataRow >= 0 && dataRow < link_->RecordCount();
}

} // namespace nuv
