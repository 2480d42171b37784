/*
 * Keeps the columns of a data grid, each of whose values either follows a default taken from its
 * bound field and the grid or was set explicitly, as recorded in one `assigned_` bitmask per
 * column. Every getter checks that mask and returns either the stored value or a freshly computed
 * default. `TColumnTitle` has no mask of its own and reads and sets the title bits of its column's
 * mask. Setters mark their bit and call `ColumnChanged`, and `TDBGridColumns::Update` passes item
 * changes on to the grid unless it is rebuilding or reading. The collection either remakes columns
 * from the dataset's visible fields or keeps customised ones bound by name; streaming writes only
 * assigned values.
 */
#include "platform/dbui/DBGridColumns.h"

#include "platform/core/Filer.h"
#include "platform/core/Stream.h"
#include "platform/core/StreamedProperty.h"
#include "platform/core/Strings.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/GridDataLink.h"
#include "platform/ui/Font.h"

#include <QFontMetrics>
#include <QMetaEnum>

namespace nuv {

namespace {

// Width used when the column has no grid at all; a grid without a bound field gives the grid's
// `DefaultColWidth` instead.
constexpr int kDefaultColumnWidth = 64;

int TextWidthIn(const TFont* font, const QString& text) {
    // Pixel advance of `text` in the Qt font built from `font`, used to size columns from their
    // fonts.
    return QFontMetrics(font->ToQFont()).horizontalAdvance(text);
}

// An assigned font is streamed as its four stored properties under prefix
// ("Font." or "Title.Font."); reading them goes through the property the
// prefix names, which marks the font assigned.
void DefineFont(TFiler* filer, TFont* font, bool assigned) {
    filer->DefineProperty(
        "Font.Name", nullptr, [font](TWriter* w) { w->WriteString(font->Name()); }, assigned);
    filer->DefineProperty(
        "Font.Height", nullptr, [font](TWriter* w) { w->WriteInteger(font->Height()); }, assigned);
    filer->DefineProperty(
        "Font.Style", nullptr,
        [font](TWriter* w) {
            // The style is written as the member names of the `TFontStyles` enum found through
            // `TFont`'s meta-object, so the stream holds names rather than raw bits.
            const QMetaObject& meta = TFont::staticMetaObject;
            const QMetaEnum styles = meta.enumerator(meta.indexOfEnumerator("TFontStyles"));
            w->WriteSet(SetMemberNames(styles, qint64(font->Style().toInt())));
        },
        assigned);
    filer->DefineProperty(
        "Font.Color", nullptr, [font](TWriter* w) { w->WriteInteger(font->Color()); }, assigned);
}

QString AlignmentKey(TAlignment alignment) {
    // Streams the enum key name of the alignment as an identifier instead of its number.
    return QString::fromLatin1(QMetaEnum::fromType<TAlignment>().valueToKey(alignment));
}

// Serialises only the properties the item chooses to write, so two items give equal bytes when
// their written values match; `SameColumns` compares with this.
QByteArray StreamedBytes(TPersistentCore* item) {
    TMemoryStream stream;
    TWriter writer(&stream);
    writer.WriteProperties(item);
    return stream.Bytes();
}

} // namespace

// ---------------------------------------------------------------------------
// TColumnTitle

TColumnTitle::TColumnTitle(TColumn* column)
    : TPersistent(column), column_(column), font_(new TFont(this)) {
    // An edit made directly on the returned font marks it assigned; `refreshingFont_` keeps
    // internal copies from doing so.
    font_->SetOnChange([this](QObject*) { FontChanged(); });
}

TColumnTitle::~TColumnTitle() = default;

QString TColumnTitle::DefaultCaption() const {
    // Without a bound field the caption falls back to the raw `FieldName`, which may be empty.
    if (TField* field = column_->Field()) return field->DisplayLabel();
    return column_->FieldName();
}

TColor TColumnTitle::DefaultColor() const {
    TDBGrid* grid = column_->Grid();
    return grid ? grid->FixedColor() : clBtnFace;
}

TFont* TColumnTitle::DefaultFont() const {
    TDBGrid* grid = column_->Grid();
    return grid ? grid->TitleFont() : nullptr;
}

QString TColumnTitle::Caption() const {
    return column_->assigned_.testFlag(cvTitleCaption) ? caption_ : DefaultCaption();
}

void TColumnTitle::SetCaption(const QString& caption) {
    caption_ = caption;
    column_->Assigned(cvTitleCaption);
}

// While unassigned, `font_` is overwritten with the grid's `TitleFont` on every call, so edits to
// the grid font show up; without a grid it keeps whatever it last held. The `const_cast` lets this
// const getter set the guard flag around the copy.
TFont* TColumnTitle::Font() const {
    if (!column_->assigned_.testFlag(cvTitleFont)) {
        if (TFont* font = DefaultFont()) {
            auto* self = const_cast<TColumnTitle*>(this);
            self->refreshingFont_ = true;
            font_->Assign(font);
            self->refreshingFont_ = false;
        }
    }
    return font_;
}

// Read getter of the streamed `Font` property: while the collection reads, handing the font out
// for its sub-properties marks it assigned, so values read from a stream are not replaced by the
// default.
TFont* TColumnTitle::StreamFont() const {
    TFont* font = Font();
    // A stream that names a property of the font assigns it.
    if (column_->Reading()) column_->assigned_ |= cvTitleFont;
    return font;
}

void TColumnTitle::SetFont(TFont* font) {
    // Copies the font's values rather than the pointer; the guard stops the copy's change callback
    // from notifying, so `Assigned` below notifies exactly once.
    refreshingFont_ = true;
    font_->Assign(font);
    refreshingFont_ = false;
    column_->Assigned(cvTitleFont);
}

void TColumnTitle::FontChanged() {
    if (!refreshingFont_) column_->Assigned(cvTitleFont);
}

TColor TColumnTitle::Color() const {
    return column_->assigned_.testFlag(cvTitleColor) ? color_ : DefaultColor();
}

void TColumnTitle::SetColor(TColor color) {
    color_ = color;
    column_->Assigned(cvTitleColor);
}

TAlignment TColumnTitle::Alignment() const {
    return column_->assigned_.testFlag(cvTitleAlignment) ? alignment_ : DefaultAlignment();
}

void TColumnTitle::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    column_->Assigned(cvTitleAlignment);
}

