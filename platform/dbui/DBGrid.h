#pragma once

#include "platform/db/DBTypes.h"
#include "platform/dbui/DBGridColumns.h"
#include "platform/dbui/DBGridIndicator.h"
#include "platform/dbui/DBGridSelectedRows.h"
#include "platform/dbui/GridDataLink.h"
#include "platform/dbui/GridRecordPosition.h"
#include "platform/ui/Grid.h"
#include "platform/ui/InplaceEdit.h"

#include <array>
#include <functional>
#include <memory>

namespace nuv {

class TBitmap;
class TDataSource;
class TDataSet;
class TDBGrid;

using TDrawDataCellEvent =
    std::function<void(QObject* Sender, const QRect& Rect, TField* Field, TGridDrawState State)>;
using TDrawColumnCellEvent = std::function<void(QObject* Sender, const QRect& Rect, int DataCol,
                                                TColumn* Column, TGridDrawState State)>;
using TDBGridClickEvent = std::function<void(TColumn* Column)>;
using TMovedEvent = std::function<void(QObject* Sender, int FromIndex, int ToIndex)>;

// A grid over the records of a dataset: one row per record, one column per
// TColumn, a title row (dgTitles) and an indicator column (dgIndicator)
// before them.
//
// Record window. The grid's rows are the data link's rows: BufferCount
// follows the number of rows that fit in GetClientRect(), so the dataset
// buffers exactly the painted records, and RowCount is the records shown
// plus TitleOffset(). The base grid never scrolls its rows: Up, Down, PgUp,
// PgDn, Ctrl+Home, Ctrl+End, Tab past the last column, the wheel and the
// vertical scroll bar move the dataset, and Row follows the dataset's
// active record. The scroll bar shows the record's position (see
// TGridRecordPosition).
//
// Layout. Every change of columns, fields, fonts or options runs the
// layout (BeginLayout and EndLayout hold it back and run it once):
// default columns are made again from the fields, DefaultRowHeight becomes
// the text height of "Wg" in Font plus 3 (plus GridLineWidth with
// dgRowLines), the title row the largest "Wg" height of the title fonts
// plus 4; SetColumnAttributes sets widths and tab stops; then the record
// window is sized.
//
// Editing. The base's editor shows the selected field's Text; leaving the
// cell, Enter or a post writes it into the field through the data link
// (UpdateData). A text the field refuses raises to the caller (a key or
// mouse handler reports it through the application) with the typed text
// still in the editor and the link still holding it, so nothing is lost.
// Escape first drops the editor's text, then cancels the dataset's edit.
class TDBGrid : public TCustomGrid {
    Q_OBJECT
    Q_MOC_INCLUDE("platform/db/DataSource.h")
    Q_MOC_INCLUDE("platform/ui/Font.h")

public:
    enum TDBGridOption {
        dgEditing = 0x0001,
        dgAlwaysShowEditor = 0x0002,
        dgTitles = 0x0004,
        dgIndicator = 0x0008,
        dgColumnResize = 0x0010,
        dgColLines = 0x0020,
        dgRowLines = 0x0040,
        dgTabs = 0x0080,
        dgRowSelect = 0x0100,
        dgAlwaysShowSelection = 0x0200,
        dgConfirmDelete = 0x0400,
        dgCancelOnExit = 0x0800,
        dgMultiSelect = 0x1000,
    };
    Q_DECLARE_FLAGS(TDBGridOptions, TDBGridOption)
    Q_FLAG(TDBGridOptions)

private:
    Q_PROPERTY(nuv::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(TDBGridOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(nuv::TFont* TitleFont READ TitleFont WRITE SetTitleFont)
    Q_PROPERTY(bool DefaultDrawing READ DefaultDrawing WRITE SetDefaultDrawing)
    // The layout decides these; they are not the form's to store.
    Q_PROPERTY(int ColCount READ ColCount STORED false)
    Q_PROPERTY(int RowCount READ RowCount STORED false)
    Q_PROPERTY(int FixedCols READ FixedCols STORED false)
    Q_PROPERTY(int FixedRows READ FixedRows STORED false)
    Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight STORED false)
    Q_PROPERTY(nuv::TDrawDataCellEvent OnDrawDataCell READ OnDrawDataCell WRITE SetOnDrawDataCell)
    Q_PROPERTY(
        nuv::TDrawColumnCellEvent OnDrawColumnCell READ OnDrawColumnCell WRITE SetOnDrawColumnCell)
    Q_PROPERTY(nuv::TNotifyEvent OnColEnter READ OnColEnter WRITE SetOnColEnter)
    Q_PROPERTY(nuv::TNotifyEvent OnColExit READ OnColExit WRITE SetOnColExit)
    Q_PROPERTY(nuv::TDBGridClickEvent OnCellClick READ OnCellClick WRITE SetOnCellClick)
    Q_PROPERTY(nuv::TDBGridClickEvent OnTitleClick READ OnTitleClick WRITE SetOnTitleClick)
    Q_PROPERTY(
        nuv::TNotifyEvent OnEditButtonClick READ OnEditButtonClick WRITE SetOnEditButtonClick)
    Q_PROPERTY(nuv::TMovedEvent OnColumnMoved READ OnColumnMoved WRITE SetOnColumnMoved)

public:
    Q_INVOKABLE explicit TDBGrid(TComponentCore* owner = nullptr, QWidget* parent = nullptr);
    ~TDBGrid() override;

    // --- Binding -----------------------------------------------------------
    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    TGridDataLink* DataLink() const { return link_.get(); }
    TDBGridColumns* Columns() const { return columns_; }
    // Copies the columns (they become customised).
    void SetColumns(TDBGridColumns* columns);

    // --- Options and look ----------------------------------------------------
    TDBGridOptions Options() const { return options_; }
    // Maps them onto the base's options and runs the layout.
    void SetOptions(TDBGridOptions options);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    TFont* TitleFont() const { return titleFont_; }
    void SetTitleFont(TFont* font);
    // Whether DrawCell writes the cells' texts (the drawing events run
    // either way).
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool on) { defaultDrawing_ = on; }
    // 1 with the title row, else 0.
    int TitleOffset() const { return options_.testFlag(dgTitles) ? 1 : 0; }
    // 1 with the indicator column, else 0.
    int IndicatorOffset() const { return options_.testFlag(dgIndicator) ? 1 : 0; }

