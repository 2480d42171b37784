#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/GridAxis.h"
#include "platform/ui/Memo.h"

#include <QFlags>
#include <QPointer>
#include <QRect>

class QScrollBar;

namespace nuv {

class TInplaceEdit;

// A grid operation with arguments the grid cannot take ("Grid index out of
// range"). The grid is left as it was.
class EInvalidGridOperation : public Exception {
public:
    using Exception::Exception;
};

// A cell: X is the column, Y the row.
struct TGridCoord {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// A block of cells, edges included (Right and Bottom are the last column and
// row of the block, not one past them).
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool Contains(int col, int row) const {
        return col >= Left && col <= Right && row >= Top && row <= Bottom;
    }
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

// The custom-painted grid the data grid is built on: ColCount x RowCount
// cells, the first FixedCols columns and FixedRows rows fixed (painted in
// FixedColor and never scrolled), the others scrolled from LeftCol and
// TopRow. The base knows nothing of what cells hold; a subclass paints them
// (DrawCell) and gives and takes the text the in-place editor shows
// (GetEditText, SetEditText).
//
// Geometry. Everything is in the control's coordinates (those of mouse
// events and painting). Cells are laid out in GetClientRect(), the control
// less its border and the scroll bars; fixed columns from its left, then
// the columns from LeftCol on. After every column comes a vertical line of
// GridLineWidth pixels when its line option is on (goFixedVertLine for
// fixed columns, goVertLine for the others), after every row a horizontal
// one likewise (goFixedHorzLine, goHorzLine). A cell's rectangle excludes
// those lines. Only the visible rows and columns are walked: nothing
// counts through all rows while painting, scrolling or hit-testing.
//
// The current cell (Col, Row) is never fixed. The selection runs from an
// anchor to the current cell (goRangeSelect lets keys with Shift and mouse
// drags extend it); with goRowSelect it spans whole rows.
//
// Scroll bars are real QScrollBar children at the right and bottom edges
// inside the border, shown as ScrollBars allows when NeedsScrollBar says so
// (the base: when not all scrolling rows or columns fit). Their positions
// are rows and columns (TopRow - FixedRows, LeftCol - FixedCols). Their
// actions reach VerticalScroll and HorizontalScroll, which a data grid
// overrides to move its dataset instead of TopRow.
class TCustomGrid : public TControl {
    Q_OBJECT

public:
    enum TGridOption {
        goFixedVertLine = 0x0001,
        goFixedHorzLine = 0x0002,
        goVertLine = 0x0004,
        goHorzLine = 0x0008,
        goRangeSelect = 0x0010,
        goDrawFocusSelected = 0x0020,
        goRowSizing = 0x0040,
        goColSizing = 0x0080,
        goRowMoving = 0x0100,
        goColMoving = 0x0200,
        goEditing = 0x0400,
        goTabs = 0x0800,
        goRowSelect = 0x1000,
        goAlwaysShowEditor = 0x2000,
        goThumbTracking = 0x4000,
    };
    Q_DECLARE_FLAGS(TGridOptions, TGridOption)
    Q_FLAG(TGridOptions)
    enum TGridDrawStateFlag { gdSelected = 0x1, gdFocused = 0x2, gdFixed = 0x4 };
    Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateFlag)
    Q_FLAG(TGridDrawState)
    enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };
    Q_ENUM(TGridState)
    // What a scroll bar asks for: a line or a page up (left) or down
    // (right), the thumb released at (scPosition) or dragged to (scTrack) a
    // position, the first or last position, the end of a thumb drag.
    enum TScrollCode {
        scLineUp,
        scLineDown,
        scPageUp,
        scPageDown,
        scPosition,
        scTrack,
        scTop,
        scBottom,
        scEndScroll,
    };
    Q_ENUM(TScrollCode)

private:
    Q_PROPERTY(int ColCount READ ColCount WRITE SetColCount)
    Q_PROPERTY(int RowCount READ RowCount WRITE SetRowCount)
    Q_PROPERTY(int FixedCols READ FixedCols WRITE SetFixedCols)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE SetFixedRows)
    Q_PROPERTY(int FixedColor READ FixedColor WRITE SetFixedColor)
    Q_PROPERTY(int DefaultColWidth READ DefaultColWidth WRITE SetDefaultColWidth)
    Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight WRITE SetDefaultRowHeight)
    Q_PROPERTY(int GridLineWidth READ GridLineWidth WRITE SetGridLineWidth)
    Q_PROPERTY(TGridOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(nuv::TCustomMemo::TScrollStyle ScrollBars READ ScrollBars WRITE SetScrollBars)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE SetBorderStyle)

