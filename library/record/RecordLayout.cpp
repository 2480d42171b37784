// Where a record form puts its labels and editors.
#include "library/record/NuvRecordScrollBox.h"
#include "platform/core/PropertyAccess.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextFace.h"

#include <QFontMetrics>
#include <QStyle>
#include <algorithm>

namespace nuv {

namespace {

// Room kept free on the right beside a vertical scroll bar.
constexpr int kScrollAllowance = 20;

// Splits the list on semicolons and trims each part, skipping empty parts. So "Name; City;;" asks
// the data set for two fields, in the order written.
QList<TField*> FieldsNamed(TDataSet* dataSet, const QString& names) {
    QList<TField*> fields;
    for (const QString& name : names.split(';')) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty()) fields << dataSet->FieldByName(trimmed);
    }
    return fields;
}

// Labels and check boxes are placed two pixels lower than other editors, so that their text lines
// up with the label beside them.
bool IsCaptionControl(const TControl* control) {
    return qobject_cast<const TLabel*>(control) || qobject_cast<const TCheckBox*>(control);
}

} // namespace

// The widest display name among the chosen fields, measured in the label font, capped by
// labelMaxWidth_ when that is positive. Names measuring 60 and 85 with a cap of 70 give 70.
int TNuvRecordScrollBox::LabelColumnWidth() const {
    // As the labels measure themselves.
    const std::shared_ptr<const TTextFace> face = TTextFace::For(*labelFont_);
    int width = 0;
    for (const TField* field : ChosenFields())
        width = std::max(width, face->Width(field->DisplayName()));
    return labelMaxWidth_ > 0 ? std::min(width, labelMaxWidth_) : width;
}

void TNuvRecordScrollBox::BuildLayout(bool rebuild) {
    // A rebuild is forced whenever the three parallel lists differ in length, because every later
    // loop indexes them together.
    if (fields_.size() != editors_.size() || editors_.size() != labels_.size()) rebuild = true;
    HorzScrollBar()->SetVisible(false);
    VertScrollBar()->SetPosition(0);
    TDataSet* dataSet = DataSource()->DataSet();
    // Editors are made read-only when either the box or its data set forbids changes.
    const bool readOnlyEditors = readOnly_ || !dataSet->CanModify();
    // The width of a '0' in the box font serves as the character unit. It is passed to AddField
    // and used to centre the dash label of a repeated field.
    const int charWidth = QFontMetrics(Font()->ToQFont()).horizontalAdvance(QLatin1Char('0'));
    const int labelWidth = options_.testFlag(rsOneColumn) ? LabelColumnWidth() : 0;
    if (rebuild) {
        ClearControls();
        const QList<TField*> fields =
            fieldList_.trimmed().isEmpty() ? ChosenFields() : FieldsNamed(dataSet, fieldList_);
        for (TField* field : fields)
            AddField(field, readOnlyEditors, charWidth);
        // The controls join the box in layout order, which is their Tab
        // order, before they are measured, so they measure in its font.
        for (int i = 0; i < editors_.size(); ++i) {
            TControl* editor = editors_[i];
            editor->SetParent(this);
            // DataField is filled in only for editors that publish it and have none yet. A failing
            // assignment is ignored and the editor is kept.
            if (IsPublishedProp(editor, "DataField") && GetStrProp(editor, "DataField").isEmpty()) {
                try {
                    SetPropValue(editor, "DataField", fields_[i]->FieldName());
                } catch (const std::exception&) {
                }
            }
            if (TLabel* label = labels_[i]) {
                if (!qobject_cast<TLabel*>(editor)) label->SetFocusControl(editor);
                label->SetParent(this);
            }
        }
    }
    PrepareLabels(labelWidth);
    // A dry run without an allowance comes first. If every row fits the height, the vertical bar
    // is hidden and the entries are placed at full width; otherwise the bar is shown and they are
    // placed kScrollAllowance pixels narrower.
    if (PlaceEntries(0, false, labelWidth, charWidth)) {
        VertScrollBar()->SetVisible(false);
        PlaceEntries(0, true, labelWidth, charWidth);
    } else {
        VertScrollBar()->SetVisible(true);
        PlaceEntries(kScrollAllowance, true, labelWidth, charWidth);
    }
}