    // --- Selection ---------------------------------------------------------
    // The data column of Col (Col less IndicatorOffset()).
    int SelectedIndex() const;
    void SetSelectedIndex(int index);
    // The field of the selected column, or nullptr.
    TField* SelectedField() const;
    // Selects the first column showing field.
    void SetSelectedField(TField* field);
    // The multi-selected records (dgMultiSelect).
    TBookmarkList* SelectedRows() const { return selectedRows_.get(); }

    // --- Layout --------------------------------------------------------------
    void BeginLayout();
    // The outermost call relays the grid out.
    void EndLayout();
    // Relays the grid out now, or at the outermost EndLayout (or after
    // loading).
    void LayoutChanged();
    bool LayoutLocked() const { return layoutLock_ > 0; }

    // --- Drawing helpers -----------------------------------------------------
    // Paints a data cell the standard way: the field's DisplayText in the
    // column's alignment, on the canvas's current font and brush.
    void DefaultDrawDataCell(const QRect& rect, TField* field, TGridDrawState state);
    void DefaultDrawColumnCell(const QRect& rect, int dataCol, TColumn* column,
                               TGridDrawState state);
    // The scroll bar's record position.
    const TGridRecordPosition& RecordPosition() const { return position_; }
    // What a column's edit button does when clicked (EditButtonClick), for
    // the editors that show the button.
    void ClickEditButton() { EditButtonClick(); }

    // --- Events ------------------------------------------------------------
    TDrawDataCellEvent OnDrawDataCell() const { return onDrawDataCell_; }
    void SetOnDrawDataCell(const TDrawDataCellEvent& h) { onDrawDataCell_ = h; }
    TDrawColumnCellEvent OnDrawColumnCell() const { return onDrawColumnCell_; }
    void SetOnDrawColumnCell(const TDrawColumnCellEvent& h) { onDrawColumnCell_ = h; }
    TNotifyEvent OnColEnter() const { return onColEnter_; }
    void SetOnColEnter(const TNotifyEvent& h) { onColEnter_ = h; }
    TNotifyEvent OnColExit() const { return onColExit_; }
    void SetOnColExit(const TNotifyEvent& h) { onColExit_ = h; }
    TDBGridClickEvent OnCellClick() const { return onCellClick_; }
    void SetOnCellClick(const TDBGridClickEvent& h) { onCellClick_ = h; }
    TDBGridClickEvent OnTitleClick() const { return onTitleClick_; }
    void SetOnTitleClick(const TDBGridClickEvent& h) { onTitleClick_ = h; }
    TNotifyEvent OnEditButtonClick() const { return onEditButtonClick_; }
    void SetOnEditButtonClick(const TNotifyEvent& h) { onEditButtonClick_ = h; }
    TMovedEvent OnColumnMoved() const { return onColumnMoved_; }
    void SetOnColumnMoved(const TMovedEvent& h) { onColumnMoved_ = h; }

    void DefineProperties(TFiler* filer) override;
    // The pieces of the rule for inherited forms: whether this grid's
    // columns are to be written against an ancestor's (nullptr: none).
    bool ColumnsStoredAgainst(TDBGrid* ancestor) const;

protected:
    // --- The data link ---------------------------------------------------------
    // Replaces the link with a subclass's (taking it over); the data source
    // and buffer count go over to it.
    void SetDataLink(TGridDataLink* link);

