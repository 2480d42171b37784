#pragma once

#include "library/grid/NuvGridTypes.h"
#include "library/lookup/NuvLookTypes.h"
#include "platform/dbui/DBGrid.h"

#include <memory>

namespace nuv {

class TListTotal;
class TNuvLookField;
class TNuvLookupCol;
class TNuvLookupItem;

// The library's data grid: word-wrapped titles of up to TitleRows lines,
// a grid-wide TitleAlignment, per-cell font and colour (OnSetFont,
// OnSetColor), lookup cells drawn as sub-columns (for TNuvLookField
// columns and for plain key fields with a definition in Lookups), the
// editor kind of the selected column, and a total row (Total, TotalFont).
//
// Lookups is made at its first use rather than in the constructor, so that
// a descendant's GetLookupItemClass decides its item class.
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

    // Sets the total-row text under fieldName's column (names compared
    // exactly) and repaints the strip.
    void SetTotalValue(const QString& fieldName, const QString& value);
    // The total-row texts; nullptr until the first SetTotalValue.
    const TListTotal* TotalsList() const { return totalsList_.get(); }

    void DefineProperties(TFiler* filer) override;

protected:
    void Notification(TComponentCore* component, TOperation operation) override;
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
    TKeyEvent onKeyDown_;
    TSetColorEvent onSetColor_;
    TSetFontEvent onSetFont_;
    TSetLayoutEvent onSetLayout_;
};

} // namespace nuv