void TColumnTitle::RestoreDefaults() {
    // Only the four title bits are cleared; the column's own assigned values stay. Nothing is
    // notified when none of them was set.
    const TColumnValues title =
        TColumnValues(cvTitleColor) | cvTitleCaption | cvTitleAlignment | cvTitleFont;
    if (!(column_->assigned_ & title)) return;
    column_->assigned_ &= ~title;
    column_->ColumnChanged();
}

void TColumnTitle::Assign(TPersistentCore* source) {
    auto* other = dynamic_cast<TColumnTitle*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    if (other == this) return;
    // Only values the source has assigned are copied, so the others keep following this column's
    // defaults; each setter marks its bit and notifies.
    const TColumnValues from = other->column_->assigned_;
    RestoreDefaults();
    if (from.testFlag(cvTitleCaption)) SetCaption(other->caption_);
    if (from.testFlag(cvTitleColor)) SetColor(other->color_);
    if (from.testFlag(cvTitleAlignment)) SetAlignment(other->alignment_);
    if (from.testFlag(cvTitleFont)) SetFont(other->font_);
}

void TColumnTitle::DefineProperties(TFiler* filer) {
    TPersistent::DefineProperties(filer);
    // The last argument of each `DefineProperty` decides whether the value is written, so
    // unassigned title values are absent from the stream and stay on their defaults when read
    // back.
    const TColumnValues assigned = column_->assigned_;
    filer->DefineProperty(
        "Alignment", nullptr, [this](TWriter* w) { w->WriteIdent(AlignmentKey(alignment_)); },
        assigned.testFlag(cvTitleAlignment));
    filer->DefineProperty(
        "Caption", nullptr, [this](TWriter* w) { w->WriteString(caption_); },
        assigned.testFlag(cvTitleCaption));
    filer->DefineProperty(
        "Color", nullptr, [this](TWriter* w) { w->WriteInteger(color_); },
        assigned.testFlag(cvTitleColor));
    DefineFont(filer, font_, assigned.testFlag(cvTitleFont));
}

// ---------------------------------------------------------------------------
// TColumn

TColumn::TColumn(TCollection* collection)
    : TCollectionItem(nullptr), font_(new TFont(this)), pickList_(new TStringList(this)),
      title_(new TColumnTitle(this)) {
    // Editing the column font marks it assigned, while pick-list edits only notify because the
    // pick list has no assigned bit.
    font_->SetOnChange([this](QObject*) { FontChanged(); });
    pickList_->SetOnChange([this](QObject*) { ColumnChanged(); });
    // Joins the collection once whole, so its notification sees a column.
    SetCollection(collection);
}

