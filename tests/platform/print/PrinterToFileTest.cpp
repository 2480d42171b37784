/*
 * Tests a printer that writes PDF files: page metrics at 1200 pixels per inch, text found where
 * the canvas drew it, font sizes kept in points, aborting, misuse, and a file that cannot be
 * written. Each test gets a fresh temporary folder and a printer on A4 with out.pdf as its target,
 * and reads results back with the PDF tools. The last test covers the shared printer that Printer
 * makes on first use and FreePrinter frees.
 */
#include "platform/core/Exceptions.h"
#include "platform/print/Printer.h"
#include "platform/ui/Canvas.h"
#include "tests/platform/print/PdfTools.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// A printer writing PDF files into a temporary folder, on A4.
class PrinterToFileTest : public ::testing::Test {
protected:
    PrinterToFileTest() {
        printer.SetOutputFileName(pdf);
        printer.SetPaperSize(210, 297);
    }

    TempDir dir;
    // It is declared after dir because members are initialised in declaration order, so the folder
    // exists when this path is made from it.
    const QString pdf = dir.filePath("out.pdf");
    TPrinter printer;
};

TEST_F(PrinterToFileTest, MetricsOfA4AtThePdfResolution) {
    // A4 is 595 x 842 points; a PDF file has no unprintable margins.
    struct Case {
        TPrinterOrientation orientation;
        int widthMm, heightMm, pageWidth, pageHeight;
        const char* pdfSize;
    };
    const Case cases[] = {{poPortrait, 210, 297, 9917, 14033, "595 x 842 pts"},
                          {poLandscape, 297, 210, 14033, 9917, "842 x 595 pts"}};
    for (const Case& c : cases) {
        printer.SetOrientation(c.orientation);
        EXPECT_EQ(printer.ResolutionX(), 1200);
        EXPECT_EQ(printer.ResolutionY(), 1200);
        EXPECT_EQ(printer.OffsetX(), 0);
        EXPECT_EQ(printer.OffsetY(), 0);
        EXPECT_EQ(printer.PhysicalWidthMm(), c.widthMm);
        EXPECT_EQ(printer.PhysicalHeightMm(), c.heightMm);
        // The pixels come from the PDF page in points at 1200 per inch: 595 × 1200 / 72 = 9916.7
        // rounds to 9917, and 842 × 1200 / 72 = 14033.3 rounds to 14033.
        EXPECT_EQ(printer.PageWidth(), c.pageWidth);
        EXPECT_EQ(printer.PageHeight(), c.pageHeight);

        // An empty document still writes one page, and its size shows the orientation.
        printer.BeginDoc();
        printer.EndDoc();
        EXPECT_TRUE(PdfInfo(pdf, "Page size").startsWith(c.pdfSize)) << c.pdfSize;
    }
}

TEST_F(PrinterToFileTest, TwoPagesOfTextWhereTheyWereDrawn) {
    printer.SetTitle("People of the example");
    printer.BeginDoc();
    EXPECT_TRUE(printer.Printing());
    TCanvas* canvas = printer.Canvas();
    canvas->Font()->SetName("DejaVu Sans Mono");
    canvas->Font()->SetSize(12);
    canvas->Brush()->SetStyle(bsClear);
    // One inch in and two inches down.
    canvas->TextOut(1200, 2400, "Anna Schmidt");
    canvas->TextOut(1200, 2800, "Boris Volkov");
    EXPECT_EQ(printer.PageNumber(), 1);
    printer.NewPage();
    EXPECT_EQ(printer.PageNumber(), 2);
    // The canvas fetched before NewPage keeps drawing, now onto the second page.
    canvas->TextRect(QRect(1200, 1200, 6000, 400), 1200, 1200, "Camille Durand");
    printer.EndDoc();
    EXPECT_FALSE(printer.Printing());
    EXPECT_FALSE(printer.Aborted());

    EXPECT_EQ(PdfInfo(pdf, "Pages"), "2");
    EXPECT_EQ(PdfInfo(pdf, "Title"), "People of the example");
    const QString first = PdfPageText(pdf, 1);
    EXPECT_TRUE(first.contains("Anna Schmidt")) << first.toStdString();
    EXPECT_TRUE(first.contains("Boris Volkov")) << first.toStdString();
    EXPECT_FALSE(first.contains("Camille"));
    const QString second = PdfPageText(pdf, 2);
    EXPECT_TRUE(second.contains("Camille Durand")) << second.toStdString();

    const QRectF anna = PdfWordBox(pdf, 1, "Anna");
    // The 1200 and 2400 pixels at 1200 per inch are 72 and 144 points.
    EXPECT_NEAR(anna.left(), 72, 2);
    EXPECT_NEAR(anna.top(), 144, 4);
    // 12 points tall, whatever the device's resolution.
    EXPECT_NEAR(anna.height(), 12, 4);
}