public:
    Q_INVOKABLE explicit TCustomGrid(TComponentCore* owner = nullptr, QWidget* parent = nullptr);
    ~TCustomGrid() override;

    // --- Size and layout -------------------------------------------------
    // Counts below 1 raise EInvalidGridOperation. Lowering a count below the
    // fixed ones lowers those too (one scrolling column or row stays); the
    // current cell and the selection are kept inside. New columns and rows
    // get the default size. SizeChanged follows.
    int ColCount() const { return cols_.count; }
    void SetColCount(int count);
    int RowCount() const { return rows_.count; }
    void SetRowCount(int count);
    // Must stay below ColCount / RowCount (EInvalidGridOperation otherwise).
    int FixedCols() const { return cols_.fixed; }
    void SetFixedCols(int count);
    int FixedRows() const { return rows_.fixed; }
    void SetFixedRows(int count);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor color);
    // Setting a default size gives every column (row) that size.
    int DefaultColWidth() const { return cols_.defaultSize; }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return rows_.defaultSize; }
    void SetDefaultRowHeight(int height);
    // Index out of range: EInvalidGridOperation. Sizes below 0 count as 0.
    // Setting raises ColWidthsChanged / RowHeightsChanged.
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    // Whether Tab stops at a column (all do by default).
    bool TabStops(int col) const;
    void SetTabStops(int col, bool on);
    int GridLineWidth() const { return lineWidth_; }
    void SetGridLineWidth(int width);
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions options);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);
    // bsNone (0) or bsSingle (1), as in Form.h: a one-pixel frame in the
    // button shadow colour.
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    // The frame's width on each side (0 or 1).
    int BorderWidth() const { return borderStyle_ ? 1 : 0; }

    // --- Position ----------------------------------------------------------
    // The first scrolling column and row shown; kept between the first
    // scrolling one and the one that shows the last column (row) at the
    // right (bottom) edge. TopLeftChanged follows a change.
    int LeftCol() const { return cols_.first; }
    void SetLeftCol(int col);
    int TopRow() const { return rows_.first; }
    void SetTopRow(int row);
    // The current cell; setting moves it (SelectCell may refuse), scrolls it
    // into view and makes it the selection's anchor. A fixed or missing
    // column or row raises EInvalidGridOperation.
    int Col() const { return current_.X; }
    void SetCol(int col);
    int Row() const { return current_.Y; }
    void SetRow(int row);
    // Normalised: Left <= Right, Top <= Bottom.
    TGridRect Selection() const;
    // Sets anchor (Left, Top) and current cell (Right, Bottom) at once.
    void SetSelection(const TGridRect& rect);
    // Scrolling columns (rows) that are shown whole, from LeftCol (TopRow);
    // at least 1 while there is one to show.
    int VisibleColCount() const;
    int VisibleRowCount() const;

    // --- Geometry ------------------------------------------------------------
    // The cell's rectangle in control coordinates, without its lines and
    // clipped to GetClientRect(); empty when no part of it is shown.
    QRect CellRect(int col, int row) const;
    // The cell under a point of the control; a grid line counts with the
    // cell before it. {-1, -1} when the point is on no cell.
    TGridCoord MouseCoord(int x, int y) const;
    // How far the shown cells with their lines reach from the left (top) of
    // GetClientRect(); what lies beyond is painted in Color.
    int GridWidth() const;
    int GridHeight() const;

    // --- Editing -------------------------------------------------------------
    // Shows or hides the in-place editor. Turning it off does nothing with
    // goAlwaysShowEditor.
    bool EditorMode() const { return editorMode_; }
    void SetEditorMode(bool on);
    // nullptr until the editor is first shown.
    TInplaceEdit* InplaceEditor() const;

    // --- Repainting ------------------------------------------------------------
    void InvalidateCell(int col, int row);
    void InvalidateRow(int row);
    void InvalidateCol(int col);
    void InvalidateGrid() { update(); }
    // Loads the current cell's text, mask and limit into the shown editor
    // again (what GetEditText gives now); nothing while it is hidden.
    void InvalidateEditor();

    TGridState GridState() const { return state_; }

    // The scroll bars; hidden while not needed.
    QScrollBar* VertScrollBar() const { return vertBar_; }
    QScrollBar* HorzScrollBar() const { return horzBar_; }

