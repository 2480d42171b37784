/*
 * Tests graphics-mode printing by pointing the platform printer at a PDF in a temporary folder and
 * reading the result back with the PDF tools: page count, page size, text per page and word boxes.
 * The fixture sets the output file in its constructor and clears it in its destructor, so every
 * document of a test lands in that test's out.pdf. PrintDocument drives BeginDoc, Print and
 * EndDoc. The checks then compare the numbered lines found across the pages with the lines sent,
 * and look for page numbers with a pattern that tolerates lost blanks.
 */
#include "PrintFixture.h"
#include "tests/platform/print/PdfTools.h"

#include <QRegularExpression>
#include <functional>

using namespace nuv;
using namespace nuv::test;

namespace {

// pdftotext closes up the blanks of "- 2 -" in the small number font.
bool HasPageNumber(const QString& text, int number) {
    // Any whitespace, or none, may sit between the dashes and the number, so "-2-" and "- 2 -"
    // both match, while "- 12 -" does not match for 2.
    return text.contains(QRegularExpression(QString(R"(-\s*%1\s*-)").arg(number)));
}

// Graphics documents drawn into a PDF file through the platform printer.
class GraphicsModeTest : public ::testing::Test {
public:
    GraphicsModeTest() {
        // Clearing the name again on destruction keeps the PDF output from carrying over to other
        // fixtures that use the same printer.
        Printer()->SetOutputFileName(pdf);
        settings.Title = "Report";
    }
    ~GraphicsModeTest() override { Printer()->SetOutputFileName({}); }

    // toInt gives 0 for an answer that is not a number.
    int Pages() const { return PdfInfo(pdf, "Pages").toInt(); }
    // Every "L<n>" on the pages, in page order.
    QStringList LinesOnPages() const {
        QStringList found;
        for (int page = 1; page <= Pages(); ++page) {
            const QString text = PdfPageText(pdf, page);
            // \b makes "L12" match whole rather than as "L1"; matches come in text order within
            // each page, so the list follows page order, then reading order.
            for (const auto& match : QRegularExpression(R"(\bL\d+\b)").globalMatch(text))
                found << match.captured();
        }
        return found;
    }

    TempDir dir;
    const QString pdf = dir.filePath("out.pdf");
    TNuvPrintSet settings;
    TNuvPrinter engine;
};

} // namespace

TEST_F(GraphicsModeTest, TitleLinesAndNumbersOnPagesOfTheSettingsPaper) {
    ASSERT_TRUE(PrintDocument(engine, settings, NumberedLines(150)));
    const int pages = Pages();
    ASSERT_GE(pages, 3);
    EXPECT_EQ(PdfInfo(pdf, "Page size"), "595 x 842 pts (A4)");
    // Comparing with the full list checks that no line is lost, doubled or reordered across page
    // breaks.
    EXPECT_EQ(LinesOnPages(), NumberedLines(150));
    const QString first = PdfPageText(pdf, 1);
    EXPECT_TRUE(first.contains("Report"));
    EXPECT_FALSE(HasPageNumber(first, 1));
    for (int page = 2; page <= pages; ++page)
        EXPECT_TRUE(HasPageNumber(PdfPageText(pdf, page), page)) << page;
    // At the top, inside the 20 mm margin (57 points).
    const QRectF number = PdfWordBox(pdf, 2, "2");
    ASSERT_FALSE(number.isNull());
    EXPECT_LT(number.bottom(), 57);
}