TColumn::~TColumn() = default;

TDBGridColumns* TColumn::Columns() const {
    // `nullptr` when the column is not in a collection or the collection is not a
    // `TDBGridColumns`.
    return qobject_cast<TDBGridColumns*>(Collection());
}

TDBGrid* TColumn::Grid() const {
    TDBGridColumns* columns = Columns();
    return columns ? columns->Grid() : nullptr;
}

bool TColumn::Reading() const {
    TDBGridColumns* columns = Columns();
    return columns && columns->Reading();
}

TField* TColumn::Field() const {
    // The lookup runs once and its result is cached. `fieldSought_` stops it from repeating when
    // nothing was found or the dataset was closed, and a freed field (the `QPointer` turns null)
    // stays null too. Only `RebindField` or a new name makes it search again.
    if (!fieldSought_ && !field_) {
        fieldSought_ = true;
        TDBGrid* grid = Grid();
        TDataLink* link = grid ? grid->DataLink() : nullptr;
        if (link && link->Active() && !fieldName_.isEmpty())
            field_ = link->DataSet()->FindField(fieldName_);
    }
    return field_;
}

void TColumn::RebindField() {
    field_ = nullptr;
    fieldSought_ = false;
}

void TColumn::SetField(TField* field) {
    // Returns early only for the same non-null field with a matching name; passing `nullptr`
    // always clears the name and notifies.
    if (field == field_ && field && field->FieldName() == fieldName_) return;
    field_ = field;
    fieldSought_ = true;
    fieldName_ = field ? field->FieldName() : QString();
    ColumnChanged();
}

void TColumn::SetFieldName(const QString& name) {
    // Drops the cached field so the next `Field()` call looks up the new name.
    fieldName_ = name;
    RebindField();
    ColumnChanged();
}

void TColumn::Assigned(TColumnValue value) {
    assigned_ |= value;
    ColumnChanged();
}

void TColumn::ColumnChanged() {
    // Every setter and mark of an assigned value ends here.
    Changed(false);
}

int TColumn::DefaultWidth() const {
    TDBGrid* grid = Grid();
    TField* field = Field();
    // Example: `DisplayWidth` 10 with a 7-pixel "0" gives 74; with titles shown and a caption 90
    // pixels wide, the title gives 94, so the width is 94.
    if (!grid || !field) return grid ? grid->DefaultColWidth() : kDefaultColumnWidth;
    int width = field->DisplayWidth() * TextWidthIn(Font(), "0") + 4;
    if (grid->Options().testFlag(dgTitles)) {
        const int titleWidth = TextWidthIn(title_->Font(), title_->Caption()) + 4;
        width = qMax(width, titleWidth);
    }
    return width;
}

int TColumn::Width() const {
    return assigned_.testFlag(cvWidth) ? width_ : DefaultWidth();
}

void TColumn::SetWidth(int width) {
    width_ = width;
    Assigned(cvWidth);
}

TFont* TColumn::DefaultFont() const {
    TDBGrid* grid = Grid();
    return grid ? grid->Font() : nullptr;
}

// `mutable` members let the const getters refresh the copy; returns without change when the font
// is assigned or there is no grid.
void TColumn::RefreshDefaultFont() const {
    if (assigned_.testFlag(cvFont)) return;
    TFont* font = DefaultFont();
    if (!font) return;
    refreshingFont_ = true;
    font_->Assign(font);
    refreshingFont_ = false;
}

TFont* TColumn::Font() const {
    RefreshDefaultFont();
    return font_;
}

TFont* TColumn::StreamFont() const {
    TFont* font = Font();
    // A stream that names a property of the font assigns it.
    if (Reading()) const_cast<TColumn*>(this)->assigned_ |= cvFont;
    return font;
}

void TColumn::SetFont(TFont* font) {
    refreshingFont_ = true;
    font_->Assign(font);
    refreshingFont_ = false;
    Assigned(cvFont);
}

void TColumn::FontChanged() {
    if (!refreshingFont_) Assigned(cvFont);
}

TColor TColumn::DefaultColor() const {
    TDBGrid* grid = Grid();
    return grid ? grid->Color() : clWindow;
}

TColor TColumn::Color() const {
    return assigned_.testFlag(cvColor) ? color_ : DefaultColor();
}

void TColumn::SetColor(TColor color) {
    color_ = color;
    Assigned(cvColor);
}

TAlignment TColumn::DefaultAlignment() const {
    TField* field = Field();
    return field ? field->Alignment() : taLeftJustify;
}

