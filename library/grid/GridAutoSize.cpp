/*
 * Sizes fields from a sample of their data. AutoSizeFields opens or settles the dataset and takes
 * each field's longest display text among the first records. From that it sets the DisplayWidth
 * and, with column resizing on, the first column's width. Scope guards undo the changes in reverse
 * order on any exit, exceptions included: the position goes back first, then controls are enabled
 * again, then a dataset opened here is closed.
 */
#include "library/grid/GridAutoSize.h"

#include "library/data/ControlsDisabled.h"
#include "library/data/KeepPosition.h"
#include "library/lookup/NuvLookField.h"
#include "platform/db/BlobField.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/DBGridColumns.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"

#include <QList>
#include <algorithm>

namespace nuv {

namespace {

// Each value counts at most this many characters, so one long text cannot make a column huge.
constexpr int MaxLength = 255;

bool Measured(TField* field) {
    return !qobject_cast<TBlobField*>(field) && !qobject_cast<TNuvLookField*>(field);
}

// The longest display text per field among the next sampleCount records.
QList<int> Lengths(TDataSet* dataSet, int sampleCount) {
    QList<int> lengths(dataSet->FieldCount(), 0);
    dataSet->First();
    for (int n = 0; n < sampleCount && !dataSet->Eof(); ++n) {
        for (int i = 0; i < lengths.size(); ++i) {
            TField* field = dataSet->Fields()->Fields(i);
            if (!Measured(field)) continue;
            const int length = int(std::min<qsizetype>(field->DisplayText().size(), MaxLength));
            lengths[i] = std::max(lengths[i], length);
        }
        dataSet->Next();
    }
    return lengths;
}

TColumn* FirstColumnOf(TDBGrid* grid, TField* field) {
    TDBGridColumns* columns = grid->Columns();
    for (int i = 0; i < columns->Count(); ++i)
        if (columns->Items(i)->Field() == field) return columns->Items(i);
    return nullptr;
}

// Qt's fonts have no overhang, so the width is the characters' plus 4.
void SizeColumn(TDBGrid* grid, TField* field, int characters) {
    TColumn* column = FirstColumnOf(grid, field);
    if (!column) return;
    TCanvas* canvas = grid->Canvas();
    canvas->Font()->Assign(column->Font());
    column->SetWidth(canvas->TextWidth("0") * characters + 4);
}

} // namespace

void AutoSizeFields(TDBGrid* grid, TDataSet* dataSet, int sampleCount) {
    // Given a grid, its dataset replaces the dataSet argument, even when that is null.
    if (grid) dataSet = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
    if (!dataSet) return;
    const bool wasActive = dataSet->Active();
    if (wasActive)
        dataSet->CheckBrowseMode();
    else
        dataSet->Open();
    struct CloseAgain {
        TDataSet* dataSet;
        bool close;
        ~CloseAgain() {
            if (close) dataSet->Close();
        }
    } closeAgain{dataSet, !wasActive};
    // An empty dataset sizes nothing, but is still closed again when it was opened here.
    if (dataSet->Bof() && dataSet->Eof()) return;

    ControlsDisabled disabled(dataSet);
    TBookmark bookmark;
    // A dataset opened here keeps an empty bookmark, so GoBack does nothing and the cursor stays
    // where the scan ended.
    if (wasActive) bookmark = dataSet->GetBookmark();
    struct GoBack {
        TDataSet* dataSet;
        TBookmark& bookmark;
        ~GoBack() {
            if (bookmark.isEmpty()) return;
            GotoBookmarkSafe(dataSet, bookmark);
            dataSet->FreeBookmark(bookmark);
        }
    } goBack{dataSet, bookmark};

    const QList<int> lengths = Lengths(dataSet, sampleCount);
    const bool sizeColumns = grid && grid->Options().testFlag(dgColumnResize);
    for (int i = 0; i < lengths.size(); ++i) {
        const int length = lengths[i];
        if (length <= 0) continue;
        TField* field = dataSet->Fields()->Fields(i);
        // For example, L = 45 gives 45 / 20 = 2 and 2 + 45 + 1 = 48 characters.
        const int characters = length / 20 + length + 1;
        if (sizeColumns) SizeColumn(grid, field, characters);
        field->SetDisplayWidth(characters);
    }
}

} // namespace nuv
