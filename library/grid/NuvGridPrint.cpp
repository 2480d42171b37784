/*
 * Prints the grid's dataset as a text table, or prints its current record, unless a hook set for
 * that path does the printing instead. Both paths refuse an inactive or empty dataset and take the
 * title from a string Caption property. They then run the print dialog and print Runs() documents,
 * abandoning an open document and showing one message on error. The table path measures column
 * widths in characters from the grid's font, walks the records from the first with controls
 * disabled, and returns to a saved bookmark afterwards.
 */
#include "library/core/NuvApp.h"
#include "library/core/NuvOther.h"
#include "library/core/NuvUtils.h"
#include "library/data/ControlsDisabled.h"
#include "library/grid/ListTotal.h"
#include "library/grid/NuvGrid.h"
#include "library/print/DiPrint.h"
#include "library/print/NuvPrint.h"
#include "library/print/NuvPrintConsts.h"
#include "platform/core/Strings.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/dbui/DBGridColumns.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"

#include <QMetaProperty>
#include <exception>

namespace nuv {

namespace {

// The grid's total texts are asked for through its own virtual, which
// only the grid and its descendants may call.
struct TotalTextAccess : TNuvDbGrid {
    static bool Get(TNuvDbGrid* grid, int col, QString& text) {
        // Naming the member through the derived struct lets this function reach a protected
        // virtual, and the call still dispatches to the grid's override.
        return (grid->*(&TotalTextAccess::GetTotalText))(col, text);
    }
};

TDataSet* PrintableDataSet(TDBGrid* grid) {
    TDataSource* source = grid ? grid->DataSource() : nullptr;
    TDataSet* dataSet = source ? source->DataSet() : nullptr;
    // Bof and Eof together mean there are no records, so an empty dataset prints nothing.
    if (!dataSet || !dataSet->Active() || (dataSet->Bof() && dataSet->Eof())) return nullptr;
    return dataSet;
}

// Runs a grid hook; its error becomes the message.
void RunHook(const TGridHook& hook, TDBGrid* grid, const char* message) {
    try {
        hook(grid);
    } catch (...) {
        // An error of any type from the hook is shown as the fixed message.
        NuvApp()->ShowMessage(message);
    }
}

// The title from the dataset's caption, then the dialog; false when it is
// cancelled.
bool SetUpPrint(TDataSet* dataSet) {
    TNuvPrintSet* settings = GetNuvPrintSet();
    const QMetaObject* meta = dataSet->metaObject();
    const int caption = meta->indexOfProperty("Caption");
    // Caption is used only when it is a string-typed property of the dataset. Otherwise the title
    // is empty.
    if (caption >= 0 && meta->property(caption).metaType().id() == QMetaType::QString)
        settings->AssignTitle(meta->property(caption).read(dataSet).toString(), dataSet);
    else
        settings->AssignTitle(QString(), dataSet);
    return GetDialPrint()->Execute(settings);
}

// A text-mode document is repeated for copies; graphics mode hands them to
// the printer and file mode writes one file.
int Runs() {
    const TNuvPrintSet* settings = GetNuvPrintSet();
    // Copies below 1 still give one run.
    return settings->PrintMode == pmText ? std::max<int>(1, settings->Copies) : 1;
}

// Abandons the document after an error, which is reported instead.
void AbandonAndReport(const char* message) {
    TNuvPrinter* printer = GetNuvPrinter();
    if (printer->InDoc()) {
        try {
            // Only a std::exception from AbortDoc is swallowed.
            printer->AbortDoc();
        } catch (const std::exception&) {
            // The first error is the one reported.
        }
    }
    NuvApp()->ShowMessage(message);
}

TAlignment AlignmentOf(TColumn* column) {
    return column->Alignment();
}

// One run of the table: titles, rule, records, totals.
void PrintTableRun(TNuvDbGrid* grid, TDataSet* dataSet, const QList<int>& widths) {
    TNuvPrinter* printer = GetNuvPrinter();
    TDBGridColumns* columns = grid->Columns();
    QString titles;
    for (int i = 0; i < columns->Count(); ++i) {
        if (i > 0) titles += '|';
        titles += AlignText(columns->Items(i)->Title()->Caption(), widths[i], taCenter);
    }
    printer->Print(titles);
    // The rule matches the title line's length, capped at 32767 to fit qint16.
    printer->Print(DashString(qint16(std::min<qsizetype>(titles.size(), 32767))));
    // The loop stops at the end of the dataset or when the printer has no more pages.
    while (!dataSet->Eof() && printer->MorePages()) {
        QString line;
        for (int i = 0; i < columns->Count(); ++i) {
            if (i > 0) line += '|';
            TColumn* column = columns->Items(i);
            TField* field = column->Field();
            line +=
                AlignText(field ? field->DisplayText() : QString(), widths[i], AlignmentOf(column));
        }
        printer->Print(line);
        dataSet->Next();
    }
    // Totals come from TotalsList by field name when it exists, else from the grid's virtual. A
    // false return leaves the cell empty. Total cells are separated by spaces, not bars.
    if (grid->Total() && printer->MorePages()) {
        QString totals;
        for (int i = 0; i < columns->Count(); ++i) {
            if (i > 0) totals += ' ';
            TColumn* column = columns->Items(i);
            QString text;
            if (const TListTotal* list = grid->TotalsList())
                text = list->Text(column->FieldName());
            else if (!TotalTextAccess::Get(grid, i, text))
                text.clear();
            totals += AlignText(text, widths[i], AlignmentOf(column));
        }
        printer->Print(totals);
    }
}

} // namespace

void PrintGridTable(TNuvDbGrid* Grid) {
    TDataSet* dataSet = PrintableDataSet(Grid);
    if (!dataSet) return;
    if (PrintGridHook) {
        RunHook(PrintGridHook, Grid, SErrorPrintingTable);
        return;
    }
    if (!SetUpPrint(dataSet)) return;

    TCanvas* canvas = Grid->Canvas();
    canvas->Font()->Assign(Grid->Font());
    // The minimum of 1 avoids dividing by zero. For example, a width of 64 with 7-pixel digits
    // gives 64/7+1 = 10 characters.
    const int charWidth = std::max(1, canvas->TextWidth("0"));
    QList<int> widths;
    for (int i = 0; i < Grid->Columns()->Count(); ++i)
        widths << Grid->Columns()->Items(i)->Width() / charWidth + 1;

    const int runs = Runs();
    TBookmark bookmark = dataSet->GetBookmark();
    {
        // The scope covers every run and the return to the bookmark.
        ControlsDisabled disabled(dataSet);
        TNuvPrinter* printer = GetNuvPrinter();
        for (int run = 0; run < runs; ++run) {
            try {
                dataSet->First();
                // A document that does not begin skips that run with no message.
                if (!printer->BeginDoc(GetNuvPrintSet())) continue;
                PrintTableRun(Grid, dataSet, widths);
                printer->EndDoc();
            } catch (...) {
                // After an error, the remaining runs are not printed.
                AbandonAndReport(SErrorPrintingTable);
                break;
            }
        }
        try {
            // Checked first, because printing moved the dataset and the bookmarked record may no
            // longer be valid.
            if (dataSet->BookmarkValid(bookmark)) dataSet->GotoBookmark(bookmark);
        } catch (const std::exception&) {
            // The record may be gone; the dataset stays where printing left it.
        }
        // The bookmark is freed whether or not the return succeeded.
        dataSet->FreeBookmark(bookmark);
    }
}

void PrintGridRecord(TDBGrid* Grid) {
    TDataSet* dataSet = PrintableDataSet(Grid);
    if (!dataSet) return;
    if (PrintGridRecordHook) {
        RunHook(PrintGridRecordHook, Grid, SErrorPrintingRecord);
        return;
    }
    if (!SetUpPrint(dataSet)) return;
    const int runs = Runs();
    TStringList lines;
    TNuvPrinter* printer = GetNuvPrinter();
    try {
        // The record becomes lines once, and the same lines are printed for each run.
        RecordToLines(dataSet, "VisibleFields", &lines, 0, ">");
        for (int run = 0; run < runs; ++run) {
            if (!printer->BeginDoc(GetNuvPrintSet())) continue;
            printer->PrintLines(&lines);
            printer->EndDoc();
        }
    } catch (...) {
        AbandonAndReport(SErrorPrintingRecord);
    }
}

} // namespace nuv
