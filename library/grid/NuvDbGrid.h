#pragma once

#include "library/grid/NuvGridTypes.h"
#include "library/lookup/NuvLookTypes.h"
#include "platform/dbui/DBGrid.h"

#include <QPointer>
#include <memory>

namespace nuv {

class TListTotal;
class TNuvDBGridInplaceEdit;
class TNuvDBInplaceCombo;
class TNuvInplaceLookupCombo;
class TNuvLookField;
class TNuvLookupCol;
class TNuvLookupEditGrid;
class TNuvLookupItem;

// The library's data grid: word-wrapped titles of up to TitleRows lines,
// a grid-wide TitleAlignment, per-cell font and colour (OnSetFont,
// OnSetColor), lookup cells drawn as sub-columns (for TNuvLookField
// columns and for plain key fields with a definition in Lookups), the
// editor kind of the selected column, and a total row (Total, TotalFont).
//
// Lookups is made at its first use rather than in the constructor, so that
// a descendant's GetLookupItemClass decides its item class.
//
// In-place editors. The base grid starts every edit with its text editor
// (TNuvDBGridInplaceEdit); for lookup and list columns, and for plain ones
// when GridEditorHook gives a control, the text editor hands the cell to
// one of the grid's own editors: the lookup combo, the lookup code edit
// laid over one sub-column, or the list combo. They are made on first use,
// owned by the grid, placed on the grid's parent over the cell, and hidden
// (not freed) when editing of the cell ends, when the dataset opens,
// closes, changes or moves, and when the grid moves, is resized or hidden.
// A text typed into the code edit, or a search typed into the open lookup
// list, is written into the record before the record is stored or left.
class TNuvDbGrid : public TDBGrid {
    Q_OBJECT
    Q_MOC_INCLUDE("library/grid/NuvLookupCol.h")
    Q_MOC_INCLUDE("platform/ui/Font.h")
    Q_PROPERTY(bool KeyEnterToTab READ KeyEnterToTab WRITE SetKeyEnterToTab)
    Q_PROPERTY(nuv::TNuvLookupCol* Lookups READ Lookups STORED false)
    Q_PROPERTY(nuv::NuvGrid::TNuvGridOptions2 Options2 READ Options2 WRITE SetOptions2)
    Q_PROPERTY(nuv::TKeyEvent OnKeyDown READ OnKeyDown WRITE SetOnKeyDown)
    Q_PROPERTY(nuv::TSetColorEvent OnSetColor READ OnSetColor WRITE SetOnSetColor)
    Q_PROPERTY(nuv::TSetFontEvent OnSetFont READ OnSetFont WRITE SetOnSetFont)
    Q_PROPERTY(nuv::TSetLayoutEvent OnSetLayout READ OnSetLayout WRITE SetOnSetLayout)
    Q_PROPERTY(bool Total READ Total WRITE SetTotal)
    Q_PROPERTY(nuv::TFont* TotalFont READ TotalFont WRITE SetTotalFont)
    Q_PROPERTY(nuv::Classes::TAlignment TitleAlignment READ TitleAlignment WRITE SetTitleAlignment)
    Q_PROPERTY(qint16 TitleRows READ TitleRows WRITE SetTitleRows)

public:
    Q_INVOKABLE explicit TNuvDbGrid(TComponentCore* owner = nullptr, QWidget* parent = nullptr);
    ~TNuvDbGrid() override;

    bool KeyEnterToTab() const { return keyEnterToTab_; }
    void SetKeyEnterToTab(bool on) { keyEnterToTab_ = on; }
    TNuvLookupCol* Lookups() const;
    TNuvGridOptions2 Options2() const { return options2_; }
    void SetOptions2(TNuvGridOptions2 options) { options2_ = options; }
    // The application's key-down handler; the control's own key-down slot
    // holds the grid's handler, which calls this one first.
    TKeyEvent OnKeyDown() const { return onKeyDown_; }
    void SetOnKeyDown(const TKeyEvent& h) { onKeyDown_ = h; }
    TSetColorEvent OnSetColor() const { return onSetColor_; }
    void SetOnSetColor(const TSetColorEvent& h) { onSetColor_ = h; }
    TSetFontEvent OnSetFont() const { return onSetFont_; }
    void SetOnSetFont(const TSetFontEvent& h) { onSetFont_ = h; }
    TSetLayoutEvent OnSetLayout() const { return onSetLayout_; }
    void SetOnSetLayout(const TSetLayoutEvent& h) { onSetLayout_ = h; }
    bool Total() const { return total_; }
    // Relays the grid out.
    void SetTotal(bool on);
    TFont* TotalFont() const { return totalFont_; }
    void SetTotalFont(TFont* font);
    TAlignment TitleAlignment() const { return titleAlignment_; }
    void SetTitleAlignment(TAlignment alignment);
    // 0: one-line titles; 1 or more: word-wrapped titles of at most that
    // many lines.
    qint16 TitleRows() const { return titleRows_; }
    void SetTitleRows(qint16 rows);