TAlignment TColumn::Alignment() const {
    return assigned_.testFlag(cvAlignment) ? alignment_ : DefaultAlignment();
}

void TColumn::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    Assigned(cvAlignment);
}

bool TColumn::DefaultReadOnly() const {
    TField* field = Field();
    return field && field->ReadOnly();
}

bool TColumn::ReadOnly() const {
    return assigned_.testFlag(cvReadOnly) ? readOnly_ : DefaultReadOnly();
}

void TColumn::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    Assigned(cvReadOnly);
}

void TColumn::SetButtonStyle(TColumnButtonStyle style) {
    // Unchanged style, rows or visibility send no notification, while `SetWidth`, `SetColor` and
    // similar always mark their bit and notify, even when the value is the same.
    if (style == buttonStyle_) return;
    buttonStyle_ = style;
    ColumnChanged();
}

TStrings* TColumn::PickList() const {
    return pickList_;
}

void TColumn::SetPickList(TStrings* list) {
    // A null list empties the pick list, and its change callback then notifies the column.
    if (list)
        pickList_->Assign(list);
    else
        pickList_->Clear();
}

void TColumn::SetDropDownRows(int rows) {
    if (rows == dropDownRows_) return;
    dropDownRows_ = rows;
    ColumnChanged();
}

void TColumn::SetTitle(TColumnTitle* title) {
    // A null title is ignored; otherwise only the source's assigned title values are copied.
    if (title) title_->Assign(title);
}

void TColumn::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    ColumnChanged();
}

void TColumn::RestoreDefaults() {
    // Clearing the whole mask also drops the title bits; stored values remain but are ignored
    // until set again.
    if (!assigned_) return;
    assigned_ = {};
    ColumnChanged();
}

QString TColumn::DisplayName() const {
    return fieldName_.isEmpty() ? TCollectionItem::DisplayName() : fieldName_;
}

void TColumn::Assign(TPersistentCore* source) {
    auto* other = dynamic_cast<TColumn*>(source);
    if (!other) {
        TCollectionItem::Assign(source);
        return;
    }
    if (other == this) return;
    // `BeginUpdate` batches the many setter notifications into one. The catch block ends the
    // update before rethrowing, so a failing copy does not leave the collection stuck in an
    // update.
    TDBGridColumns* columns = Columns();
    if (columns) columns->BeginUpdate();
    try {
        SetFieldName(other->fieldName_);
        SetButtonStyle(other->buttonStyle_);
        pickList_->Assign(other->pickList_);
        SetDropDownRows(other->dropDownRows_);
        SetVisible(other->visible_);
        // Runs after the plain values and before the assigned ones, so the result has exactly the
        // source's assigned set. It also clears the title bits, so the title's own
        // `RestoreDefaults` inside `title_->Assign` then has nothing to do.
        RestoreDefaults();
        const TColumnValues from = other->assigned_;
        if (from.testFlag(cvWidth)) SetWidth(other->width_);
        if (from.testFlag(cvColor)) SetColor(other->color_);
        if (from.testFlag(cvAlignment)) SetAlignment(other->alignment_);
        if (from.testFlag(cvReadOnly)) SetReadOnly(other->readOnly_);
        if (from.testFlag(cvFont)) SetFont(other->font_);
        title_->Assign(other->title_);
    } catch (...) {
        if (columns) columns->EndUpdate();
        throw;
    }
    if (columns) columns->EndUpdate();
}

void TColumn::DefineProperties(TFiler* filer) {
    TCollectionItem::DefineProperties(filer);
    filer->DefineProperty(
        "Alignment", nullptr, [this](TWriter* w) { w->WriteIdent(AlignmentKey(alignment_)); },
        assigned_.testFlag(cvAlignment));
    filer->DefineProperty(
        "Color", nullptr, [this](TWriter* w) { w->WriteInteger(color_); },
        assigned_.testFlag(cvColor));
    DefineFont(filer, font_, assigned_.testFlag(cvFont));
    filer->DefineProperty(
        "ReadOnly", nullptr, [this](TWriter* w) { w->WriteBoolean(readOnly_); },
        assigned_.testFlag(cvReadOnly));
    filer->DefineProperty(
        "Width", nullptr, [this](TWriter* w) { w->WriteInteger(width_); },
        assigned_.testFlag(cvWidth));
}

// ---------------------------------------------------------------------------
// TDBGridColumns

TDBGridColumns::TDBGridColumns(TDBGrid* grid, const QMetaObject* itemClass)
    : TCollection(itemClass, grid), grid_(grid) {}

