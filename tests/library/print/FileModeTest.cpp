#include "PrintFixture.h"
#include "tests/support/ErrorOf.h"

#include <functional>

using namespace nuv;
using namespace nuv::test;

namespace {

// Lines first to last of NumberedLines, each with CR LF.
QByteArray Body(int first, int last) {
    QByteArray bytes;
    for (int i = first; i <= last; ++i)
        bytes += "L" + QByteArray::number(i) + "\r\n";
    return bytes;
}

QByteArray Blanks(int count) {
    return QByteArray(count, ' ');
}

} // namespace

// A4 with the default margins counts 2 lines of top margin, a bottom limit
// at line 39 and a page end at 42: the title and 36 lines fill page 1, 37
// lines each page after it; margins 7 to 76 characters.
TEST_F(FileModeTest, PagesNumbersAndRangesByteForByte) {
    struct Case {
        const char* name;
        std::function<void(TNuvPrintSet&)> set;
        int lines;
        QByteArray expected;
    };
    const QByteArray centred2 = Blanks(39) + "- 2 -\r\n";
    const QByteArray centred3 = Blanks(39) + "- 3 -\r\n";
    const Case cases[] = {
        {"defaults: no number on page 1, centred at the top after", [](TNuvPrintSet&) {}, 80,
         "\r\nT\r\n" + Body(1, 36) + "\f" + centred2 + Body(37, 73) + "\f" + centred3 +
             Body(74, 80) + "\f"},
        {"without pages: no breaks, margins or numbers",
         [](TNuvPrintSet& s) { s.WithoutPages = true; }, 80, "T\r\n" + Body(1, 80)},
        {"page 2 only",
         [](TNuvPrintSet& s) {
             s.PrintRange = 1;
             s.Pages = "2";
         },
         80, centred2 + Body(37, 73) + "\f"},
        {"pages 1 and 3 of a list with noise",
         [](TNuvPrintSet& s) {
             s.PrintRange = 1;
             s.Pages = "x1; 3-3, 0";
         },
         80, "\r\nT\r\n" + Body(1, 36) + "\f" + centred3 + Body(74, 80) + "\f"},
        {"bottom left, format with #, also on page 1",
         [](TNuvPrintSet& s) {
             s.NumberAtTop = false;
             s.NumberAlignment = 0;
             s.NumberFormat = "Page #";
             s.NumberOnFirstPage = true;
         },
         40,
         // A full page has no room for breaks before its number; the last
         // page is filled up to three lines above its end.
         "\r\nT\r\n" + Body(1, 36) + Blanks(7) + "Page 1\f" + "\r\n" + Body(37, 40) +
             QByteArray("\r\n").repeated(33) + Blanks(7) + "Page 2\f"},
        {"right, a format without # and pages numbered from 5",
         [](TNuvPrintSet& s) {
             s.NumberAlignment = 1;
             s.NumberFormat = "Page";
             s.FirstPageNumber = 5;
         },
         40, "\r\nT\r\n" + Body(1, 36) + "\f" + Blanks(71) + "- 6 -\r\n" + Body(37, 40) + "\f"},
        {"numbering off", [](TNuvPrintSet& s) { s.Numbering = false; }, 40,
         "\r\nT\r\n" + Body(1, 36) + "\f\r\n" + Body(37, 40) + "\f"},
        {"a top margin of 4 lines puts the number on the second",
         [](TNuvPrintSet& s) { s.MarginTop = 30; }, 40,
         "\r\n\r\n\r\nT\r\n" + Body(1, 34) + "\f\r\n" + Blanks(39) + "- 2 -\r\n\r\n" +
             Body(35, 40) + "\f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNuvPrintSet fresh;
        fresh.PrintMode = pmFile;
        fresh.FileName = file;
        fresh.Title = "T";
        c.set(fresh);
        ASSERT_TRUE(PrintDocument(engine, fresh, NumberedLines(c.lines)));
        EXPECT_EQ(ReadFile(file), c.expected);
    }
}

TEST_F(FileModeTest, GeometryOfA4InCharactersAndLines) {
    ASSERT_TRUE(engine.BeginDoc(&settings));
    const TNuvPrintGeometry& g = engine.Geometry();
    EXPECT_EQ(g.LeftMargin, 7);
    EXPECT_EQ(g.RightLimit, 76);
    EXPECT_EQ(g.TopMargin, 2);
    EXPECT_EQ(g.BottomLimit, 39);
    EXPECT_EQ(g.PageEnd, 42);
    engine.EndDoc();
}

// Form feeds break pages and CR LF or LF CR break lines; file mode never
// wraps or cuts. An empty title still prints an empty line.
TEST_F(FileModeTest, TextsAreSplitAtFormFeedsAndLineBreaks) {
    const QString longLine = QString("word ").repeated(60);
    struct Case {
        QString text;
        QByteArray expected;
    };
    const Case cases[] = {
        {"a\r\nb", "a\r\nb\r\n"}, {"a\r\n", "a\r\n\r\n"},
        {"a\n\rb", "a\r\nb\r\n"}, {"x\fy", "x\r\n\f\r\ny\r\n"},
        {"x\f", "x\r\n\f\r\n"},   {longLine, longLine.toUtf8() + "\r\n"},
        {"Grüße", "Grüße\r\n"},
    };
    settings.Numbering = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Printed({c.text}), "\r\n\r\n" + c.expected + "\f");
    }
}

TEST_F(FileModeTest, WithoutANameTheFileIsPrinterInTheCurrentFolder) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    settings.FileName.clear();
    settings.WithoutPages = true;
    settings.Title = "Title";
    EXPECT_EQ(Printed({"a"}), QByteArray("<no file>"));
    EXPECT_EQ(ReadFile(dir.filePath("Printer.")), "Title\r\na\r\n");

    // Without settings too; 10 mm of top margin is one line, so no break.
    engine.SetMode(pmFile);
    ASSERT_TRUE(engine.BeginDoc());
    engine.Print("hello");
    engine.EndDoc();
    EXPECT_EQ(ReadFile(dir.filePath("Printer.")), "hello\r\n\f");
    QDir::setCurrent(previous);
}

// A document that cannot start leaves nothing open; one abandoned leaves the
// file as it was, with no partial copy beside it.
TEST_F(FileModeTest, FailuresLeaveNoHalfWrittenFile) {
    settings.FileName = dir.filePath("missing-folder/out.txt");
    EXPECT_FALSE(engine.BeginDoc(&settings));
    EXPECT_FALSE(engine.InDoc());
    EXPECT_FALSE(QFile::exists(settings.FileName));

    settings.FileName = file;
    ASSERT_TRUE(PrintDocument(engine, settings, {"complete"}));
    const QByteArray complete = ReadFile(file);
    ASSERT_TRUE(engine.BeginDoc(&settings));
    engine.Print("half");
    engine.AbortDoc();
    EXPECT_FALSE(engine.InDoc());
    EXPECT_EQ(ReadFile(file), complete);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.txt"});
}