TEST_F(PrinterToFileTest, FontsAssignedToTheCanvasKeepTheirPointSize) {
    TFont screenFont;
    screenFont.SetName("DejaVu Sans Mono");
    screenFont.SetSize(12);
    printer.Canvas()->Font()->SetSize(9);
    printer.BeginDoc();
    EXPECT_EQ(printer.Canvas()->Font()->Size(), 9);
    // Height is minus the size in pixels: 9 points at 1200 per inch give 9 × 1200 / 72 = 150, and
    // 12 points give 200.
    EXPECT_EQ(printer.Canvas()->Font()->Height(), -150);
    // A font made apart from the printer keeps its point size of 12 once assigned, and Height
    // follows the printer's resolution.
    printer.Canvas()->SetFont(&screenFont);
    EXPECT_EQ(printer.Canvas()->Font()->Size(), 12);
    EXPECT_EQ(printer.Canvas()->Font()->Height(), -200);
    EXPECT_GE(printer.Canvas()->TextHeight("Ag"), 200);
    EXPECT_LT(printer.Canvas()->TextHeight("Ag"), 300);
    printer.EndDoc();
}

TEST_F(PrinterToFileTest, AbortRemovesTheFile) {
    printer.BeginDoc();
    printer.Canvas()->TextOut(0, 0, "never printed");
    // Abort ends printing and deletes the partial file, and the next BeginDoc clears Aborted.
    printer.Abort();
    EXPECT_FALSE(printer.Printing());
    EXPECT_TRUE(printer.Aborted());
    EXPECT_FALSE(QFile::exists(pdf));

    printer.BeginDoc();
    EXPECT_FALSE(printer.Aborted());
    printer.EndDoc();
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST_F(PrinterToFileTest, MisuseIsAnErrorAndChangesNothing) {
    const QString notPrinting = "Printer is not currently printing";
    EXPECT_EQ(ErrorOf([&] { printer.NewPage(); }), notPrinting);
    EXPECT_EQ(ErrorOf([&] { printer.EndDoc(); }), notPrinting);
    EXPECT_EQ(ErrorOf([&] { printer.Abort(); }), notPrinting);
    // A refused setting keeps its old value: copies stay 1.
    EXPECT_EQ(ErrorOf([&] { printer.SetCopies(0); }), "Invalid number of copies 0");
    EXPECT_EQ(printer.Copies(), 1);
    EXPECT_EQ(ErrorOf([&] { printer.SetPaperSize(0, 297); }), "Invalid paper size 0 x 297 mm");

    printer.BeginDoc();
    const QString printing = "Printing in progress";
    // While printing, starting again and changing the page or the target are refused, and the
    // printer keeps portrait, the same file and A4.
    EXPECT_EQ(ErrorOf([&] { printer.BeginDoc(); }), printing);
    EXPECT_EQ(ErrorOf([&] { printer.SetOrientation(poLandscape); }), printing);
    EXPECT_EQ(ErrorOf([&] { printer.SetOutputFileName(dir.filePath("other.pdf")); }), printing);
    EXPECT_EQ(ErrorOf([&] { printer.SetCopies(2); }), printing);
    EXPECT_EQ(ErrorOf([&] { printer.SetPaperSize(148, 210); }), printing);
    EXPECT_EQ(ErrorOf([&] { printer.SetPrinterIndex(-1); }), printing);
    EXPECT_EQ(printer.Orientation(), poPortrait);
    EXPECT_EQ(printer.OutputFileName(), pdf);
    EXPECT_EQ(printer.PhysicalWidthMm(), 210);
    printer.EndDoc();
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
}

TEST_F(PrinterToFileTest, FileThatCannotBeWrittenFailsAtTheStart) {
    const QString unwritable = dir.filePath("no such folder/out.pdf");
    printer.SetOutputFileName(unwritable);
    // The failure shows at BeginDoc and leaves the printer idle, so a writable path afterwards
    // prints normally.
    EXPECT_EQ(ErrorOf([&] { printer.BeginDoc(); }),
              QString("Cannot start printing on '%1': the file cannot be written").arg(unwritable));
    EXPECT_FALSE(printer.Printing());
    printer.SetOutputFileName(pdf);
    printer.BeginDoc();
    printer.EndDoc();
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
}

TEST(SharedPrinter, MadeOnFirstUseAndFreed) {
    TPrinter* printer = Printer();
    EXPECT_EQ(Printer(), printer);
    // After FreePrinter, the next call to Printer makes a new printer with default settings, so
    // the copies set here are gone; the second FreePrinter frees that one.
    printer->SetCopies(3);
    FreePrinter();
    EXPECT_EQ(Printer()->Copies(), 1);
    FreePrinter();
}

} // namespace
