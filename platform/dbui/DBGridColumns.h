#pragma once

#include "platform/core/Alignment.h"
#include "platform/core/Collection.h"
#include "platform/ui/Colors.h"

#include <QFlags>
#include <QPointer>

namespace nuv {

class TColumn;
class TDBGrid;
class TDBGridColumns;
class TField;
class TFiler;
class TFont;
class TReader;
class TStrings;
class TWriter;

// Which values of a column (and of its title) were set explicitly. A value
// that is not assigned follows its default, which comes from the field and
// the grid and so changes with them.
enum TColumnValue {
    cvColor = 0x001,
    cvWidth = 0x002,
    cvFont = 0x004,
    cvAlignment = 0x008,
    cvReadOnly = 0x010,
    cvTitleColor = 0x020,
    cvTitleCaption = 0x040,
    cvTitleAlignment = 0x080,
    cvTitleFont = 0x100,
};
Q_DECLARE_FLAGS(TColumnValues, TColumnValue)
Q_DECLARE_OPERATORS_FOR_FLAGS(TColumnValues)

// The title cell of a column. Unassigned, the caption is the field's
// DisplayLabel (the column's FieldName without a field), the font the
// grid's TitleFont, the colour the grid's FixedColor and the alignment
// left.
class TColumnTitle : public TPersistent {
    Q_OBJECT
    // Streamed only when assigned, by DefineProperties.
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption STORED false)
    Q_PROPERTY(nuv::TFont* Font READ StreamFont WRITE SetFont STORED false)
    Q_PROPERTY(int Color READ Color WRITE SetColor STORED false)
    Q_PROPERTY(nuv::Classes::TAlignment Alignment READ Alignment WRITE SetAlignment STORED false)

public:
    explicit TColumnTitle(TColumn* column);
    ~TColumnTitle() override;

    TColumn* Column() const { return column_; }

    QString Caption() const;
    void SetCaption(const QString& caption);
    // The font to paint with: the title's own when assigned, else a copy of
    // the default kept up to date.
    TFont* Font() const;
    void SetFont(TFont* font);
    TColor Color() const;
    void SetColor(TColor color);
    TAlignment Alignment() const;
    void SetAlignment(TAlignment alignment);

    QString DefaultCaption() const;
    TColor DefaultColor() const;
    TAlignment DefaultAlignment() const { return taLeftJustify; }
    // The grid's TitleFont, or nullptr without a grid.
    TFont* DefaultFont() const;

    // Forgets every assigned title value.
    void RestoreDefaults();
    void Assign(TPersistentCore* source) override;
    void DefineProperties(TFiler* filer) override;

private:
    friend class TColumn;
    TFont* StreamFont() const;
    void FontChanged();

    TColumn* column_;
    TFont* font_;
    QString caption_;
    TColor color_ = clBtnFace;
    TAlignment alignment_ = taLeftJustify;
    bool refreshingFont_ = false;
};

// One column of a data grid, bound to a field of the grid's dataset. Its
// look follows the field and the grid unless a value was set (see
// TColumnValue): the width is the field's DisplayWidth in widths of "0" of
// the column font plus 4 (or the title's text width plus 4 when larger),
// the font the grid's Font, the colour the grid's Color, the alignment and
// read-only state the field's. Only assigned values are streamed.
class TColumn : public TCollectionItem {
    Q_OBJECT
public:
    enum TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };
    Q_ENUM(TColumnButtonStyle)

private:
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(TColumnButtonStyle ButtonStyle READ ButtonStyle WRITE SetButtonStyle)
    Q_PROPERTY(int DropDownRows READ DropDownRows WRITE SetDropDownRows)
    Q_PROPERTY(nuv::TStrings* PickList READ PickList WRITE SetPickList)
    Q_PROPERTY(nuv::TColumnTitle* Title READ Title WRITE SetTitle)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    // Streamed only when assigned, by DefineProperties.
    Q_PROPERTY(nuv::Classes::TAlignment Alignment READ Alignment WRITE SetAlignment STORED false)
    Q_PROPERTY(int Color READ Color WRITE SetColor STORED false)
    Q_PROPERTY(nuv::TFont* Font READ StreamFont WRITE SetFont STORED false)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly STORED false)
    Q_PROPERTY(int Width READ Width WRITE SetWidth STORED false)

