/*
 * Tests a printer on queues of a private CUPS service: listing the queues and following the
 * default, papers and printable margins taken from a queue's driver, and graphics that reach the
 * queue only when the document ends. Select refreshes the list before looking a queue up, since
 * queues the test adds are seen only after a refresh. A last test points the CUPS client at a port
 * with no service to show a printer that has no queues.
 */
#include "platform/core/Exceptions.h"
#include "platform/print/Printer.h"
#include "platform/ui/Canvas.h"
#include "tests/platform/print/PdfTools.h"
#include "tests/support/CupsDaemon.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TempDir.h"

#include <cups/ipp.h>
#include <gtest/gtest.h>

using namespace nuv;
using namespace nuv::test;

namespace {

// A printer on the private print service's queues. The service is shared
// by the whole test program, so other tests' queues may be listed too.
class PrinterQueueTest : public CupsTest {
protected:
    void Select(const QString& queue) {
        printer.Refresh();
        // A queue that is not listed gives -1, which fails the assertion before any index is set.
        const int index = int(printer.Printers().indexOf(queue));
        ASSERT_GE(index, 0) << queue.toStdString();
        printer.SetPrinterIndex(index);
    }

    TPrinter printer;
};

TEST_F(PrinterQueueTest, ListsTheQueuesAndSelectsTheDefault) {
    Cups().AddQueue("ListedFirst");
    Cups().AddQueue("ListedSecond");
    Cups().SetDefaultQueue("ListedSecond");
    printer.Refresh();
    const QStringList queues = printer.Printers();
    ASSERT_TRUE(queues.contains("ListedFirst")) << queues.join(", ").toStdString();
    ASSERT_TRUE(queues.contains("ListedSecond")) << queues.join(", ").toStdString();
    EXPECT_EQ(printer.PrinterName(), "ListedSecond");
    EXPECT_EQ(printer.PrinterIndex(), queues.indexOf("ListedSecond"));

    printer.SetPrinterIndex(int(queues.indexOf("ListedFirst")));
    EXPECT_EQ(printer.PrinterName(), "ListedFirst");
    // Indexes past the list or below -1 are refused and leave the selection as it was; -1 itself
    // goes back to the default queue.
    EXPECT_EQ(ErrorOf([&] { printer.SetPrinterIndex(int(queues.size())); }),
              "Printer selected is not valid");
    EXPECT_EQ(ErrorOf([&] { printer.SetPrinterIndex(-2); }), "Printer selected is not valid");
    EXPECT_EQ(printer.PrinterName(), "ListedFirst");
    printer.SetPrinterIndex(-1);
    EXPECT_EQ(printer.PrinterName(), "ListedSecond");

    // A queue that goes away gives way to the default.
    printer.SetPrinterIndex(int(queues.indexOf("ListedFirst")));
    Cups().RemoveQueue("ListedFirst");
    // Refresh notices the removed queue and moves the selection to the default.
    printer.Refresh();
    EXPECT_FALSE(printer.Printers().contains("ListedFirst"));
    EXPECT_EQ(printer.PrinterName(), "ListedSecond");
}

TEST_F(PrinterQueueTest, PapersAndMarginsComeFromTheQueuesDriver) {
    Cups().AddQueue("WithDriver");
    Select("WithDriver");
    EXPECT_EQ(printer.Papers(), (QList<TPaperSize>{{"A4", 2100, 2970}, {"US Letter", 2159, 2794}}));
    // The driver cannot print the outer 18 points at the left and 36 at
    // the top: 300 and 600 pixels at 1200 per inch.
    EXPECT_EQ(printer.ResolutionX(), 1200);
    EXPECT_EQ(printer.OffsetX(), 300);
    EXPECT_EQ(printer.OffsetY(), 600);
    EXPECT_EQ(printer.PhysicalWidthMm(), 210);
    EXPECT_EQ(printer.PhysicalHeightMm(), 297);
    // The printable size is the A4 sheet of 9917 by 14033 pixels less twice each offset: 9917 - 2
    // × 300 = 9317 and 14033 - 2 × 600 = 12833.
    EXPECT_EQ(printer.PageWidth(), 9317);
    EXPECT_EQ(printer.PageHeight(), 12833);

    // Physical sizes are rounded to whole millimetres, so 215.9 gives 216 and 279.4 gives 279; the
    // top offset stays 600 on this paper.
    printer.SetPaperSize(215.9, 279.4);
    EXPECT_EQ(printer.PhysicalWidthMm(), 216);
    EXPECT_EQ(printer.PhysicalHeightMm(), 279);
    EXPECT_EQ(printer.OffsetY(), 600);

    // A file has no driver: the standard papers.
    printer.SetOutputFileName("unused.pdf");
    EXPECT_EQ(printer.Papers(), StandardPapers());
    EXPECT_TRUE(printer.Papers().contains(TPaperSize{"A4", 2100, 2970}));
}

TEST_F(PrinterQueueTest, GraphicsReachTheQueueAsOneJobAtTheEnd) {
    const QString queue = "Graphics";
    Cups().AddQueue(queue);
    Select(queue);
    printer.SetTitle("People list");
    printer.BeginDoc();
    printer.Canvas()->TextOut(0, 0, "Corner");
    printer.NewPage();
    printer.Canvas()->TextOut(0, 0, "Second");
    // Nothing is sent before EndDoc, even after a finished page.
    EXPECT_TRUE(Cups().Jobs(queue).isEmpty());
    printer.EndDoc();

    ASSERT_TRUE(Cups().WaitForFinishedJobs(queue, 1));
    const QList<CupsDaemon::Job> jobs = Cups().Jobs(queue);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);
    EXPECT_EQ(jobs[0].title, "People list");
    TempDir dir;
    const QString pdf = dir.writeFile("job.pdf", Cups().Output(queue));
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "2");
    // The canvas's origin is the corner of the printable area.
    const QRectF corner = PdfWordBox(pdf, 1, "Corner");
    // 18 and 36 points are the offsets of 300 and 600 pixels at 1200 per inch; the tolerance
    // allows for the glyph's box.
    EXPECT_NEAR(corner.left(), 18, 2);
    EXPECT_NEAR(corner.top(), 36, 4);
    EXPECT_FALSE(PdfWordBox(pdf, 2, "Second").isEmpty());
}

TEST_F(PrinterQueueTest, AbortedDocumentNeverReachesTheQueue) {
    const QString queue = "Aborted";
    Cups().AddQueue(queue);
    Select(queue);
    printer.BeginDoc();
    printer.Canvas()->TextOut(0, 0, "never printed");
    printer.Abort();
    EXPECT_TRUE(printer.Aborted());
    EXPECT_TRUE(Cups().Jobs(queue).isEmpty());
}

TEST(PrinterWithoutService, NoQueuesAndOnlyFilesToPrintTo) {
    // Nothing listens on port 1.
    const QByteArray server = qgetenv("CUPS_SERVER");
    // With the client pointed at a closed port, nothing is listed, nothing is selected and only
    // files can be printed to; CUPS_SERVER is put back at the end, or removed if it was unset.
    qputenv("CUPS_SERVER", "127.0.0.1:1");
    TPrinter printer;
    EXPECT_TRUE(printer.Printers().isEmpty());
    EXPECT_EQ(printer.PrinterIndex(), -1);
    EXPECT_EQ(printer.PrinterName(), "");
    EXPECT_EQ(printer.Papers(), StandardPapers());
    EXPECT_EQ(ErrorOf([&] { printer.BeginDoc(); }),
              "There is no default printer currently selected");
    EXPECT_FALSE(printer.Printing());
    if (server.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", server);
}

} // namespace
