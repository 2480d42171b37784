#include "PrintFixture.h"
#include "platform/print/OemCodePage.h"
#include "tests/support/ErrorOf.h"

#include <functional>

using namespace nuv;
using namespace nuv::test;

namespace {

// Normal pitch and 1/6 inch line spacing.
const QByteArray NormalStart("\x1BP\x12\x1B\x33\x24");
// The end of every document: the page's form feed, then the reset as a
// line of its own.
QByteArray Ending(int indent) {
    return "\f" + QByteArray(indent, ' ') + "\x1B@\r\n";
}

} // namespace

// The private queues cannot print the outer quarter inch at the left and
// half inch at the top: 2 characters and 3 lines at Normal pitch, which
// the margins lose.
TEST_F(TextModeTest, A4GeometryLessTheUnprintableMargins) {
    ASSERT_TRUE(engine.BeginDoc(&settings));
    const TNuvPrintGeometry& g = engine.Geometry();
    EXPECT_EQ(g.LeftMargin, 7 - 2);
    EXPECT_EQ(g.RightLimit, 76 - 2);
    EXPECT_EQ(g.TopMargin, 4 - 3);
    EXPECT_EQ(g.BottomLimit, 65 - 3);
    EXPECT_EQ(g.PageEnd, 70 - 3);
    engine.EndDoc();
}

TEST_F(TextModeTest, CodesTextInTheOemCodePageAndTheResetArriveExactly) {
    SetOemCodePage("CP850");
    settings.Title = "Report";
    ASSERT_TRUE(PrintDocument(engine, settings, {"abc", "Grüße €"}));
    const QByteArray indent(4, ' ');
    EXPECT_EQ(Arrived(), NormalStart + indent + "Report\r\n" + indent + "abc\r\n" + indent +
                             "Gr\x81\xE1"
                             "e ?\r\n" +
                             Ending(4));
    const QList<CupsDaemon::Job> jobs = Cups().Jobs(queue);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].title, "NuvPrint");
    SetOemCodePage({});
}

// The pitch code and the line spacing start every document; an interval
// too large for the spacing's one byte gets the largest spacing.
TEST_F(TextModeTest, PitchAndLineSpacingCodes) {
    struct Case {
        int textMode;
        double interval;
        QByteArray start;
    };
    const Case cases[] = {
        {0, 1.0, "\x1B\x33\x24"},          {1, 1.0, "\x1BP\x12\x1B\x33\x24"},
        {2, 1.0, "\x1BM\x12\x1B\x33\x24"}, {3, 1.0, "\x1BP\x0F\x1B\x33\x24"},
        {4, 1.5, "\x1BM\x0F\x1B\x33\x36"}, {9, 2.0, "\x1B\x33\x48"},
        {1, 8.0, "\x1BP\x12\x1B\x33\xFF"}, {1, 100.0, "\x1BP\x12\x1B\x33\xFF"},
    };
    int jobs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.textMode << " " << c.interval);
        settings.TextMode = quint8(c.textMode);
        settings.Interval = c.interval;
        ASSERT_TRUE(PrintDocument(engine, settings, {}));
        EXPECT_EQ(Arrived(++jobs).left(c.start.size()), c.start);
    }
    EXPECT_EQ(engine.LinePitch(), 255);
}