    // Title lines the last layout found (1 with one-line titles).
    int TitleLineCount() const { return titleLineCount_; }
    TNuvEditorKind EditorKind() const { return editorKind_; }
    // The lookup options that decide how a column's cells are painted:
    // its TNuvLookField's, or its open definition's in Lookups, else
    // [foKeyFieldShow] (painted plainly).
    TNuvLookFieldOptions PaintLookupOptions(TField* field) const;

    // --- In-place editors -----------------------------------------------------
    // nullptr until first shown.
    TNuvLookupEditGrid* LookupEdit() const;
    TNuvInplaceLookupCombo* LookupCombo() const;
    TNuvDBInplaceCombo* ListCombo() const;
    // The control GridEditorHook gave last (not owned), or nullptr.
    TControl* CustomEditor() const { return customEditor_; }
    // The last key message the grid itself received: its key or character
    // code (0 once an editor was chosen for it), whether it was a
    // character, and the shift state of the last key-down.
    quint16 LastKey() const { return lastKey_; }
    bool LastKeyIsChar() const { return lastKeyIsChar_; }
    TShiftState LastShift() const { return lastShift_; }
    // The selected column's lookup options: its TNuvLookField's, or its
    // definition's; empty without either.
    TNuvLookFieldOptions LookupOptions() const;
    // The selected column's search column (its ListFieldIndex). A lookup
    // field takes an index beyond its result fields as 0; a definition
    // keeps its own rule.
    int SearchColumn() const;
    void SetSearchColumn(int index);

    // Show an editor over the current cell, making it on first use; a
    // failure to make it shows "Error create ...!" and shows nothing. key
    // is the character that started the edit, or none.
    void ShowLookupCombo();
    void ShowLookupEdit(QChar key = QChar());
    void ShowListCombo();
    void ShowCustomEditor(QChar key = QChar());
    // Hides the editors that have the focus (all of them with all),
    // giving the focus back to the grid; the code edit writes its text.
    void HideInplaceEditors(bool all = false);

    // Calls the edit form of the selected lookup column's dataset (F3,
    // Alt+click) with the key field's value and writes a chosen key back
    // unless the field or the grid is read-only. Nothing happens on other
    // columns or without a handler; errors of the form are dropped, one
    // writing the key propagates.
    virtual void EditData();

    // Sets the total-row text under fieldName's column (names compared
    // exactly) and repaints the strip.
    void SetTotalValue(const QString& fieldName, const QString& value);
    // The total-row texts; nullptr until the first SetTotalValue.
    const TListTotal* TotalsList() const { return totalsList_.get(); }

    void DefineProperties(TFiler* filer) override;

    // Without a menu of its own the grid takes the shared grid menu.
    void Loaded() override;

protected:
    void Notification(TComponentCore* component, TOperation operation) override;
    // A new TNuvDBGridInplaceEdit.
    TInplaceEdit* CreateEditor() override;
    // A new in-place lookup combo owned by the grid, with the grid's lookup
    // menu; a descendant may return a subclass.
    virtual TNuvInplaceLookupCombo* CreateLookupCombo();
    // Records every key message before the control handles it.
    bool event(QEvent* event) override;
    // Options2 may forbid inserting (Tab, Down, Insert) and deleting
    // (Ctrl+Delete); Ctrl+Z steps a lookup column's search column and F3
    // (with EditDataShiftState) calls EditData.
    void KeyDown(quint16& key, TShiftState shift) override;
    void KeyPress(QChar& key) override;
    // Alt with the left button calls EditData instead of selecting a cell.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void BoundsChanged() override;
    void hideEvent(QHideEvent* event) override;
    void DrawCell(int col, int row, const QRect& rect, TGridDrawState state) override;
    void SetColumnAttributes() override;
    void ColEnter() override;
    bool CanEditAcceptKey(QChar key) override;
    // The item class Lookups is made with.
    virtual const QMetaObject* GetLookupItemClass() const;
    // Paints the total row (inside a paint; else asks for the strip to be
    // repainted).
    virtual void DrawTotal();
    // The total text of data column col when no SetTotalValue was made; the
    // grid has none.
    virtual bool GetTotalText(int col, QString& text);
    // Less the total strip, except while painting.
    QRect GetClientRect() const override;
    void Paint() override;
    void TopLeftChanged() override;