    // --- Layout --------------------------------------------------------------
    // Widths from the columns, tab stops (a column is one unless it or its
    // field is read-only, it has no field, or its field is calculated
    // without an ellipsis button), the indicator column 11 wide. Runs in
    // every layout after the row heights are set.
    virtual void SetColumnAttributes();
    // Sizes the record window to the rows that fit in GetClientRect() and
    // makes Row follow the active record.
    void UpdateRecordWindow();
    // Rows of DefaultRowHeight that fit whole under the title row.
    int RowsThatFit() const;
    // Changes the options without a relayout (for a subclass's layout).
    void SetOptionsWithoutLayout(TDBGridOptions options);

    // --- Painting ------------------------------------------------------------
    void DrawCell(int col, int row, const QRect& rect, TGridDrawState state) override;
    // Whether a data cell is painted highlighted: the selected cell while the
    // grid has the focus or with dgAlwaysShowSelection, and multi-selected
    // records. dataRow's record is the active one while it is asked.
    virtual bool HighlightCell(int dataCol, int dataRow, const QString& value,
                               TGridDrawState state);
    // Raise OnDrawDataCell and OnDrawColumnCell.
    virtual void DrawDataCell(const QRect& rect, TField* field, TGridDrawState state);
    virtual void DrawColumnCell(const QRect& rect, int dataCol, TColumn* column,
                                TGridDrawState state);
    // An indicator image in rect: its right edge rightMargin pixels inside
    // rect's right edge, centred vertically.
    void DrawIndicatorImage(const QRect& rect, TIndicatorImage image, int rightMargin);
    // The image for a row: the current record's by the dataset's state, a
    // multi-selected record's, or -1 for none.
    int IndicatorImageFor(bool current, bool multiSelected) const;
    // Writes text into rect at offsets dx, dy (right-aligned text ends 3
    // pixels before the right edge), filling rect with the brush first.
    void WriteText(const QRect& rect, int dx, int dy, const QString& text, TAlignment alignment);
    void UpdateScrollBars() override;
    bool NeedsScrollBar(Qt::Orientation orientation) const override;

    // --- Events of the grid ----------------------------------------------------
    virtual void ColEnter();
    virtual void ColExit();
    virtual void CellClick(TColumn* column);
    virtual void TitleClick(TColumn* column);
    virtual void EditButtonClick();

    // --- The base grid's operations ----------------------------------------------
    bool SelectCell(int col, int row) override;
    bool CanEditAcceptKey(QChar key) override;
    bool CanEditShow() override;
    bool CanEditModify() override;
    QString GetEditText(int col, int row) override;
    void SetEditText(int col, int row, const QString& text) override;
    QString GetEditMask(int col, int row) override;
    int GetEditLimit() override;
    void ColumnMoved(int from, int to) override;
    void ColWidthsChanged() override;
    bool BeginColumnDrag(int& origin, int& destination, const QPoint& pt) override;
    bool CheckColumnDrag(int& origin, int& destination, const QPoint& pt) override;
    void VerticalScroll(TScrollCode code, int pos) override;

