#include "DatasetPrintFixture.h"
#include "library/core/NuvOther.h"
#include "platform/core/Strings.h"
#include "platform/print/Printer.h"
#include "platform/ui/Memo.h"
#include "tests/platform/print/PdfTools.h"

#include <functional>

using namespace nuv;
using namespace nuv::test;

namespace {

QByteArray Lines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

const QString Titles = "No. |Name of | Sex |Lang";
const QStringList Records = {
    "   1|Carl    |  M  |1   ", "   2|Anna    |  F  |2   ", "   3|Eve     |  F  |1   ",
    "   4|Bob     |  M  |3   ", "   5|Dora    |  F  |2   ",
};

} // namespace

// The caption becomes the title; a title cut or centred in its column, a
// rule as long as the title row, each record aligned as its column, and
// the total row's texts between blanks.
TEST_P(DatasetPrint, TableIsPrintedInTheGridsColumns) {
    GoTo(3);
    ExpectDialog();
    PrintGridTable(grid);
    EXPECT_EQ(Printed(), Lines(QStringList{"People", Titles, QString(24, '-')} + Records));
    EXPECT_EQ(CurrentId(), 3);
    EXPECT_FALSE(people->ControlsDisabled());

    grid->SetTotal(true);
    grid->SetTotalValue("Name", "Count: 5");
    ExpectDialog();
    PrintGridTable(grid);
    EXPECT_EQ(Printed(), Lines(QStringList{"People", Titles, QString(24, '-')} + Records +
                               QStringList{"     Count: 5" + QString(11, ' ')}));
}

// A page range ending at page 2 stops reading records once page 3 would
// begin, and leaves the total line out.
TEST_P(DatasetPrint, APageRangeStopsTheRecords) {
    grid->SetTotal(true);
    grid->SetTotalValue("Name", "Count: 5");
    settings->WithoutPages = false;
    settings->Numbering = false;
    settings->PageHeight = 60;
    settings->PrintRange = 1;
    settings->Pages = "1-2";
    GoTo(2);
    ExpectDialog();
    PrintGridTable(grid);
    // Three lines to a page after one line of top margin.
    EXPECT_EQ(Printed(), "\r\n" + Lines({"People", Titles, QString(24, '-')}) + "\f\r\n" +
                             Lines(Records.mid(0, 3)) + "\f");
    EXPECT_EQ(CurrentId(), 2);
}

TEST_P(DatasetPrint, NothingHappensForAnEmptyDatasetOrACancelledDialog) {
    ExpectDialog(mrCancel);
    ExpectDialog(mrCancel);
    PrintGridTable(grid);
    PrintGridRecord(grid);
    EXPECT_FALSE(QFile::exists(file));

    people->SetFilter("Id = 99");
    people->SetFiltered(true);
    // No dialog is expected: the answerer fails on any.
    PrintGridTable(grid);
    PrintGridRecord(grid);
    people->Close();
    PrintGridTable(grid);
    EXPECT_TRUE(modal->AllAnswered());
    EXPECT_FALSE(QFile::exists(file));
}

// An error while printing is reported with the routine's own message, the
// document is abandoned and the dataset is where it was, its controls
// enabled; a document that cannot start is not reported.
TEST_P(DatasetPrint, ErrorsAreReportedAndThePositionRestored) {
    GoTo(4);
    people->FieldByName("Name")->SetOnGetText([](TField* f, QString& text, bool) {
        if (f->AsString() == "Eve") throw EDatabaseError("cannot show Eve");
        text = f->AsString();
    });
    ExpectDialog();
    modal->ExpectMessage();
    PrintGridTable(grid);
    EXPECT_EQ(modal->AskedDialogs().last().text, "Error printing table");
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(GetNuvPrinter()->InDoc());
    EXPECT_EQ(CurrentId(), 4);
    EXPECT_FALSE(people->ControlsDisabled());

    settings->FileName = dir.filePath("no-such-folder/table.txt");
    ExpectDialog();
    PrintGridTable(grid);
    ExpectDialog();
    PrintGridRecord(grid);
    EXPECT_TRUE(modal->AllAnswered());
    EXPECT_EQ(CurrentId(), 4);
}