public:
    Q_INVOKABLE explicit TColumn(nuv::TCollection* collection);
    ~TColumn() override;

    // The grid of the collection, or nullptr.
    TDBGrid* Grid() const;
    TDBGridColumns* Columns() const;

    // The field named by FieldName in the grid's open dataset; nullptr
    // without one (no grid, closed dataset, no such field, the field freed).
    TField* Field() const;
    // Binds the column to field and names it in FieldName.
    void SetField(TField* field);
    const QString& FieldName() const { return fieldName_; }
    void SetFieldName(const QString& name);

    int Width() const;
    void SetWidth(int width);
    TFont* Font() const;
    void SetFont(TFont* font);
    TColor Color() const;
    void SetColor(TColor color);
    TAlignment Alignment() const;
    void SetAlignment(TAlignment alignment);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    TColumnButtonStyle ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(TColumnButtonStyle style);
    // The choices of the text editor's pick list; setting copies the lines.
    TStrings* PickList() const;
    void SetPickList(TStrings* list);
    int DropDownRows() const { return dropDownRows_; }
    void SetDropDownRows(int rows);
    TColumnTitle* Title() const { return title_; }
    // Copies the title's assigned values.
    void SetTitle(TColumnTitle* title);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    TColumnValues AssignedValues() const { return assigned_; }

    int DefaultWidth() const;
    // The grid's Font, or nullptr without a grid.
    TFont* DefaultFont() const;
    TColor DefaultColor() const;
    TAlignment DefaultAlignment() const;
    bool DefaultReadOnly() const;

    // Forgets every assigned value, the title's included.
    void RestoreDefaults();
    // The field the column shows, found again (after the dataset opened,
    // closed or changed its fields).
    void RebindField();

    QString DisplayName() const override;
    // Copies FieldName, button style, pick list, drop-down rows, visibility
    // and the assigned values (as assigned).
    void Assign(TPersistentCore* source) override;
    void DefineProperties(TFiler* filer) override;

private:
    friend class TColumnTitle;
    friend class TDBGridColumns;
    TFont* StreamFont() const;
    void FontChanged();
    // Keeps an unassigned font equal to its default.
    void RefreshDefaultFont() const;
    void Assigned(TColumnValue value);
    void ColumnChanged();
    bool Reading() const;

    QString fieldName_;
    mutable QPointer<TField> field_;
    mutable bool fieldSought_ = false;
    TColumnValues assigned_;
    int width_ = 64;
    TFont* font_;
    TColor color_ = clWindow;
    TAlignment alignment_ = taLeftJustify;
    bool readOnly_ = false;
    TColumnButtonStyle buttonStyle_ = cbsAuto;
    TStrings* pickList_;
    int dropDownRows_ = 7;
    TColumnTitle* title_;
    bool visible_ = true;
    mutable bool refreshingFont_ = false;
};

using TColumnButtonStyle = TColumn::TColumnButtonStyle;
inline constexpr TColumnButtonStyle cbsAuto = TColumn::cbsAuto;
inline constexpr TColumnButtonStyle cbsEllipsis = TColumn::cbsEllipsis;
inline constexpr TColumnButtonStyle cbsNone = TColumn::cbsNone;

// How a grid's columns came about: made from the dataset's visible fields
// and made again whenever the fields change (default), or made by the
// user or read from a stream and bound to fields by FieldName
// (customised).
enum TDBGridColumnsState { csDefault, csCustomized };

// The columns of a data grid. Any change relays the grid out.
class TDBGridColumns : public TCollection {
    Q_OBJECT
public:
    explicit TDBGridColumns(TDBGrid* grid,
                            const QMetaObject* itemClass = &TColumn::staticMetaObject);

    TDBGrid* Grid() const { return grid_; }
    TColumn* Items(int index) const { return static_cast<TColumn*>(TCollection::Items(index)); }
    TColumn* operator[](int index) const { return Items(index); }

    TDBGridColumnsState State() const { return state_; }
    // Customised keeps the present columns as the user's; default makes
    // them again from the fields.
    void SetState(TDBGridColumnsState state);

    // A new column at the end; the columns become customised (the present
    // ones kept).
    TColumn* Add();
    // Default columns are made again from the dataset's visible fields;
    // customised ones find their fields again by name.
    void RebuildColumns();
    // Every column forgets its assigned values.
    void RestoreDefaults();
    // Reads the collection from a stream (emptying it first). On a damaged
    // stream the columns stay as they were and the stream error passes on.
    void ReadColumns(TReader* reader);
    void WriteColumns(TWriter* writer);
    // True while ReadColumns runs.
    bool Reading() const { return reading_; }
    // Both collections hold columns that stream alike, item by item.
    bool SameColumns(TDBGridColumns* other);

protected:
    void Update(TCollectionItem* item) override;

private:
    friend class TColumn;
    void MakeDefaultColumns();
    void BecomeCustomized();

    TDBGrid* grid_;
    TDBGridColumnsState state_ = csDefault;
    bool rebuilding_ = false;
    bool reading_ = false;
};

} // namespace nuv