void TDBGridColumns::Update(TCollectionItem* item) {
    // Single changes are swallowed while default columns are rebuilt, while a stream is read, and
    // for the scratch collection in `ReadColumns`, whose grid is cleared.
    if (rebuilding_ || reading_ || !grid_) return;
    grid_->ColumnsChanged(static_cast<TColumn*>(item));
}

void TDBGridColumns::SetState(TDBGridColumnsState state) {
    if (state == state_) return;
    state_ = state;
    // Going to default discards every column, customised values included, and remakes them from
    // the fields; going to customised keeps the columns and only notifies.
    if (state == csDefault) {
        BeginUpdate();
        Clear();
        MakeDefaultColumns();
        EndUpdate();
    } else {
        Changed();
    }
}

void TDBGridColumns::BecomeCustomized() {
    // Changes the state without any notification, unlike `SetState`; `Add` and `ReadColumns` rely
    // on their own update batching.
    state_ = csCustomized;
}

TColumn* TDBGridColumns::Add() {
    BeginUpdate();
    BecomeCustomized();
    TColumn* column = nullptr;
    try {
        column = static_cast<TColumn*>(TCollection::Add());
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    return column;
}

void TDBGridColumns::RebuildColumns() {
    // Customised columns only drop their cached field, so each one finds its field by name again
    // on the next `Field()` call.
    if (state_ == csDefault) {
        MakeDefaultColumns();
        return;
    }
    for (int i = 0; i < Count(); ++i)
        Items(i)->RebindField();
}

// The visible fields in order. A column already made for a field is kept
// (with what was set on it) and moved to its place; the others go.
void TDBGridColumns::MakeDefaultColumns() {
    // Example: with visible fields A and C and columns [C, X], A gets a new column moved to 0 ([A,
    // C, X]). C is then found from place 1 and kept there, and X is deleted. The search starts at
    // `place`, so a column already placed is never reused, and matching is by field pointer, not
    // by name. Without an open dataset every column is deleted.
    TDataLink* link = grid_ ? grid_->DataLink() : nullptr;
    TDataSet* dataSet = link && link->Active() ? link->DataSet() : nullptr;
    rebuilding_ = true;
    BeginUpdate();
    try {
        int place = 0;
        if (dataSet) {
            for (TField* field : dataSet->Fields()->List()) {
                if (!field->Visible()) continue;
                TColumn* column = nullptr;
                for (int i = place; i < Count() && !column; ++i)
                    if (Items(i)->field_ == field) column = Items(i);
                if (!column) column = static_cast<TColumn*>(TCollection::Add());
                column->field_ = field;
                column->fieldSought_ = true;
                column->fieldName_ = field->FieldName();
                column->SetIndex(place++);
            }
        }
        while (Count() > place)
            Delete(Count() - 1);
    } catch (...) {
        EndUpdate();
        rebuilding_ = false;
        throw;
    }
    EndUpdate();
    rebuilding_ = false;
}

void TDBGridColumns::RestoreDefaults() {
    BeginUpdate();
    for (int i = 0; i < Count(); ++i)
        Items(i)->RestoreDefaults();
    EndUpdate();
}

void TDBGridColumns::ReadColumns(TReader* reader) {
    // Read aside first, so a damaged stream leaves these columns alone.
    TDBGridColumns read(grid_, ItemClass());
    // While `reading_` is set, streamed fonts mark themselves assigned and per-item updates are
    // suppressed.
    read.reading_ = true;
    reader->ReadCollection(&read);
    read.reading_ = false;
    read.grid_ = nullptr;
    BeginUpdate();
    Clear();
    state_ = csCustomized;
    // Each `SetCollection` moves the first item out of `read`, which ends the loop. Rebinding
    // drops any field cached against the scratch collection so the field is found again in this
    // grid.
    while (read.Count() > 0) {
        TColumn* column = read.Items(0);
        column->SetCollection(this);
        column->RebindField();
    }
    EndUpdate();
}

void TDBGridColumns::WriteColumns(TWriter* writer) {
    writer->WriteCollection(this);
}

bool TDBGridColumns::SameColumns(TDBGridColumns* other) {
    // Columns are compared in order, so the same columns in another order differ, and only written
    // (assigned) values and the plain properties take part.
    if (!other || other->Count() != Count()) return false;
    for (int i = 0; i < Count(); ++i)
        if (StreamedBytes(Items(i)) != StreamedBytes(other->Items(i))) return false;
    return true;
}

} // namespace nuv
