/*
 * Selects a dataset's fields by keyword or name list and lays the current record out as text
 * lines. RecordToLines keeps the fields IsPrintField accepts, then fills lines with
 * label-separator-value items or with paired rows of labels and values, reading values through
 * OwnText.
 */
#include "library/print/NuvPrintFields.h"

#include "library/core/NuvUtils.h"
#include "platform/core/Strings.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <QList>
#include <algorithm>

namespace nuv {

namespace {

// A technical field users are not shown.
constexpr int TechnicalFieldTag = 8;

// The field's text by its own conversion, with OnGetText set aside for the
// call.
QString OwnText(TField* field) {
    const TFieldGetTextEvent handler = field->OnGetText();
    if (!handler) return field->DisplayText();
    field->SetOnGetText({});
    // Puts the handler back on every exit, including when DisplayText throws.
    struct Restore {
        TField* field;
        const TFieldGetTextEvent& handler;
        ~Restore() { field->SetOnGetText(handler); }
    } restore{field, handler};
    return field->DisplayText();
}

} // namespace

bool IsPrintField(TDataSet* dataSet, const QString& fieldSpec, TField* field) {
    if (fieldSpec == "AllFields") return true;
    if (fieldSpec == "UserFields") return field->Tag() != TechnicalFieldTag;
    if (fieldSpec == "VisibleFields") return field->Tag() != TechnicalFieldTag && field->Visible();
    bool named = false;
    // Every name is looked up with no early exit, so an unknown name raises even after a match.
    for (const QString& name : fieldSpec.split(';'))
        if (dataSet->FieldByName(name.trimmed()) == field) named = true;
    return named;
}

void RecordToLines(TDataSet* dataSet, const QString& fieldSpec, TStrings* lines, qint16 width,
                   const QString& separator) {
    QList<TField*> fields;
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        TField* field = dataSet->Fields()->Fields(i);
        if (IsPrintField(dataSet, fieldSpec, field)) fields.append(field);
    }
    // Only width 0 needs a common label length, since then every item stands on its own line.
    int labelLength = 0;
    if (width == 0)
        for (TField* field : fields)
            labelLength = std::max(labelLength, int(field->DisplayLabel().size()));

    const bool columns = separator.isEmpty();
    QString line, values;
    for (TField* field : fields) {
        const QString label = field->DisplayLabel();
        const int itemWidth = std::max(int(label.size()), field->DisplayWidth());
        // With a separator, 2 counts the spaces around it: label Name, separator : and
        // DisplayWidth 10 give 4 + 1 + 10 + 2 = 17, so width 40 holds two items and the third
        // starts a new line.
        const int itemLength =
            columns ? itemWidth : int(label.size() + separator.size()) + itemWidth + 2;
        // The empty test lets an item wider than width start a line rather than leaving an empty
        // one; with width 0 every item after the first breaks.
        if (!line.isEmpty() && line.size() + itemLength > width) {
            lines->Add(line);
            if (columns) lines->Add(values);
            line.clear();
            values.clear();
        }
        const QString value = OwnText(field);
        if (columns) {
            line += AlignText(label, itemWidth, taCenter);
            values += AlignText(value, itemWidth, taLeftJustify);
        } else {
            line += (width != 0 ? label : AlignText(label, labelLength, taLeftJustify)) + " " +
                    separator + " " + AlignText(value, itemWidth, taLeftJustify);
        }
    }
    // Added even when no field qualifies, giving one empty line, or two in column layout.
    lines->Add(line);
    if (columns) lines->Add(values);
}

QString DashString(qint16 count) {
    return count > 0 ? QString(count, '-') : QString();
}

} // namespace nuv