// A page 60 mm wide with margins of 10 and 29 mm holds 10 characters from
// the first column on.
TEST_F(TextModeTest, LinesAreWrappedAtBlanksOrCut) {
    struct Case {
        bool wordWrap;
        QString line;
        QByteArray expected;
    };
    const Case cases[] = {
        {true, "aaaa bbbb cccc", "aaaa bbbb\r\ncccc\r\n"},
        {true, QString(25, 'x'), "xxxxxxxxxx\r\nxxxxxxxxxx\r\nxxxxx\r\n"},
        {true, "0123456789", "0123456789\r\n"},
        {true, "0123456789 next", "0123456789\r\nnext\r\n"},
        // Padding wrapped off makes no line of blanks.
        {true, "aaaa bbbb" + QString(12, ' '), "aaaa bbbb \r\n"},
        {false, "aaaa bbbb cccc", "aaaa bbbb \r\n"},
    };
    settings.PageWidth = 60;
    settings.MarginLeft = 10;
    settings.MarginRight = 29;
    int jobs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        settings.WordWrap = c.wordWrap;
        ASSERT_TRUE(PrintDocument(engine, settings, {c.line}));
        EXPECT_EQ(engine.Geometry().RightLimit - engine.Geometry().LeftMargin + 1, 10);
        EXPECT_EQ(Arrived(++jobs), NormalStart + "\r\n" + c.expected + Ending(0));
    }
}

// Pages outside the range advance the line count but send nothing; the
// page's number line is the second of its top margin.
TEST_F(TextModeTest, OnlyThePagesAskedForAreSent) {
    settings.PrintRange = 1;
    settings.Pages = "2";
    settings.MarginTop = 30;
    settings.PageHeight = 60;
    // 7 lines of top margin less the 3 unprintable ones, and a bottom limit
    // at line 6: two lines to a page.
    ASSERT_TRUE(PrintDocument(engine, settings, NumberedLines(9)));
    EXPECT_FALSE(engine.MorePages());
    const QByteArray indent(4, ' ');
    const QByteArray number = QByteArray(5 + (74 - 5 - 5) / 2, ' ') + "- 2 -";
    // The reset at the end falls on a page that is not sent.
    EXPECT_EQ(Arrived(),
              NormalStart + "\r\n" + number + "\r\n\r\n" + indent + "L2\r\n" + indent + "L3\r\n\f");
}

TEST_F(TextModeTest, DocumentsThatCannotStartSendNothing) {
    struct Case {
        const char* name;
        std::function<void(TNuvPrintSet&)> set;
    };
    const Case cases[] = {
        {"a page list without numbers",
         [](TNuvPrintSet& s) {
             s.PrintRange = 1;
             s.Pages = "abc";
         }},
        {"a range before the first page",
         [](TNuvPrintSet& s) {
             s.PrintRange = 1;
             s.Pages = "1-3";
             s.FirstPageNumber = 5;
         }},
        {"an empty page list",
         [](TNuvPrintSet& s) {
             s.PrintRange = 1;
             s.Pages.clear();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNuvPrintSet fresh;
        fresh.PrintMode = pmText;
        c.set(fresh);
        EXPECT_FALSE(engine.BeginDoc(&fresh));
        EXPECT_FALSE(engine.InDoc());
    }
    // A queue that is gone cannot be connected to.
    Cups().RemoveQueue(queue);
    EXPECT_FALSE(engine.BeginDoc(&settings));
    EXPECT_FALSE(engine.InDoc());
    EXPECT_TRUE(Cups().Jobs(queue).isEmpty());
}

// The queue removed half-way: the next step that reaches the service fails
// with the engine's message, and the engine is idle and usable again.
TEST_F(TextModeTest, AQueueGoingAwayDuringTheJobEndsItCleanly) {
    ASSERT_TRUE(engine.BeginDoc(&settings));
    engine.Print("first");
    Cups().RemoveQueue(queue);
    QString error;
    try {
        for (int i = 0; i < 2000; ++i)
            engine.Print(QString("line %1 ").arg(i).repeated(8));
        engine.EndDoc();
    } catch (const Exception& e) {
        error = e.Message();
        if (engine.InDoc()) engine.AbortDoc();
    }
    EXPECT_TRUE(error == "Error printing document" || error == "Error closing document")
        << error.toStdString();
    EXPECT_FALSE(engine.InDoc());

    Cups().AddQueue(queue);
    SelectQueue(queue);
    ASSERT_TRUE(PrintDocument(engine, settings, {"again"}));
    EXPECT_TRUE(Arrived().endsWith("again\r\n" + Ending(4)));
}