protected:
    // --- Cell operations a subclass overrides -------------------------------
    // Paints one cell into rect (its part inside the grid area). Paint has
    // set the canvas's font to Font and its brush to the cell's background:
    // FixedColor for fixed cells, the highlight colour (with the highlight
    // text colour) for selected ones unless focused without
    // goDrawFocusSelected, Color otherwise. The base fills rect and nothing
    // more.
    virtual void DrawCell(int col, int row, const QRect& rect, TGridDrawState state);
    // Asked before the current cell moves there; false keeps it where it is.
    virtual bool SelectCell(int col, int row);
    // Whether a typed character may start or go into an edit.
    virtual bool CanEditAcceptKey(QChar key);
    // Whether the grid handles a key itself (the base: always).
    virtual bool CanGridAcceptKey(quint16 key, TShiftState shift);
    // Whether the editor may be shown now: goEditing without goRowSelect.
    virtual bool CanEditShow();
    // Asked when the user is about to change the editor's text (a typed
    // character, Backspace, Delete, cutting or pasting); false refuses the
    // key. A data grid puts its dataset into edit state here.
    virtual bool CanEditModify();
    // A new editor; the grid owns it. Called once, at the first ShowEditor.
    virtual TInplaceEdit* CreateEditor();
    // The text the editor starts with for a cell (the base: empty).
    virtual QString GetEditText(int col, int row);
    // The edited text of a cell, written back when the editor leaves the
    // cell or hides (never after Escape), only when the user changed it.
    virtual void SetEditText(int col, int row, const QString& text);
    // The editor's mask (classic syntax, as TMaskEdit) and maximum length
    // (0: none) for a cell.
    virtual QString GetEditMask(int col, int row);
    virtual int GetEditLimit();

    // --- Notifications ---------------------------------------------------
    // After a column (row) moved from one index to another; the base does
    // nothing.
    virtual void ColumnMoved(int from, int to);
    virtual void RowMoved(int from, int to);
    // After widths (heights) changed by code or by the mouse (once, at the
    // end of a drag); the base does nothing, the grid has relaid itself out.
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    // After LeftCol or TopRow changed; the base does nothing (the editor and
    // the scroll bars have followed already).
    virtual void TopLeftChanged();
    // After ColCount or RowCount changed; the base does nothing.
    virtual void SizeChanged(int oldColCount, int oldRowCount);

    // --- Editor host ------------------------------------------------------
    // Shows the editor over the current cell when CanEditShow: creates it
    // at the first call, loads it (TInplaceEdit::UpdateContents), places it
    // inside the cell's lines, shows it and, when the grid has the focus,
    // focuses it. UpdateContents may hide it again (HideEditor), which ends
    // the call.
    virtual void ShowEditor();
    // Writes a changed text back (SetEditText), hides the editor and gives
    // the grid the focus when the editor had it.
    virtual void HideEditor();
    // Shows the editor and types ch into it (through the editor's own key
    // handling, so CanEditModify and CanEditAcceptKey apply).
    virtual void ShowEditorChar(QChar ch);
    // Writes the editor's text back to the cell it is shown for when the
    // user changed it.
    void UpdateText();

    // --- Moving columns ------------------------------------------------------
    // A press on a fixed title cell with goColMoving: whether to start moving
    // column origin (the base: yes); destination may be changed.
    virtual bool BeginColumnDrag(int& origin, int& destination, const QPoint& pt);
    // While dragging: whether destination (the column under the mouse, may
    // be changed) is a place the column may go (the base: yes).
    virtual bool CheckColumnDrag(int& origin, int& destination, const QPoint& pt);
    // At the release: whether to move origin to destination (the base: when
    // they differ).
    virtual bool EndColumnDrag(int& origin, int& destination, const QPoint& pt);

    // --- Layout and scrolling --------------------------------------------------
    // Where rows and columns are laid out and scrolled: the control less the
    // border and the shown scroll bars. A subclass may narrow it (a strip of
    // its own at the bottom) or, while it paints, widen it again.
    virtual QRect GetClientRect() const;
    // Whether a bar is needed (ScrollBars permitting): the base, when not all
    // scrolling columns (rows) fit.
    virtual bool NeedsScrollBar(Qt::Orientation orientation) const;
    // Sets the bars' ranges, page steps and positions from the grid; a data
    // grid overrides it to show the record position instead.
    virtual void UpdateScrollBars();
    // A scroll bar's action (pos: the thumb's position for scPosition and
    // scTrack). The base moves TopRow (LeftCol); scTrack only with
    // goThumbTracking.
    virtual void VerticalScroll(TScrollCode code, int pos);
    virtual void HorizontalScroll(TScrollCode code, int pos);

    // --- Painting ------------------------------------------------------------
    // Every shown cell through DrawCell, row by row from the top, fixed ones
    // included; the raised edges of fixed cells (see SetFixedEdges); the grid
    // lines; Color beyond the last cells; the focus rectangle (see
    // SetFocusFrame); the border.
    void Paint() override;
    // Raised inner edges on the bottom-right, then the top-left, of a fixed
    // cell's rect: what the base draws after DrawCell for every fixed cell
    // while both goFixedVertLine and goFixedHorzLine are on and FixedEdges.
    void DrawFixedCellEdge(const QRect& rect);
    // A subclass that draws fixed cells' edges (focus frames) itself turns
    // the base's off.
    bool FixedEdges() const { return fixedEdges_; }
    void SetFixedEdges(bool on);
    bool FocusFrame() const { return focusFrame_; }
    void SetFocusFrame(bool on);
    // The colours of fixed lines (button shadow) and data lines (silver).
    TColor FixedLineColor() const { return clBtnShadow; }
    TColor LineColor() const { return clSilver; }

    // --- Moving the current cell ---------------------------------------------
    // Moves the current cell (SelectCell may refuse; a fixed or missing cell
    // raises EInvalidGridOperation). moveAnchor: the selection becomes the
    // cell; else it runs from the anchor to it. show: scrolls it into view.
    // The shown editor writes its text back and follows.
    void MoveColRow(int col, int row, bool moveAnchor, bool show);
    // MoveColRow with show.
    void FocusCell(int col, int row, bool moveAnchor);
    // Moves a column (width and tab stop with it; the current column
    // follows its column), then ColumnMoved. Indexes out of range raise
    // EInvalidGridOperation.
    void MoveColumn(int from, int to);
    void MoveRow(int from, int to);
    // Moves the column to the end and drops it (ColCount - 1).
    void DeleteColumn(int col);
    void DeleteRow(int row);

    // --- Keys and mouse ------------------------------------------------------
    // Arrows, PgUp/PgDn (by VisibleRowCount), Home/End (Ctrl: the first or
    // last row too), Tab/Shift+Tab with goTabs (the next or previous column
    // with a tab stop, on to the next or previous row; past the last cell
    // Tab leaves the grid), F2 toggles the editor with goEditing; Shift with
    // goRangeSelect extends the selection. With goRowSelect Left and Right
    // scroll the columns and Home/End go to the first or last row. Alt keys
    // are left alone. A key the grid acts on is cleared.
    void KeyDown(quint16& key, TShiftState shift) override;
    // With goEditing: Enter toggles the editor (writing the text back),
    // Escape hides it dropping the edit, a character or Backspace
    // CanEditAcceptKey takes opens it with that key.
    void KeyPress(QChar& key) override;
    bool WantKey(quint16 key, TShiftState shift) override;
    bool LeftButtonDown(TShiftState shift, int x, int y) override;
    // Left press: resizing near a column (row) border in a fixed row
    // (column) with goColSizing (goRowSizing); moving a fixed title cell
    // with goColMoving (goRowMoving); else selecting the cell (Shift with
    // goRangeSelect extends), and a press on the current cell of a focused
    // grid with goEditing shows the editor.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void wheelEvent(QWheelEvent* event) override;
    void DoEnter() override;
    void DoExit() override;
    // Ends a sizing drag where it is (ColWidthsChanged) and drops a moving
    // one.
    void CancelMode(TControl* sender) override;
    void BoundsChanged() override;
    void FontChanged() override;

