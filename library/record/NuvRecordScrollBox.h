#pragma once

#include "library/record/NuvRecordTypes.h"
#include "platform/core/Alignment.h"
#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Colors.h"
#include "platform/ui/ScrollBox.h"

#include <QList>
#include <memory>

namespace nuv {

class TDBGrid;
class TField;
class TFont;
class TLabel;
class TNuvRecordScrollBox;

// Rebuilds the record form whenever its dataset opens or closes.
class TRecordScrollBoxDataLink : public TDataLink {
public:
    explicit TRecordScrollBoxDataLink(TNuvRecordScrollBox* box) : box_(box) {}

protected:
    void ActiveChanged() override;

private:
    TNuvRecordScrollBox* box_;
};

// A scroll box that lays out one record of its data source's dataset by
// itself: for each field a label (its display label) and an editor suited
// to its kind, one field a row with the labels in a column of equal width,
// or pairs flowing from left to right; a vertical scroll bar when the rows
// are taller than the box. Other units supply editors through the hooks of
// NuvOther; without them the platform's controls are used. Without
// rsDBControls the editors are plain unbound controls, and a field named
// twice in FieldList gets its editors side by side ("from ... - to ...").
//
// The generated controls are owned by the box's form (plain ones by the
// box), are children of the box, and are never streamed with the form.
// Without an open dataset the box shows nothing.
//
// It also stands in for a grid (AssignGrid, ToggleGridMode): the same data
// source, bounds, font and read-only state, visible fields only.
class TNuvRecordScrollBox : public TScrollBox {
    Q_OBJECT
    Q_MOC_INCLUDE("platform/ui/Font.h")
    Q_PROPERTY(int ControlsColor READ ControlsColor WRITE SetControlsColor)
    Q_PROPERTY(nuv::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString FieldList READ FieldList WRITE SetFieldList)
    Q_PROPERTY(int HorzInSpacing READ HorzInSpacing WRITE SetHorzInSpacing)
    Q_PROPERTY(int HorzOutSpacing READ HorzOutSpacing WRITE SetHorzOutSpacing)
    Q_PROPERTY(nuv::Classes::TAlignment LabelAlignment READ LabelAlignment WRITE SetLabelAlignment)
    Q_PROPERTY(nuv::TFont* LabelFont READ LabelFont WRITE SetLabelFont)
    Q_PROPERTY(int LabelMaxWidth READ LabelMaxWidth WRITE SetLabelMaxWidth)
    Q_PROPERTY(nuv::NuvContr::TNuvRecordScrollBoxOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int VertSpacing READ VertSpacing WRITE SetVertSpacing)

public:
    Q_INVOKABLE explicit TNuvRecordScrollBox(TComponentCore* owner = nullptr,
                                             QWidget* parent = nullptr);
    ~TNuvRecordScrollBox() override;

    // Given to every editor at the next layout; 0 leaves their colours alone.
    TColor ControlsColor() const { return controlsColor_; }
    void SetControlsColor(TColor color) { controlsColor_ = color; }
    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source);
    // Fields to show, ";"-separated; empty: every field the field rule takes.
    QString FieldList() const { return fieldList_; }
    void SetFieldList(const QString& names);
    int HorzInSpacing() const { return horzInSpacing_; }
    void SetHorzInSpacing(int pixels);
    int HorzOutSpacing() const { return horzOutSpacing_; }
    void SetHorzOutSpacing(int pixels);
    TAlignment LabelAlignment() const { return labelAlignment_; }
    void SetLabelAlignment(TAlignment alignment);
    // Changing it (or assigning another font) lays the form out again.
    TFont* LabelFont() const { return labelFont_; }
    void SetLabelFont(TFont* font);
    int LabelMaxWidth() const { return labelMaxWidth_; }
    void SetLabelMaxWidth(int pixels);
    TNuvRecordScrollBoxOptions Options() const { return options_; }
    void SetOptions(TNuvRecordScrollBoxOptions options);
    // Takes effect at the next layout.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }
    int VertSpacing() const { return vertSpacing_; }
    void SetVertSpacing(int pixels);