TEST_F(GraphicsModeTest, PageSettingsShapeTheDocument) {
    struct Case {
        const char* name;
        std::function<void(TNuvPrintSet&)> set;
        QString pageSize;
        std::function<void(const GraphicsModeTest&)> check;
    };
    // Set by the "defaults" case, which must stay first; the landscape and interval cases compare
    // against it.
    int intervalOnePages = 0;
    const Case cases[] = {
        {"defaults", [](TNuvPrintSet&) {}, "595 x 842 pts (A4)",
         [&](const GraphicsModeTest& t) { intervalOnePages = t.Pages(); }},
        {"landscape",
         [](TNuvPrintSet& s) {
             // Landscape turns Portrait off and swaps the millimetre sizes, so fewer lines fit on
             // the 210 mm height and more pages are needed.
             s.Portrait = false;
             s.PageWidth = 297;
             s.PageHeight = 210;
         },
         "842 x 595 pts (A4)",
         [&](const GraphicsModeTest& t) { EXPECT_GT(t.Pages(), intervalOnePages); }},
        {"double interval", [](TNuvPrintSet& s) { s.Interval = 2; }, "595 x 842 pts (A4)",
         [&](const GraphicsModeTest& t) { EXPECT_GT(t.Pages(), intervalOnePages); }},
        {"pages 2 and 3",
         [](TNuvPrintSet& s) {
             s.PrintRange = 1;
             s.Pages = "2-3";
         },
         "595 x 842 pts (A4)",
         [&](const GraphicsModeTest& t) {
             // Only pages 2 and 3 are drawn, so PDF page 1 carries page 2: its number, and not the
             // title that belongs to page 1.
             EXPECT_EQ(t.Pages(), 2);
             EXPECT_TRUE(HasPageNumber(PdfPageText(t.pdf, 1), 2));
             EXPECT_FALSE(PdfPageText(t.pdf, 1).contains("Report"));
         }},
        {"numbers at the bottom", [](TNuvPrintSet& s) { s.NumberAtTop = false; },
         "595 x 842 pts (A4)",
         [&](const GraphicsModeTest& t) {
             // Below the 20 mm bottom margin of the 842 points.
             EXPECT_GT(PdfWordBox(t.pdf, 2, "2").top(), 842 - 57);
         }},
    };
    // Each case starts from fresh settings, so no case's changes leak into the next; the engine is
    // reused, so every run also checks that it starts again after EndDoc.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNuvPrintSet fresh;
        fresh.Title = "Report";
        c.set(fresh);
        ASSERT_TRUE(PrintDocument(engine, fresh, NumberedLines(150)));
        EXPECT_EQ(PdfInfo(pdf, "Page size"), c.pageSize);
        c.check(*this);
    }
}

// Words move to the next line when the line is full; a word wider than the
// line is cut where it fits.
TEST_F(GraphicsModeTest, LongLinesWrapAtBlanksAndLongWordsAreCut) {
    // Twelve repeats of four words are far wider than one line and must wrap; trimmed drops the
    // last blank.
    const QString words = QString("alpha beta gamma delta ").repeated(12).trimmed();
    const QString longWord = QString(150, 'w');
    ASSERT_TRUE(PrintDocument(engine, settings, {words, longWord}));
    const QString text = PdfPageText(pdf, 1);
    EXPECT_EQ(text.count("alpha"), 12);
    EXPECT_EQ(text.count("delta"), 12);
    // Blank lines are dropped so that index 0 is the title and index 1 is the first wrapped line.
    QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    for (QString& line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    ASSERT_GE(lines.size(), 4) << text.toStdString();
    // Neither the title nor the words contain 'w', so 150 of them mean the cut word lost nothing.
    EXPECT_EQ(lines.join("").count('w'), 150);
    EXPECT_TRUE(lines.at(1).startsWith("alpha beta")) << text.toStdString();
}

TEST_F(GraphicsModeTest, CopiesGoToThePrinterAndAnEmptyRangeStartsNothing) {
    settings.Copies = 3;
    ASSERT_TRUE(PrintDocument(engine, settings, {"a"}));
    EXPECT_EQ(Printer()->Copies(), 3);
    EXPECT_EQ(Pages(), 1);

    // Removing the file first makes the existence check below reflect only this attempt.
    QFile::remove(pdf);
    settings.PrintRange = 1;
    settings.Pages = "abc";
    EXPECT_FALSE(engine.BeginDoc(&settings));
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(Printer()->Printing());
}

TEST_F(GraphicsModeTest, AnAbandonedDocumentLeavesNoFile) {
    ASSERT_TRUE(engine.BeginDoc(&settings));
    engine.Print("half");
    engine.AbortDoc();
    EXPECT_FALSE(engine.InDoc());
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_FALSE(QFile::exists(pdf));
}