private:
    friend class TInplaceEdit;

    // Geometry (GridGeometry.cpp).
    void SyncLineWidths();
    int AxisLength(const TGridAxis& axis) const;
    void ClampTopLeft();
    void ScrollInView(int col, int row);
    void SetTopLeft(int col, int row);
    void Relayout();
    // Scroll bars (GridScroll.cpp).
    void CreateScrollBars();
    void LayoutScrollBars();
    void ScrollBarAction(Qt::Orientation orientation, int action);
    void ScrollBarMoved(Qt::Orientation orientation, int pos);
    // Selection and moving (GridKeys.cpp).
    void CheckCell(int col, int row) const;
    void InvalidateSelection(const TGridRect& rect);
    bool MoveByTab(bool forward);
    // Mouse (GridMouse.cpp).
    bool SizingBorderAt(int x, int y, Qt::Orientation& orientation, int& index) const;
    void UpdateHoverCursor(int x, int y);
    void EndSizing();
    // Editor host (GridEditor.cpp).
    void PlaceEditor();
    void LeaveByTab(bool forward);

    TGridAxis cols_;
    TGridAxis rows_;
    std::vector<bool> tabStops_;
    TGridCoord current_{1, 1};
    TGridCoord anchor_{1, 1};
    TColor fixedColor_ = clBtnFace;
    int lineWidth_ = 1;
    TGridOptions options_;
    TScrollStyle scrollBars_ = ssBoth;
    int borderStyle_ = 1;
    bool fixedEdges_ = true;
    bool focusFrame_ = true;

    QScrollBar* vertBar_ = nullptr;
    QScrollBar* horzBar_ = nullptr;
    bool vertShown_ = false;
    bool horzShown_ = false;
    bool layingOutBars_ = false;

    QPointer<TInplaceEdit> editor_;
    TGridCoord editorCell_{-1, -1}; // the cell the editor's text belongs to
    bool editorMode_ = false;
    bool leavingByTab_ = false;

    TGridState state_ = gsNormal;
    bool focusedAtPress_ = false;
    int dragIndex_ = -1;  // the column (row) being sized or moved
    int dragTarget_ = -1; // where a moved column (row) would go
    int dragOldSize_ = 0; // sizing: the size before the drag
    QPoint dragOrigin_;   // sizing: where the mouse was pressed
    int wheelRest_ = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TCustomGrid::TGridOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(TCustomGrid::TGridDrawState)