    // Lays the form out (building the editors anew when rebuild) while it
    // is active and an open dataset stands behind it, otherwise frees the
    // generated controls. Does nothing while a layout runs or the box is
    // being destroyed. A focused editor keeps the focus; when it was built
    // anew, the new editor of the same field takes it (the first editor
    // that takes the focus when that field is gone). A name in FieldList
    // that is no field raises the platform's field-not-found error; the
    // form is then empty.
    void Relayout(bool rebuild);
    bool LayoutActive() const { return layoutActive_; }
    // Frees the generated editors and labels.
    void ClearControls();

    // Stands in for grid: takes its bounds, alignment, font, colour (as
    // ControlsColor), data source and read-only state and adds
    // rsOnlyVisible; the box is then switched out until ToggleGridMode.
    // nullptr clears DataSource. The same grid with the same data source
    // again does nothing.
    void AssignGrid(TDBGrid* grid);
    TDBGrid* Grid() const { return grid_; }
    // Switches between the box and its grid, the focus going along. The
    // record being edited stays in edit state: whatever an editor of the
    // side being left still holds is written into it first; when the
    // record refuses it, the error is shown and nothing switches.
    void ToggleGridMode();

    // The generated entries, in layout order: the field, its editor and its
    // label (nullptr for a check box).
    int EntryCount() const { return int(editors_.size()); }
    TField* EntryField(int i) const { return fields_.value(i); }
    TControl* EntryEditor(int i) const { return editors_.value(i); }
    TLabel* EntryLabel(int i) const { return labels_.value(i); }
    // The editor of field, or nullptr.
    TControl* EditorOf(const TField* field) const;

    void GetChildren(const TGetChildProc& proc, TComponentCore* root) override;

protected:
    // Builds (when rebuild, or when the lists are out of step) and places
    // the editors.
    virtual void BuildLayout(bool rebuild);
    void BeforeDestruction() override;
    void Notification(TComponentCore* component, TOperation operation) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TRecordScrollBoxDataLink;

    // Whether the field rule takes field: no technical field (Tag mod 10 is
    // 8), no invisible one with rsOnlyVisible.
    bool TakesField(const TField* field) const;
    QList<TField*> ChosenFields() const;
    int LabelColumnWidth() const;
    void AddField(TField* field, bool readOnlyEditors, int charWidth);
    TControl* MakeDataAwareEditor(TField* field, bool readOnlyEditors, bool& forcedReadOnly);
    TControl* MakePlainEditor(TField* field);
    void PrepareLabels(int labelWidth);
    // Places the entries with allowance pixels left free on the right (0,
    // or 20 beside a scroll bar), or with move false only tells whether
    // they fit the height.
    bool PlaceEntries(int allowance, bool move, int labelWidth, int charWidth);
    // The width of the client area without a vertical scroll bar.
    int FullClientWidth() const;
    // The entry whose editor is, or holds, widget; -1 if none.
    int EntryOfWidget(const QWidget* widget) const;
    bool HoldsFocus() const;
    void FocusFirstEditor();
    // Writes what the editors of the box or its grid still hold into the
    // record; false (after showing the error) when the record refuses it.
    bool WritePendingEdits();
    TComponentCore* EditorOwner() const;

    TRecordScrollBoxDataLink link_;
    TDBGrid* grid_ = nullptr;
    QList<TField*> fields_;
    QList<TControl*> editors_;
    QList<TLabel*> labels_;
    // Lookup lists of plain lookup editors, made by the box.
    QList<TDataSource*> plainSources_;
    TFont* labelFont_;
    QString fieldList_;
    TColor controlsColor_ = clWindow;
    TAlignment labelAlignment_ = taRightJustify;
    TNuvRecordScrollBoxOptions options_ = DefaultRecordScrollBoxOptions;
    int horzInSpacing_ = 5;
    int horzOutSpacing_ = 12;
    int labelMaxWidth_ = 0;
    int vertSpacing_ = 5;
    bool readOnly_ = false;
    bool layoutActive_ = true;
    bool layingOut_ = false;
    bool resizing_ = false;
    bool destroying_ = false;
    bool clearing_ = false;
};

} // namespace nuv