    // --- Keys and mouse --------------------------------------------------------
    // The base grid keeps the keys that move within the row; the record
    // keys (Up, Down, PgUp, PgDn, Ctrl+Home, Ctrl+End, Insert, Ctrl+Delete,
    // Tab with dgTabs) are the data grid's.
    bool CanGridAcceptKey(quint16 key, TShiftState shift) override;
    bool IsRecordKey(quint16 key, TShiftState shift) const;
    // The key-down event, then the base's keys, then the record keys.
    void KeyDown(quint16& key, TShiftState shift) override;
    // Acts on a record key and clears it.
    void RecordKey(quint16& key, TShiftState shift);
    void KeyPress(QChar& key) override;
    bool WantKey(quint16 key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void wheelEvent(QWheelEvent* event) override;

    void BoundsChanged() override;
    void FontChanged() override;
    void ColorChanged() override;
    void Loaded() override;
    void Notification(TComponentCore* component, TOperation operation) override;

    // --- What the data link reports ------------------------------------------------
    void LinkActiveChanged();
    void LinkDataChanged();
    void LinkScrolled(int moved);
    void LinkEditingChanged();
    void LinkRecordChanged(TField* field);
    void LinkLayoutChanged();
    // Writes the editor's pending text into its field; raises what the field
    // raises, keeping the text pending.
    void UpdateData();
    // Selects and focuses the column of *field and clears it, when there is one.
    void FocusField(TField** field);

    // --- Moving ------------------------------------------------------------------
    // The dataset moves by distance records; returns how far it moved.
    int MoveRecords(int distance);
    // Down and Tab past the end: the next record, appending at the end of
    // an editable dataset; an unmodified inserted record is dropped instead.
    void NextRecord();
    // Up and Shift+Tab past the start; an unmodified appended record is
    // cancelled.
    void PriorRecord();
    // Tab and Shift+Tab with dgTabs.
    void TabToColumn(bool forward);
    // Ctrl+Delete: asks "Delete record?" with dgConfirmDelete, then deletes.
    void DeleteCurrentRecord();
    // Makes Row follow the dataset's active record.
    void UpdateActive();
    // Whether the data cell's record row holds a record.
    bool RowHasRecord(int dataRow) const;

private:
    friend class TDBGridColumns;
    friend class TGridDataLink;
    class ActiveRecordScope;
    class ColumnChange;

    void ColumnsChanged(TColumn* column);
    void InternalLayout();
    void ApplyGridOptions();
    void SetRowHeightsFromFonts();
    void DrawIndicatorCell(int row, const QRect& rect);
    void DrawTitleCell(int dataCol, const QRect& rect);
    void DrawDataCellContent(int dataCol, int dataRow, const QRect& rect, TGridDrawState state);
    // The field of a grid column, or nullptr.
    TField* ColumnField(int col) const;
    // Writes the pending edit text into its column's field.
    void WriteEditText();
    // dgCancelOnExit: an unmodified inserted record goes when the focus
    // leaves the grid and its editor.
    void FocusLeft();
    void RaiseColEnterIfMoved(int oldCol);
    TDataSet* ActiveDataSet() const;
    const TBitmap& IndicatorBitmap(TIndicatorImage image);

    std::unique_ptr<TGridDataLink> link_;
    TDBGridColumns* columns_;
    std::unique_ptr<TBookmarkList> selectedRows_;
    TGridRecordPosition position_;
    TFont* titleFont_;
    TDBGridOptions options_;
    bool readOnly_ = false;
    bool defaultDrawing_ = true;
    int layoutLock_ = 0;
    bool layoutPending_ = false;
    bool layingOut_ = false;
    bool followingDataSet_ = false;
    bool writingData_ = false;
    QString editText_;
    int editCol_ = -1;
    int pressedCol_ = -1;
    int pressedRow_ = -1;
    bool columnMovedInPress_ = false;
    int wheelRest_ = 0;
    std::array<std::unique_ptr<TBitmap>, 5> indicators_;

    TDrawDataCellEvent onDrawDataCell_;
    TDrawColumnCellEvent onDrawColumnCell_;
    TNotifyEvent onColEnter_, onColExit_, onEditButtonClick_;
    TDBGridClickEvent onCellClick_, onTitleClick_;
    TMovedEvent onColumnMoved_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TDBGrid::TDBGridOptions)

using TDBGridOption = TDBGrid::TDBGridOption;
using TDBGridOptions = TDBGrid::TDBGridOptions;
inline constexpr TDBGridOption dgEditing = TDBGrid::dgEditing;
inline constexpr TDBGridOption dgAlwaysShowEditor = TDBGrid::dgAlwaysShowEditor;
inline constexpr TDBGridOption dgTitles = TDBGrid::dgTitles;
inline constexpr TDBGridOption dgIndicator = TDBGrid::dgIndicator;
inline constexpr TDBGridOption dgColumnResize = TDBGrid::dgColumnResize;
inline constexpr TDBGridOption dgColLines = TDBGrid::dgColLines;
inline constexpr TDBGridOption dgRowLines = TDBGrid::dgRowLines;
inline constexpr TDBGridOption dgTabs = TDBGrid::dgTabs;
inline constexpr TDBGridOption dgRowSelect = TDBGrid::dgRowSelect;
inline constexpr TDBGridOption dgAlwaysShowSelection = TDBGrid::dgAlwaysShowSelection;
inline constexpr TDBGridOption dgConfirmDelete = TDBGrid::dgConfirmDelete;
inline constexpr TDBGridOption dgCancelOnExit = TDBGrid::dgCancelOnExit;
inline constexpr TDBGridOption dgMultiSelect = TDBGrid::dgMultiSelect;

// All but dgAlwaysShowEditor, dgRowSelect, dgAlwaysShowSelection and
// dgMultiSelect.
inline constexpr TDBGridOptions DefaultDBGridOptions =
    TDBGridOptions(dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines |
                   dgTabs | dgConfirmDelete | dgCancelOnExit);

} // namespace nuv

Q_DECLARE_METATYPE(nuv::TDrawDataCellEvent)
Q_DECLARE_METATYPE(nuv::TDrawColumnCellEvent)
Q_DECLARE_METATYPE(nuv::TDBGridClickEvent)
Q_DECLARE_METATYPE(nuv::TMovedEvent)