TEST_P(DatasetPrint, HooksReplaceThePrintingAndTheirErrorsAreReported) {
    QList<QObject*> called;
    PrintGridHook = [&](QObject* g) { called << g; };
    PrintGridRecordHook = [&](QObject*) { throw EPrinterError("broken"); };
    PrintGridTable(grid);
    modal->ExpectMessage();
    PrintGridRecord(grid);
    EXPECT_EQ(called, QList<QObject*>{grid});
    ASSERT_EQ(modal->AskedDialogs().size(), 1);
    EXPECT_EQ(modal->AskedDialogs()[0].text, "Error printing record");
    PrintGridHook = [&](QObject*) { throw EPrinterError("broken"); };
    modal->ExpectMessage();
    PrintGridTable(grid);
    EXPECT_EQ(modal->AskedDialogs().last().text, "Error printing table");
    EXPECT_FALSE(QFile::exists(file));
    PrintGridHook = nullptr;
    PrintGridRecordHook = nullptr;
}

// The visible fields (not the technical Id, not the hidden photo) as label
// ">" value lines, labels aligned; OnGetText is not asked.
TEST_P(DatasetPrint, RecordIsPrintedAsLabelsAndValues) {
    people->FieldByName("Name")->SetOnGetText(
        [](TField*, QString& text, bool) { text = "from the event"; });
    GoTo(2);
    ExpectDialog();
    PrintGridRecord(grid);
    EXPECT_EQ(Printed(), Lines({"People", "Name > Anna      ", "Sex  > F  ", "Lang > 2   "}));
}

// The title of a dataset printed again stays as the user edited it.
TEST_P(DatasetPrint, TheUsersTitleSurvivesPrintingTheSameDatasetAgain) {
    ExpectDialog();
    PrintGridRecord(grid);
    modal->ExpectModal(
        mrOk, [](TForm* form) { form->findChild<TMemo*>("MemoTitle")->SetText("Our people"); });
    PrintGridRecord(grid);
    EXPECT_TRUE(Printed().startsWith("Our people\r\n"));
    ExpectDialog();
    PrintGridTable(grid);
    EXPECT_TRUE(Printed().startsWith("Our people\r\n"));
}

NUV_INSTANTIATE_ENGINE_SUITE(DatasetPrint);

// Copies repeat a text-mode document; graphics mode asks the printer for
// them in one document.
class DatasetPrintCopies : public DatasetPrint {};

TEST_P(DatasetPrintCopies, TextModeRepeatsTheDocumentGraphicsModeAsksThePrinter) {
    CupsDaemon& cups = CupsDaemon::Shared();
    ASSERT_TRUE(cups.IsRunning()) << cups.Error().toStdString();
    const QString queue = "Copies" + EngineFixture::DriverName(GetParam());
    cups.AddQueue(queue);
    Printer()->SetOutputFileName({});
    Printer()->Refresh();
    Printer()->SetPrinterIndex(int(Printer()->Printers().indexOf(queue)));
    settings->PrintMode = pmText;
    settings->Copies = 3;
    ExpectDialog();
    PrintGridTable(grid);
    ASSERT_TRUE(cups.WaitForFinishedJobs(queue, 3));
    EXPECT_EQ(cups.Jobs(queue).size(), 3);
    EXPECT_TRUE(cups.Output(queue).contains("   5|Dora    |  F  |2   \r\n"));

    const QString pdf = dir.filePath("table.pdf");
    Printer()->SetOutputFileName(pdf);
    settings->PrintMode = pmGraphics;
    ExpectDialog();
    PrintGridTable(grid);
    Printer()->SetOutputFileName({});
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
    EXPECT_EQ(Printer()->Copies(), 3);
    EXPECT_TRUE(PdfPageText(pdf, 1).contains("Dora"));
    EXPECT_EQ(cups.Jobs(queue).size(), 3);
}

NUV_INSTANTIATE_ENGINE_SUITE(DatasetPrintCopies);