using TGridOption = TCustomGrid::TGridOption;
using TGridOptions = TCustomGrid::TGridOptions;
using TGridDrawStateFlag = TCustomGrid::TGridDrawStateFlag;
using TGridDrawState = TCustomGrid::TGridDrawState;
using TGridState = TCustomGrid::TGridState;
using TScrollCode = TCustomGrid::TScrollCode;
inline constexpr TGridOption goFixedVertLine = TCustomGrid::goFixedVertLine;
inline constexpr TGridOption goFixedHorzLine = TCustomGrid::goFixedHorzLine;
inline constexpr TGridOption goVertLine = TCustomGrid::goVertLine;
inline constexpr TGridOption goHorzLine = TCustomGrid::goHorzLine;
inline constexpr TGridOption goRangeSelect = TCustomGrid::goRangeSelect;
inline constexpr TGridOption goDrawFocusSelected = TCustomGrid::goDrawFocusSelected;
inline constexpr TGridOption goRowSizing = TCustomGrid::goRowSizing;
inline constexpr TGridOption goColSizing = TCustomGrid::goColSizing;
inline constexpr TGridOption goRowMoving = TCustomGrid::goRowMoving;
inline constexpr TGridOption goColMoving = TCustomGrid::goColMoving;
inline constexpr TGridOption goEditing = TCustomGrid::goEditing;
inline constexpr TGridOption goTabs = TCustomGrid::goTabs;
inline constexpr TGridOption goRowSelect = TCustomGrid::goRowSelect;
inline constexpr TGridOption goAlwaysShowEditor = TCustomGrid::goAlwaysShowEditor;
inline constexpr TGridOption goThumbTracking = TCustomGrid::goThumbTracking;
inline constexpr TGridDrawStateFlag gdSelected = TCustomGrid::gdSelected;
inline constexpr TGridDrawStateFlag gdFocused = TCustomGrid::gdFocused;
inline constexpr TGridDrawStateFlag gdFixed = TCustomGrid::gdFixed;
inline constexpr TGridState gsNormal = TCustomGrid::gsNormal;
inline constexpr TGridState gsSelecting = TCustomGrid::gsSelecting;
inline constexpr TGridState gsRowSizing = TCustomGrid::gsRowSizing;
inline constexpr TGridState gsColSizing = TCustomGrid::gsColSizing;
inline constexpr TGridState gsRowMoving = TCustomGrid::gsRowMoving;
inline constexpr TGridState gsColMoving = TCustomGrid::gsColMoving;
inline constexpr TScrollCode scLineUp = TCustomGrid::scLineUp;
inline constexpr TScrollCode scLineDown = TCustomGrid::scLineDown;
inline constexpr TScrollCode scPageUp = TCustomGrid::scPageUp;
inline constexpr TScrollCode scPageDown = TCustomGrid::scPageDown;
inline constexpr TScrollCode scPosition = TCustomGrid::scPosition;
inline constexpr TScrollCode scTrack = TCustomGrid::scTrack;
inline constexpr TScrollCode scTop = TCustomGrid::scTop;
inline constexpr TScrollCode scBottom = TCustomGrid::scBottom;
inline constexpr TScrollCode scEndScroll = TCustomGrid::scEndScroll;

// The default options: fixed and data lines, range selection.
inline constexpr TGridOptions DefaultGridOptions =
    TGridOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect);

} // namespace nuv