    // Recomputes EditorKind from the selected column.
    void UpdateEditorKind();

private:
    friend class TNuvDBGridInplaceEdit;
    friend class TNuvDBInplaceCombo;
    friend class TNuvGridDataLink;
    friend class TNuvInplaceLookupCombo;
    friend class TNuvLookupEditGrid;

    // The dispatch of the text editor's UpdateContents (NuvGridEditors.cpp).
    void ChooseEditor(TNuvDBGridInplaceEdit* editor);
    // The key-down message's own steps, before the control handles it.
    void KeyDownMessage(quint16 key, TShiftState shift);
    // Enter handed on by an in-place editor: the grid's key-down with Enter.
    void EditorEnter();
    // A digit typed on a list column: the value, or a beep beyond MaxValue.
    void WriteListDigit(int digit);
    // A text in the code edit, or a search in the open lookup list, goes
    // into the record (before it is stored or left).
    void WritePendingEditorInput();
    // Hides editor when it exists and (unless all) has the focus.
    void HideEditorControl(TControl* editor, bool all);
    // In insert state the new record counts as changed once an editor of
    // the grid's own takes the cell.
    void HandOverFromTextEditor();
    // The current cell in client coordinates (without the border), and the
    // border offset the editors are placed by.
    QRect EditorCellRect() const;
    int EditorBorderOffset() const;
    // Moves editor to the bounds (in the parent's coordinates) and shows it
    // with the focus.
    void PlaceInplaceEditor(TControl* editor, int left, int top, int width, int height);
    void DrawCellContent(int col, int row, QRect rect, TGridDrawState state);
    void DrawSubColumns(int col, int row, const QRect& rect, TGridDrawState state);
    void DrawTitleText(TColumn* column, QRect rect, int frameOffset);
    void DrawLookupLine(int x1, int y1, int x2, int y2);
    bool ShowsFocusRect(TGridDrawState state) const;
    // The strip under the rows: DefaultRowHeight + GridLineWidth - 1 high.
    QRect TotalRect() const;
    bool FieldCountsReadOnly(TField* field) const;
    void RelayoutWith(const std::function<void()>& change);
    void GridKeyDown(QObject* sender, quint16& key, TShiftState shift);
    // The base grid's key-down without dgEditing, so the key moves but
    // inserts and appends nothing.
    void KeyDownWithoutInserting(quint16& key, TShiftState shift);

    mutable TNuvLookupCol* lookups_ = nullptr;
    TFont* totalFont_;
    TNuvGridOptions2 options2_ = DefaultGridOptions2;
    TNuvEditorKind editorKind_ = ekPlain;
    TAlignment titleAlignment_ = taLeftJustify;
    qint16 titleRows_ = 0;
    int titleLineCount_ = 1;
    bool keyEnterToTab_ = true;
    bool total_ = false;
    bool inPaint_ = false;
    int lastLeftCol_ = 0;
    std::unique_ptr<TListTotal> totalsList_;
    // Sub-column painting of a lookup cell: set while its parts are drawn.
    bool subCellDrawing_ = false;
    QString subCellText_;
    TAlignment subCellAlignment_ = taLeftJustify;
    TNuvLookField* subCellLookField_ = nullptr;
    QPointer<TNuvLookupEditGrid> lookupEdit_;
    QPointer<TNuvInplaceLookupCombo> lookupCombo_;
    QPointer<TNuvDBInplaceCombo> listCombo_;
    QPointer<TControl> customEditor_;
    quint16 lastKey_ = 0;
    bool lastKeyIsChar_ = false;
    TShiftState lastShift_;
    // The key message being handled came to the grid itself.
    bool inKeyMessage_ = false;
    // Enter without Alt: its key-down goes no further than the message.
    bool enterKeyCleared_ = false;
    TKeyEvent onKeyDown_;
    TSetColorEvent onSetColor_;
    TSetFontEvent onSetFont_;
    TSetLayoutEvent onSetLayout_;
};

} // namespace nuv