void TNuvRecordScrollBox::PrepareLabels(int labelWidth) {
    const bool oneColumn = options_.testFlag(rsOneColumn);
    const bool dataAware = options_.testFlag(rsDBControls);
    TField* previous = nullptr;
    for (int i = 0; i < editors_.size(); ++i) {
        if (controlsColor_ != 0) editors_[i]->SetColor(controlsColor_);
        TField* field = fields_[i];
        TLabel* label = labels_[i];
        // A field equal to the one just before it marks a second editor for the same field;
        // without data-aware controls, that editor's label becomes a dash.
        const bool repeated = field == previous;
        previous = field;
        if (!label) continue;
        label->Font()->Assign(labelFont_);
        if (!dataAware && repeated) {
            label->SetCaption("-");
            label->SetAutoSize(true);
            continue;
        }
        label->SetCaption(field->DisplayName());
        label->SetAlignment(labelAlignment_);
        // Sized to the text first, for its height.
        label->SetAutoSize(true);
        // In one-column mode every label takes the shared column width, after auto-size has set
        // its height.
        if (oneColumn) {
            label->SetAutoSize(false);
            label->SetWidth(labelWidth);
        }
        if (labelMaxWidth_ > 0 && label->Width() > labelMaxWidth_) {
            label->SetAutoSize(false);
            label->SetWidth(labelMaxWidth_);
        }
    }
}

// Adds back the vertical bar's extent when the bar is showing, so the width is the same whichever
// state the bar is in.
int TNuvRecordScrollBox::FullClientWidth() const {
    int width = ClientRect().width();
    if (VertScrollBar()->IsScrollBarVisible())
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return width;
}

// Walks the entries in order, wrapping rows, and returns whether the last row ends within the
// client height. With move false it only measures and may return false early.
bool TNuvRecordScrollBox::PlaceEntries(int allowance, bool move, int labelWidth, int charWidth) {
    const bool oneColumn = options_.testFlag(rsOneColumn);
    const bool dataAware = options_.testFlag(rsDBControls);
    const int right = FullClientWidth() - allowance;
    const int height = ClientRect().height();
    int y = 3, x = 5, rowHeight = 0;
    TField* previous = nullptr;
    for (int i = 0; i < editors_.size(); ++i) {
        TControl* editor = editors_[i];
        TLabel* label = labels_[i];
        TField* field = fields_[i];
        const int labelSpace = label ? label->Width() : 0;
        // Each editor's Tag is read as its natural width.
        const int natural = editor->Tag();
        // In one-column mode a new row starts for every entry when controls are data-aware, and
        // otherwise only when the field changes. In the other mode an entry wraps when label, x,
        // spacing and width reach the right edge: 60+300+4+50=414 against 400 wraps.
        const bool newRow = oneColumn ? dataAware || field != previous
                                      : labelSpace + x + horzInSpacing_ + natural >= right;
        if (newRow) {
            y += rowHeight;
            x = 5;
            rowHeight = 0;
            if (!move && y > height) return false;
        }
        // A field repeated side by side in one column: "from - to".
        const bool repeated = oneColumn && !newRow;
        int left = labelSpace + x + horzInSpacing_;
        if (oneColumn) left = repeated ? x + horzInSpacing_ : x + labelWidth + horzInSpacing_;
        int width = natural;
        // An editor that would cross the right edge is narrowed, never below zero. With left 360,
        // natural 80 and right 400, the width becomes 40.
        if (left + natural >= right) width = std::max(0, right - left);
        if (move) {
            if (label) {
                const int labelLeft = repeated ? x - (horzInSpacing_ + charWidth) / 2 : x;
                label->SetBounds(labelLeft, y + 3, label->Width(), label->Height());
            }
            const int top = IsCaptionControl(editor) ? y + 2 : y;
            editor->SetBounds(left, top, width, editor->Height());
        }
        x = left + width + horzOutSpacing_;
        rowHeight = std::max(rowHeight, editor->Height() + vertSpacing_);
        previous = field;
    }
    // The trailing vertSpacing_ of the last row is not counted against the height.
    return height >= y + rowHeight - vertSpacing_;
}

} // namespace nuv
